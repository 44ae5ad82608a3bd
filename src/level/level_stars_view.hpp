#pragma once
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/ui/image.hpp"

namespace coalside {

// The best stars of a level under its selection button, lit from the saved best when the
// screen opens. The level is the one of the LevelSelectionButton beside it.
class LevelStarsView : public engine::Behaviour {
  ENGINE_COMPONENT(LevelStarsView)
 public:
  std::vector<engine::Ref<engine::Image>> arrayOfStars;
  engine::Sprite starOnSprite;
  engine::Sprite starOffSprite;

  void Start() override;
};

}  // namespace coalside
