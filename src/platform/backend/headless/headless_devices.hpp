#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/voice_clock.hpp"

namespace engine {

// Knows texture sizes from the file headers and draws nothing. Tests read the size of the
// lists it was handed; a run that needs no list says so with skipLists, and is spared them.
class HeadlessRenderDevice : public RenderDevice {
 public:
  HeadlessRenderDevice() = default;
  explicit HeadlessRenderDevice(bool skipLists) : skipLists_(skipLists) {}
  bool drawsNothing() const override { return skipLists_; }
  bool LoadTexture(Texture& texture, const std::string& file) override;
  bool LoadTextureFromMemory(Texture& texture, const std::string& bytes) override;
  void Draw(const DrawList& list) override { lastCommandCount = list.commands.size(); }
  size_t lastCommandCount = 0;
  // Width and height of a whole PNG, JPEG or GIF (picture_check.hpp); false otherwise.
  static bool ReadImageSize(const std::string& bytes, int& width, int& height);

 private:
  bool skipLists_ = false;
};

// Plays nothing but remembers what was asked, for tests and the headless runner.
class HeadlessAudioDevice : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
    bool oneShot;
    uint64_t frame;
  };
  void PlayOneShot(AudioClip& clip, float volume) override;
  int StartVoice(AudioClip& clip, float volume, bool loop) override;
  void SetVoiceVolume(int voice, float volume) override;
  void StopVoice(int voice) override;
  bool VoicePlaying(int voice) override;
  void SetMasterVolume(float volume) override { masterVolume = volume; }

  std::vector<Played> played;
  float masterVolume = 1;
  // The clip and the volume of every voice that is sounding.
  struct Voice {
    std::string clip;
    float volume;
  };
  std::map<int, Voice> voices;

 private:
  VoiceClock voices_;
};

}  // namespace engine
