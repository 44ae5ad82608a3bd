#pragma once
#include "platform/core/component.hpp"

namespace engine {

// The ear of the scene. Its volume is global: one master volume for every sound, kept across
// scenes and pushed to the audio device. The component itself carries nothing; scenes put one
// on their camera.
class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)

 public:
  static float volume();
  // Clamped to 0..1.
  static void SetVolume(float v);
  // Sends the master volume again, for a device installed after it was set.
  static void Apply();
};

}  // namespace engine
