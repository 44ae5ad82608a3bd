/*
 * Stands in for real devices: pictures are checked and measured but not decoded, and sound
 * requests are written down instead of heard. StartVoice logs the request in played, while voices_
 * hands out the id and later answers whether that voice still plays. The voices map keeps clip and
 * volume under the same id, so StopVoice has to clear both.
 */
#include "platform/backend/headless/headless_devices.hpp"

#include <algorithm>
#include <fstream>

#include "platform/backend/picture_check.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/time/time.hpp"

namespace engine {

bool HeadlessRenderDevice::ReadImageSize(const std::string& b, int& width, int& height) {
  return PictureIsWhole(b, width, height);
}

bool HeadlessRenderDevice::LoadTexture(Texture& texture, const std::string& file) {
  // Opened at the end, so that tellg gives the file's size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // The whole file, read at once: every picture is checked to its end.
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1, which would become a huge string size.
  if (size < 0) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return false;
  return ReadImageSize(bytes, texture.width, texture.height);
}

bool HeadlessRenderDevice::LoadTextureFromMemory(Texture& texture, const std::string& bytes) {
  if (!ReadImageSize(bytes, texture.width, texture.height)) return false;
  texture.encoded = bytes;
  return true;
}

void HeadlessAudioDevice::PlayOneShot(AudioClip& clip, float volume) {
  played.push_back({clip.name, volume, false, true, Time::frameCount()});
}

int HeadlessAudioDevice::StartVoice(AudioClip& clip, float volume, bool loop) {
  played.push_back({clip.name, volume, loop, false, Time::frameCount()});
  const int voice = voices_.Start(clip, loop);
  // Id 0 means no voice started; the request stays in played all the same.
  if (voice) voices[voice] = {clip.name, volume};
  return voice;
}

void HeadlessAudioDevice::SetVoiceVolume(int voice, float volume) {
  // An id with no entry is ignored, so a stopped voice is not brought back.
  if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

void HeadlessAudioDevice::StopVoice(int voice) {
  voices.erase(voice);
  voices_.Stop(voice);
}

bool HeadlessAudioDevice::VoicePlaying(int voice) {
  return voices_.Playing(voice);
}

}  // namespace engine
