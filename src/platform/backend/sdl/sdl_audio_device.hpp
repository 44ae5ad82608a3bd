#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/mix_bus.hpp"

namespace engine {

// Plays sound through SDL_mixer: 44.1 kHz stereo, 32 channels to start with (more are added
// when every one is busy), so one-shots overlap freely. A voice is a channel it owns until it
// stops or its channel is taken by a later sound after it ended. Clips whose name starts with
// "music" stream as music instead (one at a time; a new one replaces the old). The effects are
// summed with headroom and the mix is limited (MixBus), so overlapping sounds never clip.
//
// AudioClip::native holds a decoded chunk made by an SdlAudioDevice and is only set by one.
class SdlAudioDevice : public AudioDevice {
 public:
  // Null when there is no output device (the caller falls back to a silent device).
  static std::unique_ptr<SdlAudioDevice> Open(int channels = 32);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void PlayOneShot(AudioClip& clip, float volume) override;
  int StartVoice(AudioClip& clip, float volume, bool loop) override;
  void SetVoiceVolume(int voice, float volume) override;
  void StopVoice(int voice) override;
  bool VoicePlaying(int voice) override;
  void SetMasterVolume(float volume) override;

  static bool IsMusic(const AudioClip& clip);
  // The mixer channel a voice plays on; kMusic for the music stream, -1 when it has none.
  static constexpr int kMusic = -2;
  int ChannelOf(int voice) const;
  int channelCount() const { return static_cast<int>(channels_.size()); }
  // The mixer's own volume of a channel (0..128), for checks.
  static int MixerVolume(int channel);

 private:
  SdlAudioDevice() = default;
  struct Channel {
    int voice = 0;  // 0 for a one-shot
    float volume = 1;
  };
  struct Chunk;
  struct Music;
  Chunk* ChunkFor(AudioClip& clip);
  Music* MusicFor(AudioClip& clip);
  int FreeChannel();
  int Play(AudioClip& clip, float volume, bool loop, int voice);
  void ApplyVolume(int channel);
  void WarnOnce(const AudioClip& clip, const std::string& what);
  // Mixer callbacks, on the audio thread.
  static void TakeChannel(int channel, void* samples, int bytes, void* self);
  static void FinishBlock(void* self, unsigned char* block, int bytes);

  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  void* alsa_ = nullptr;         // the sound card library, held while this output is open
  std::unique_ptr<MixBus> bus_;  // none when the output is not 16-bit
  std::vector<Channel> channels_;
  std::unordered_map<int, int> voices_;  // voice -> channel
  std::vector<std::weak_ptr<Chunk>> chunks_;
  std::unordered_map<std::string, std::unique_ptr<Music>> music_;  // by file
  std::unordered_set<std::string> warned_;
  float master_ = 1;
  float musicVolume_ = 1;
  int musicVoice_ = 0;
  int nextVoice_ = 1;
};

}  // namespace engine
