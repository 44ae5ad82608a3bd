#pragma once
#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/data/sprite.hpp"
#include "platform/ui/image.hpp"

namespace coalside {

// The stars of the winning page: every star shows unlit, then the earned ones light up one
// after another, each popping to size with a chime.
class WinningStars : public engine::Behaviour {
  ENGINE_COMPONENT(WinningStars)
 public:
  std::vector<engine::Ref<engine::Image>> arrayOfStars;
  engine::Sprite starOnSprite;
  engine::Sprite starOffSprite;
  std::shared_ptr<engine::AudioClip> starSound;
  float firstDelay = 0.6f;  // the page pops up first
  float betweenStars = 0.35f;

  void ShowStars(int earned);
  // How many stars are lit now.
  int Lit() const;

 private:
  engine::Routine Reveal(int earned);
};

}  // namespace coalside
