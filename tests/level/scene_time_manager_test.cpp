/*
 * Checks the level clock: how remaining seconds become text, and how that time reaches the timer,
 * the starting page and the bar. The formatting test calls a static function and needs no level.
 * The others go through the fixture in a fixed order, saved values and level settings first, then
 * Load, then the starting page or Play.
 */
#include "level/scene_time_manager.hpp"

#include "level/level_fixture.hpp"

namespace coalside {
namespace {

using SceneTimeManagerTest = LevelTest;

// Seconds are rounded within their minute and capped at 59, so they never carry over: 89.6 is 1
// minute and 29.6, shown as 1:30, but 119.6 is 1 minute and 59.6, which would round to 60 and
// stays 1:59. Halves go up, and negative time shows as 0:00.
TEST(SceneTimeManagerFormat, MinutesAndCappedRoundedSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  const Case cases[] = {
      {125, "2:05"},    {89.6f, "1:30"}, {59.7f, "0:59"},    {0.3f, "0:00"},   {0, "0:00"},
      {-0.01f, "0:00"}, {-75, "0:00"},   {60, "1:00"},       {119.6f, "1:59"}, {9.5f, "0:10"},
      {0.5f, "0:01"},   {600, "10:00"},  {3599.9f, "59:59"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneTimeManager::Format(c.seconds), c.shown) << "remaining " << c.seconds;
}

// Before play the timer and the starting page show the same time, the bought boost included.
TEST_F(SceneTimeManagerTest, TimerAndStartingPageShowTheLevelTime) {
  struct Case {
    int seconds;
    bool boost;
    const char* shown;
  };
  const Case cases[] = {
      {0, false, "0:00"}, {125, false, "2:05"}, {120, true, "2:30"}, {0, true, "0:30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, boost " << c.boost);
    Fresh();
    if (c.boost) SavedProgress::Set(keys::kTimeBoostPower, 1);
    SetLevel(1, 3, c.seconds);
    Load();
    OpenStartingPage();
    EXPECT_EQ(TextOf(kTimeText), c.shown);
    EXPECT_EQ(TextOf(kStartingTime), c.shown);
    EXPECT_FLOAT_EQ(Remaining(), c.seconds + (c.boost ? 30.0f : 0.0f));
  }
}

// The bar under the time is full at the start and empties with the level's time, the bought
// 30 seconds included; a level of no time shows it empty.
TEST_F(SceneTimeManagerTest, TheBarEmptiesWithTheLevelsTime) {
  struct Case {
    int seconds;
    bool boost;
    double played;
    float fill;
  };
  const Case cases[] = {{100, false, 0, 1},   {100, false, 25, 0.75f}, {100, false, 50, 0.5f},
                        {100, false, 100, 0}, {90, true, 60, 0.5f},    {0, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.seconds << " s, boost " << c.boost << ", " << c.played << " s played");
    // The last case has no boost but follows a boosted one, so nothing may carry over between
    // cases.
    Fresh();
    if (c.boost) SavedProgress::Set(keys::kTimeBoostPower, 1);
    SetLevel(1, 30, c.seconds);  // customers enough to last the level
    Load();
    Play();
    tw().StepSeconds(c.played);
    const float limit = static_cast<float>(c.seconds + (c.boost ? 30 : 0));
    const auto* fill =
        tw().Get("Canvas/StatusBar/TimeBar/Frame/Fill").GetComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    // The tight check compares the bar with the clock itself; the looser one below allows for
    // frames not adding up exactly to the played time. With a limit of 0 the division is skipped.
    EXPECT_NEAR(fill->fillAmount(), limit > 0 ? Remaining() / limit : 0, 1e-4);
    EXPECT_NEAR(fill->fillAmount(), c.fill, 0.03);
  }
}

TEST_F(SceneTimeManagerTest, TimeZeroEndsTheLevelInTheFirstFrameOfPlaying) {
  SetLevel(1, 3, 0);
  Load();
  Play();
  // Play alone does not end the level; the next frame does, and logs it once.
  EXPECT_EQ(State(), GameState::Playing);
  tw().Step();
  EXPECT_EQ(State(), GameState::End);
  EXPECT_EQ(LogCount("Game is in the Ending state"), 1);
}

TEST_F(SceneTimeManagerTest, TimerCountsOnlyWhilePlayingWithoutATutorial) {
  SetLevel(1, 3, 100, 30, kBBQ);  // barbecue alone: its tutorial comes up with play
  Load();
  OpenStartingPage();
  tw().StepSeconds(2);
  EXPECT_FLOAT_EQ(Remaining(), 100) << "counted before play";
  Play();
  ASSERT_TRUE(MainScript::isTutorial);
  const std::string shown = TextOf(kTimeText);
  tw().StepSeconds(3);
  EXPECT_FLOAT_EQ(Remaining(), 100) << "counted under the tutorial";
  EXPECT_EQ(TextOf(kTimeText), shown);
  MainScript::instance->HideTutorials();
  tw().StepSeconds(3);
  EXPECT_NEAR(Remaining(), 97, 0.1);
  // 97 seconds are 1 minute and 37; the rounding absorbs the small drift allowed above.
  EXPECT_EQ(TextOf(kTimeText), "1:37");
}

}  // namespace
}  // namespace coalside
