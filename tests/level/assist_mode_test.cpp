// Assist mode on a level: the starting page says so, the level lasts 1.3 times as long, and a
// win earns one star at most, also when assist was on only for a moment of the level.
#include "services/game_settings.hpp"

#include "level/level_fixture.hpp"
#include "level/progress/stars.hpp"

namespace coalside {
namespace {

using AssistModeTest = LevelTest;

TEST_F(AssistModeTest, StartingPageSaysSoAndTheLevelLastsLonger) {
  struct Case {
    int assist;
    bool timeBoost;
    const char* shownTime;
    float seconds;
  };
  // 60 s; with the time boost 90 s; assist stretches either, rounded to whole seconds.
  const Case cases[] = {{0, false, "1:00", 60},
                        {1, false, "1:18", 78},
                        {0, true, "1:30", 90},
                        {1, true, "1:57", 117}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownTime);
    Fresh();
    SavedProgress::Set(keys::kAssistMode, c.assist);
    SavedProgress::Set(keys::kTimeBoostPower, c.timeBoost ? 1 : 0);
    SetLevel(3, 2, 60);
    Load();
    OpenStartingPage();
    EXPECT_EQ(TextOf(kStartingTime), c.shownTime);
    EXPECT_EQ(Shown("Canvas/StartingPage/AssistNote"), c.assist == 1);
    Play();
    EXPECT_NEAR(Remaining(), c.seconds, 0.6);
  }
}

TEST_F(AssistModeTest, WinWithAssistEarnsOneStarAtMost) {
  struct Case {
    const char* name;
    int assistAtStart;
    int assistAtEnd;
    int coins;  // target 40
    int stars;
  };
  const Case cases[] = {
      {"plain, clean", 0, 0, 60, 3},
      {"assist, clean", 1, 1, 60, 1},
      {"assist, at the target", 1, 1, 40, 1},
      {"assist switched off before the end", 1, 0, 60, 1},
      {"assist switched on before the end", 0, 1, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SavedProgress::Set(keys::kAssistMode, c.assistAtStart);
    SetLevel(5, 1, 120, 40);
    Load();
    Play();
    SavedProgress::Set(keys::kAssistMode, c.assistAtEnd);
    tw().Step();
    MainScript::instance->SetCoinsCounter(c.coins);
    CharacterManager::instance->numberOfCustomerServed = 1;
    End();
    ASSERT_TRUE(Shown("Canvas/WinningPage"));
    EXPECT_EQ(Stars::Best(5), c.stars);
  }
}

}  // namespace
}  // namespace coalside
