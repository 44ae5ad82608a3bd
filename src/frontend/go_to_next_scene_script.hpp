#pragma once
#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/fx/particle_system.hpp"

namespace coalside {

// A button that changes scene through the loading scene: a burst of `hit`, the fade-out, then
// the load after the fader's speed in seconds of real time (so it also runs while a pop-up
// holds time still).
class GoToNextSceneScript : public engine::Behaviour {
  ENGINE_COMPONENT(GoToNextSceneScript)
 public:
  int32_t sceneNumber = 0;
  // Kept with the button's settings; nothing reads them.
  bool showPelorinInterstitial = false;
  bool showOrvaneInterstitial = false;
  engine::Ref<engine::ParticleSystem> hit;

  void Start() override;
  void GoToNextScene();

  // Covers the screen with the current scene's fader, waits its speed in real seconds and
  // hands the number to the loading scene.
  static engine::Routine FadeThenLoad(int32_t sceneNumber);
};

}  // namespace coalside
