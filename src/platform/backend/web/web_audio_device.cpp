#include "platform/backend/web/web_audio_device.hpp"

#include <algorithm>

// (The clip comes with the source, wherever the engine keeps its header.)
#include "platform/audio/audio_source.hpp"
#include "platform/time/time.hpp"

extern "C" {
int web_audio_start();
void web_audio_play(const char* path, float volume, int loop, int id);
void web_audio_voice_volume(int id, float volume);
void web_audio_stop(int id);
void web_audio_master(float volume);
}

namespace engine {

bool WebAudioDevice::Init() { return web_audio_start() != 0; }

void WebAudioDevice::PlayOneShot(AudioClip& clip, float volume) {
  web_audio_play(clip.path.c_str(), volume, 0, 0);
}

int WebAudioDevice::StartVoice(AudioClip& clip, float volume, bool loop) {
  const int id = nextVoice_++;
  web_audio_play(clip.path.c_str(), volume, loop, id);
  const double end = loop || clip.length <= 0 ? 0 : Time::realtimeSinceStartup() + clip.length;
  voices_.push_back({id, end});
  return id;
}

void WebAudioDevice::SetVoiceVolume(int voice, float volume) {
  web_audio_voice_volume(voice, volume);
}

void WebAudioDevice::StopVoice(int voice) {
  web_audio_stop(voice);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

bool WebAudioDevice::VoicePlaying(int voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.id == voice; });
  if (it == voices_.end()) return false;
  if (it->endsAt > 0 && Time::realtimeSinceStartup() >= it->endsAt) {
    voices_.erase(it);
    return false;
  }
  return true;
}

void WebAudioDevice::SetMasterVolume(float volume) { web_audio_master(volume); }

}  // namespace engine
