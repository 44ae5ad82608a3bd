#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The sound effects summed in float and the whole mix held under full scale before it becomes
// 16-bit samples, so that however many sounds overlap nothing clips. Each voice plays at a
// gain below one, and a limiter on the master turns the mix down at once when a block would
// go over the ceiling, then lets it back up over about a quarter of a second.
// Used by the audio thread only.
class MixBus {
 public:
  static constexpr float kVoiceGain = 0.7f;
  static constexpr float kCeiling = 0.89f;  // of full scale: about -1 dB
  static constexpr float kRelease = 0.1f;   // of the way back to unity gain per block

  explicit MixBus(int channels);

  // One piece of a channel's block, at volume 0..1: the pieces of a channel come in order and
  // follow each other in the block, as the mixer hands them out.
  void Add(int channel, const int16_t* samples, int count, float volume);
  // `block` holds what the mixer wrote itself (the music); the effects' sum is added, the
  // whole is limited and written back. The next block starts empty.
  void Finish(int16_t* block, int count);

  float gain() const { return gain_; }

 private:
  std::vector<float> sum_;
  std::vector<int> at_;  // where each channel's next piece goes in this block
  float gain_ = 1;
};

}  // namespace engine
