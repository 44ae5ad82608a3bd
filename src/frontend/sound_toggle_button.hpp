#pragma once
#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"

namespace coalside {

// The main menu's sound switch: writes "SoundStatus" (1 on, 0 off), sets the master volume to
// match and shows the matching picture on the button's image.
class SoundToggleButton : public engine::Behaviour {
  ENGINE_COMPONENT(SoundToggleButton)
 public:
  engine::Sprite onSprite;
  engine::Sprite offSprite;

  void Start() override;
  void Toggle();
  static bool SoundOn();

 private:
  void Apply();
};

}  // namespace coalside
