// Stars of a won level: by coins against the target, lit on the winning page, the best kept
// per level and shown on the selection screen.
#include "level/progress/stars.hpp"

#include "level/level_fixture.hpp"
#include "level/winning_stars.hpp"
#include "platform/ui/image.hpp"

namespace coalside {
namespace {

TEST(Stars, ThresholdsOfTheTarget) {
  struct Case {
    int coins, target, stars;
  };
  // A win earns the first star even below the target; 125 % and 150 % earn the others.
  const Case cases[] = {{39, 40, 1}, {40, 40, 1}, {49, 40, 1},  {50, 40, 2}, {59, 40, 2},
                        {60, 40, 3}, {61, 40, 3}, {-20, 40, 1}, {0, 0, 3},   {99, 66, 3},
                        {98, 66, 2}, {83, 66, 2}, {82, 66, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Stars::ForCoins(c.coins, c.target), c.stars) << c.coins << " of " << c.target;
}

// What the starting page shows for each star is the fewest coins that earn it: one coin less
// earns fewer stars (with a tiny target two stars may need the same coins).
TEST(Stars, CoinsForEachStarAreTheFewestThatEarnIt) {
  for (int target : {20, 26, 33, 66, 100, 1})
    for (int stars = 1; stars <= Stars::kMax; ++stars) {
      const auto coins = static_cast<int32_t>(Stars::CoinsFor(stars, target));
      EXPECT_GE(Stars::ForCoins(coins, target), stars) << coins << " of " << target;
      if (stars > 1) {
        EXPECT_LT(Stars::ForCoins(coins - 1, target), stars) << target;
      }
    }
  EXPECT_EQ(Stars::CoinsFor(3, 2147483647), int64_t{3221225471}) << "no wrap";
}

class StarsTest : public LevelTest {
 protected:
  engine::GameObject& PageStars() { return tw().Get("Canvas/WinningPage/Stars"); }
  int Lit() { return PageStars().GetComponent<WinningStars>()->Lit(); }
};

// Level 7, target 40: what the page lights, what is kept, and the chime of each star.
TEST_F(StarsTest, WinLightsEarnedStarsAndKeepsTheBest) {
  struct Case {
    int stored;  // -1: no key yet
    int coins;
    bool win;
    int lit, kept;
  };
  const Case cases[] = {{-1, 40, true, 1, 1}, {-1, 50, true, 2, 2}, {-1, 60, true, 3, 3},
                        {3, 40, true, 1, 3},  {1, 55, true, 2, 2},  {2, 60, false, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", coins " << c.coins);
    Fresh();
    if (c.stored >= 0) SavedProgress::Set("LevelStars7", c.stored);
    SetLevel(7, 1, 120, 40);
    Load();
    Play();
    MainScript::instance->SetCoinsCounter(c.coins);
    if (c.win) CharacterManager::instance->numberOfCustomerServed = 1;
    End();
    tw().StepSeconds(2);
    EXPECT_EQ(Lit(), c.lit);
    EXPECT_EQ(SoundCount("star"), c.lit);
    EXPECT_EQ(SavedProgress::Get("LevelStars7", 0), c.kept);
    // Each lit star has popped back to its full size.
    for (int i = 0; i < c.lit; ++i)
      EXPECT_NEAR(PageStars().GetChild(static_cast<size_t>(i))->localScale().x, 1.0f, 1e-3f);
  }
}

// The selection screen: each open level's button shows its best stars, the panel the sum.
TEST_F(StarsTest, SelectionScreenShowsBestStarsAndTheirTotal) {
  for (auto [key, value] : {std::pair{"LevelWon1", 1},
                            {"LevelWon2", 1},
                            {"LevelStars1", 3},
                            {"LevelStars2", 2},
                            {"LevelStars3", 1}})
    SavedProgress::Set(key, value);
  tw().LoadScene("2.SelectionScene");
  tw().Step();
  auto sprites = [&](int level) {
    std::string lit;
    for (int i = 1; i <= 3; ++i) {
      auto* image = tw().Get("Levels/Level" + std::to_string(level) + "/Unlocked/Stars/Star" +
                             std::to_string(i))
                        .GetComponent<engine::Image>();
      lit += image->sprite.name == "star_on" ? '*' : '.';
    }
    return lit;
  };
  EXPECT_EQ(sprites(1), "***");
  EXPECT_EQ(sprites(2), "**.");
  EXPECT_EQ(sprites(3), "*..");
  EXPECT_EQ(sprites(4), "...");
  EXPECT_EQ(TextOf("StarsHUD/StarsPanel/StarsText"), "6 / 60");
  EXPECT_TRUE(tw().Errors().empty()) << tw().Errors().front();
}

}  // namespace
}  // namespace coalside
