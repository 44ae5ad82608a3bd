#pragma once
#include <cstdint>

namespace engine {

// The game's one random generator. It is a 32-bit Mersenne twister, whose output the language
// fixes exactly, mapped to ranges by our own arithmetic rather than the standard library's
// distributions (which differ between implementations), so a seed gives the same run
// everywhere. Seeded from the system's entropy source until Seed is called.
class Random {
 public:
  static void Seed(uint32_t seed);
  // lo <= result < hi; an empty range (hi <= lo) gives lo. Every value is equally likely.
  static int Range(int lo, int hi);
  // lo <= result <= hi (either order of bounds).
  static float Range(float lo, float hi);
  // 0 <= result <= 1.
  static float Value();
  // The next raw 32-bit output.
  static uint32_t Next();
};

// The stream that visual effects draw from, seeded along with the game's generator. How many
// particles a frame emits follows the frame's length, which varies in a window; on a stream of
// their own they never shift what the game itself draws (which customer comes, what is
// ordered), so a seed and the same input replay the same level in a window too.
class EffectsRandom {
 public:
  static float Range(float lo, float hi);
  static float Value();
};

}  // namespace engine
