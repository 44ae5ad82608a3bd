#include "level/progress/stars.hpp"

#include <algorithm>

#include "services/saved_progress.hpp"

namespace coalside {

int Stars::ForCoins(int32_t coins, int32_t target) {
  int stars = 1;
  // In 64 bits: a hundred times the largest counter still fits.
  for (int i = 1; i < kMax; ++i)
    if (int64_t{coins} * 100 >= int64_t{target} * kThresholdPercent[static_cast<size_t>(i)])
      stars = i + 1;
  return stars;
}

int64_t Stars::CoinsFor(int stars, int32_t target) {
  const auto i = static_cast<size_t>(std::clamp(stars, 1, kMax) - 1);
  // Rounded up: the first whole coin count that reaches the share.
  return (int64_t{target} * kThresholdPercent[i] + 99) / 100;
}

int Stars::Best(int level) {
  return std::clamp(SavedProgress::Get(SavedProgress::LevelStarsKey(level), 0), 0, kMax);
}

int Stars::Record(int level, int stars) {
  const int best = Best(level);
  if (stars <= best) return best;
  return std::clamp(SavedProgress::KeepHigher(SavedProgress::LevelStarsKey(level), stars), 0, kMax);
}

}  // namespace coalside
