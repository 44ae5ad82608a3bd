#pragma once
#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

// A full-screen cover drawn in the GUI pass. Each scene opens covered and fades in; callers
// fade out before a scene change by setting the direction to 1.
class ScreenFader : public engine::Behaviour {
  ENGINE_COMPONENT(ScreenFader)
 public:
  static inline engine::Ref<ScreenFader> instance;
  ENGINE_RESET_STATIC(instance);

  engine::Sprite FadingTexture;
  float FadingSpeed = 0.8f;
  int32_t FadingDirection = -1;

  void Awake() override;
  void OnGUI() override;
  void sceneLoaded(int32_t direction) { FadingDirection = direction; }
  float opacity() const { return a; }

 private:
  float a = 1.0f;
  [[maybe_unused]] int32_t Depth = -1000;
};

}  // namespace coalside
