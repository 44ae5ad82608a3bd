/*
 * Keeps one master volume for the whole process and pushes it to the audio device whenever it is
 * set.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/backend/backend.hpp"
#include "platform/core/math.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {
namespace {
float g_volume = 1;
ENGINE_RESET_STATIC(g_volume);
}  // namespace

// Nothing to register, as the volume is not a component field.
ENGINE_REGISTER(AudioListener) {}

float AudioListener::volume() {
  return g_volume;
}

void AudioListener::SetVolume(float v) {
  g_volume = Clamp01(v);
  Apply();
}

void AudioListener::Apply() {
  Devices::Audio().SetMasterVolume(g_volume);
}

}  // namespace engine
