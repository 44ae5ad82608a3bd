#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/sys/random.hpp"

namespace engine {
namespace {

TEST(RandomTest, SeedGivesTheSameNumbersOnEveryPlatform) {
  // The generator's raw output is fixed by the language; these pin our mappings on top of it,
  // so a switch to a library distribution (which varies between implementations) shows here.
  Random::Seed(5489);
  EXPECT_EQ(Random::Next(), 3499211612u);
  Random::Seed(2024);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{12, 50, 84, 60, 23, 80}));
  EXPECT_FLOAT_EQ(Random::Range(-1.f, 1.f), -0.912382901f);
  EXPECT_FLOAT_EQ(Random::Range(-1.f, 1.f), 0.786094725f);
  // Seeding again replays the run.
  Random::Seed(2024);
  EXPECT_EQ(Random::Range(0, 100), 12);
}

TEST(RandomTest, IntegerRangeExcludesHiAndAnEmptyRangeGivesLo) {
  struct Case {
    int lo, hi;
  };
  const Case empty[] = {{5, 5}, {5, 4}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
  Random::Seed(7);
  for (const Case& c : empty) EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo) << c.lo << ".." << c.hi;

  const Case spans[] = {
      {0, 1}, {0, 3}, {-2, 2}, {10, 17}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
  for (const Case& c : spans) {
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[Random::Range(c.lo, c.hi)];
    ASSERT_EQ(seen.size(), static_cast<size_t>(int64_t(c.hi) - c.lo)) << c.lo << ".." << c.hi;
    EXPECT_EQ(seen.begin()->first, c.lo);
    EXPECT_EQ(seen.rbegin()->first, c.hi - 1);
    // Roughly even: every value gets at least half its share.
    for (auto [value, n] : seen) EXPECT_GT(n, 4000 / int(seen.size()) / 2) << value;
  }
  // The widest range does not overflow.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangeAndValueStayInsideTheirInclusiveBounds) {
  Random::Seed(11);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    float r = Random::Range(0.1f, 0.3f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.3f);
    float backwards = Random::Range(2.f, -2.f);
    ASSERT_GE(backwards, -2.f);
    ASSERT_LE(backwards, 2.f);
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Effects draw from their own stream: any number of particle draws between two of the game's
// leaves the game's numbers as they were, and a seed replays the effects too.
TEST(RandomTest, EffectDrawsNeverShiftTheGamesNumbers) {
  auto game = [](int effectDraws) {
    Random::Seed(7);
    std::vector<int> out;
    std::vector<float> fx;
    for (int i = 0; i < 5; ++i) {
      for (int k = 0; k < effectDraws * i; ++k) fx.push_back(EffectsRandom::Range(-1.f, 1.f));
      out.push_back(Random::Range(0, 1000));
    }
    return std::pair{out, fx};
  };
  EXPECT_EQ(game(0).first, game(3).first);
  EXPECT_EQ(game(3).second, game(3).second);
  EXPECT_NE(game(3).second.front(), game(3).second.back());
}

}  // namespace
}  // namespace engine
