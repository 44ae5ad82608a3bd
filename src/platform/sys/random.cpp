/*
 * Keeps two separate Mersenne twister streams, one behind Random and one behind EffectsRandom.
 * Seed sets both, and a process reset reseeds each from the system's entropy source. Both streams
 * share Between for float ranges, while integer ranges use their own redraw.
 */
#include "platform/sys/random.hpp"
#include "platform/sys/process_state.hpp"

#include <algorithm>
#include <random>

namespace engine {
namespace {

std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("Random engine", [] { engine.seed(std::random_device{}()); });
  return engine;
}

std::mt19937& Effects() {
  static std::mt19937 engine{std::random_device{}()};
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("EffectsRandom engine", [] { engine.seed(std::random_device{}()); });
  return engine;
}

float Between(uint32_t raw, float lo, float hi) {
  // Raw 0 gives lo and raw 4294967295 gives hi, so both ends can come up.
  double v = raw / 4294967295.0;
  auto r = static_cast<float>(lo + (static_cast<double>(hi) - lo) * v);
  // Rounding to float must not step outside the bounds.
  return std::clamp(r, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace

void Random::Seed(uint32_t seed) {
  Engine().seed(seed);
  // The XOR gives the effects another seed, so the two streams do not run in step.
  Effects().seed(seed ^ 0x9E3779B9u);
}

uint32_t Random::Next() {
  return static_cast<uint32_t>(Engine()());
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened so that hi - lo cannot overflow an int. For Range(-2, 3) the span is 5 and the limit
  // 4294967295, so just the top raw value is redrawn; a raw 7 gives -2 + 7 % 5 = 0.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Redraw the top sliver that would make low values likelier than high ones.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t x = Next();
  while (x >= limit) x = Next();
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % span));
}

float Random::Value() {
  return static_cast<float>(Next() / 4294967295.0);
}

float Random::Range(float lo, float hi) {
  return Between(Next(), lo, hi);
}

float EffectsRandom::Range(float lo, float hi) {
  return Between(static_cast<uint32_t>(Effects()()), lo, hi);
}

float EffectsRandom::Value() {
  return static_cast<float>(Effects()() / 4294967295.0);
}

}  // namespace engine
