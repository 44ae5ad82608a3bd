#pragma once
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/voice_clock.hpp"

namespace engine {

// Plays clips through Web Audio (web_audio.js). Whether a voice still sounds is told by the
// clip's length in real time, as the headless device does, so a page whose sound has not been
// allowed yet plays on the same schedule.
class WebAudioDevice : public AudioDevice {
 public:
  // False when the browser has no Web Audio.
  bool Init();
  void PlayOneShot(AudioClip& clip, float volume) override;
  int StartVoice(AudioClip& clip, float volume, bool loop) override;
  void SetVoiceVolume(int voice, float volume) override;
  void StopVoice(int voice) override;
  bool VoicePlaying(int voice) override;
  void SetMasterVolume(float volume) override;

 private:
  VoiceClock voices_;
};

}  // namespace engine
