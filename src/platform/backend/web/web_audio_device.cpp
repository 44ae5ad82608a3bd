/*
 * Hands every sound to the page's script, while the voice clock gives out the numbers both sides
 * use and tells by time, without asking the page, whether a voice still plays.
 */
#include "platform/backend/web/web_audio_device.hpp"

#include <algorithm>

extern "C" {
int web_audio_start();
void web_audio_play(const char* path, float volume, int loop, int id);
void web_audio_voice_volume(int id, float volume);
void web_audio_stop(int id);
void web_audio_master(float volume);
}

namespace engine {

bool WebAudioDevice::Init() {
  return web_audio_start() != 0;
}

void WebAudioDevice::PlayOneShot(AudioClip& clip, float volume) {
  // Id 0 belongs to no voice, since the clock counts from 1, so a one-shot is never tracked here.
  web_audio_play(clip.path.c_str(), volume, 0, 0);
}

int WebAudioDevice::StartVoice(AudioClip& clip, float volume, bool loop) {
  const int id = voices_.Start(clip, loop);
  web_audio_play(clip.path.c_str(), volume, loop, id);
  return id;
}

void WebAudioDevice::SetVoiceVolume(int voice, float volume) {
  web_audio_voice_volume(voice, volume);
}

void WebAudioDevice::StopVoice(int voice) {
  web_audio_stop(voice);
  voices_.Stop(voice);
}

bool WebAudioDevice::VoicePlaying(int voice) {
  return voices_.Playing(voice);
}

void WebAudioDevice::SetMasterVolume(float volume) {
  web_audio_master(volume);
}

}  // namespace engine
