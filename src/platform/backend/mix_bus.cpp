/*
 * Sums effects in float through Add, then Finish adds the music, limits the block and resets the
 * sums and channel positions. Only gain_ carries over between blocks.
 */
#include "platform/backend/mix_bus.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kFullScale = 32767;
}

MixBus::MixBus(int channels) : at_(static_cast<size_t>(std::max(1, channels)), 0) {}

void MixBus::Add(int channel, const int16_t* samples, int count, float volume) {
  if (channel < 0 || static_cast<size_t>(channel) >= at_.size() || count <= 0) return;
  int& at = at_[static_cast<size_t>(channel)];
  if (sum_.size() < static_cast<size_t>(at + count)) sum_.resize(static_cast<size_t>(at + count));
  const float g = std::clamp(volume, 0.0f, 1.0f) * kVoiceGain;
  // Two full-volume samples of 20000 add 14000 each: 28000, still under the ceiling of about
  // 29163.
  for (int i = 0; i < count; ++i) sum_[static_cast<size_t>(at + i)] += g * samples[i];
  at += count;
}

void MixBus::Finish(int16_t* block, int count) {
  if (sum_.size() < static_cast<size_t>(count)) sum_.resize(static_cast<size_t>(count));
  float peak = 0;
  for (int i = 0; i < count; ++i) {
    sum_[static_cast<size_t>(i)] += block[i];
    peak = std::max(peak, std::fabs(sum_[static_cast<size_t>(i)]));
  }
  const float limit = kCeiling * kFullScale;
  const float needed = peak > limit ? limit / peak : 1.0f;
  // Down at once for the whole block; back up smoothly, never above what this block allows.
  const float from = std::min(gain_, needed);
  // A peak of twice the limit needs 0.5, so from and to are both 0.5 at once. A quiet block after
  // it ramps from 0.5 to 0.55.
  const float to = needed < gain_ ? needed : gain_ + (needed - gain_) * kRelease;
  for (int i = 0; i < count; ++i) {
    const float g = from + (to - from) * (static_cast<float>(i + 1) / static_cast<float>(count));
    // The clamp catches float rounding, so the 16-bit cast cannot overflow.
    const float v = std::clamp(sum_[static_cast<size_t>(i)] * g, -limit, limit);
    block[i] = static_cast<int16_t>(std::lround(v));
  }
  gain_ = to;
  std::fill(sum_.begin(), sum_.end(), 0.0f);
  std::fill(at_.begin(), at_.end(), 0);
}

}  // namespace engine
