#pragma once
#include <array>
#include <cstdint>

namespace coalside {

// The stars of a won level, by its coins against its coin target. A win earns the first star
// whatever the coins; the others need these shares of the target. A level whose customers
// all pay and nothing is thrown away earns one and a half times its target (the level table
// sets the targets so), which is the third star.
struct Stars {
  static constexpr int kMax = 3;
  // Percent of the target for 1, 2 and 3 stars.
  static constexpr std::array<int32_t, kMax> kThresholdPercent{100, 125, 150};

  static int ForCoins(int32_t coins, int32_t target);
  // The fewest coins that earn this many stars (1 to kMax) against the target.
  static int64_t CoinsFor(int stars, int32_t target);
  // Stores the stars of a win of this level when they beat the best so far; returns the best.
  static int Record(int level, int stars);
  static int Best(int level);
};

}  // namespace coalside
