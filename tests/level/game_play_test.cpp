/*
 * Ends levels in the loaded gameplay scene and checks what an ending leaves behind: the page
 * shown, the saved keys, the sounds and the log lines. A table row starts with Fresh, then writes
 * saved values and level settings before Load and Play bring the level up. The coin counter and
 * the served count are then set straight on the scene's static instances, which is why this comes
 * after loading. Requesting the End state starts the ending, and frames must be stepped before its
 * results can be read.
 */
#include "level/game_play.hpp"

#include "level/level_fixture.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/image.hpp"

namespace coalside {
namespace {

using GamePlayTest = LevelTest;

// Tells a missing key from a stored 0, which the value read through SavedProgress cannot do.
bool HasKey(const std::string& key) {
  return engine::Store::Instance().HasKey(key);
}

// Only the customers served count, against the level's own number; coins play no part.
TEST_F(GamePlayTest, OutcomeFollowsServedCustomersOnly) {
  struct Case {
    int customers, served;
    bool boost;
    int coins;
    bool win;
  };
  // The coin values pull against the result: 500 coins with 7 of 8 served still loses, 0 coins
  // with 8 of 8 wins. The boost lengthens the queue but not the goal, so 10 served of a level of
  // 10 wins with it.
  const Case cases[] = {
      {8, 7, false, 500, false}, {8, 8, false, 0, true},    {8, 9, false, 10, true},
      {10, 10, true, 20, true},  {10, 9, true, 200, false}, {10, 12, true, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.served << " of " << c.customers << " served, boost "
                                    << c.boost << ", counter " << c.coins);
    Fresh();
    if (c.boost) SavedProgress::Set(keys::k3CustomerMorePower, 1);
    SetLevel(4, c.customers, 120, 30);
    Load();
    Play();
    MainScript::instance->SetCoinsCounter(c.coins);
    CharacterManager::instance->numberOfCustomerServed = c.served;
    // The state is set here instead of through End(), which would step 0.8 s in one go. Splitting
    // the wait into 0.2 s and 0.6 s lets the coin and money rain be checked early and the page
    // once it has settled.
    GamePlay::instance->SetGameStates(GameState::End);
    tw().StepSeconds(0.2);
    EXPECT_EQ(MainScript::instance->coinRainPS->isPlaying(), c.win);
    EXPECT_EQ(MainScript::instance->moneyRainPS->isPlaying(), c.win);
    tw().StepSeconds(0.6);

    EXPECT_EQ(State(), GameState::End);
    EXPECT_EQ(Shown("Canvas/WinningPage"), c.win);
    EXPECT_EQ(Shown("Canvas/LosingPage"), !c.win);
    const engine::GameObject& page = tw().Get(c.win ? "Canvas/WinningPage" : "Canvas/LosingPage");
    EXPECT_FLOAT_EQ(page.localScale().x, c.win ? 1.0f : 0.8f);
    // Either page dims the kitchen under it.
    EXPECT_FLOAT_EQ(MainScript::instance->blackTexture->color.a, 0.5f);
    EXPECT_EQ(HasKey("LevelWon4"), c.win);
    // A fresh store holds no coins, so after a win the balance equals the counter.
    EXPECT_EQ(SavedProgress::Get(keys::kCoins), c.win ? c.coins : 0);
    // The 0 read above would also fit a stored 0; this shows that a loss does not write the key.
    if (!c.win) {
      EXPECT_FALSE(HasKey("Coins"));
    }
    EXPECT_EQ(SoundCount("pop_up"), 3) << "starting page, play, end page";
  }
}

// Level 7 with 100 saved coins (or a balance at the limits); the best-coins key keeps the higher
// value, the page the old one; the balance never wraps.
TEST_F(GamePlayTest, WinRecordsBestCoinsAndPays) {
  struct Case {
    int storedBest;  // -1: absent
    int earned;
    int bestAfter;  // -1: still absent
    int32_t coins = 100;
    // Widened to 64 bits so that the default sum cannot overflow for the rows near the limits,
    // which give their own total. It reads earned, so it must be declared after it.
    int64_t total = 100 + int64_t{earned};
  };
  // An absent best counts as 0 and must be beaten: earning 0 or -20 creates no key, 25 does. Near
  // the top, INT32_MAX - 8 plus 30 would pass the limit by 22, so the balance stops at INT32_MAX;
  // the last row does the same at the bottom.
  const Case cases[] = {{40, 35, 40},
                        {40, 40, 40},
                        {40, 41, 41},
                        {-1, 0, -1},
                        {-1, 25, 25},
                        {-1, -20, -1},
                        {-1, 30, 30, INT32_MAX - 8, INT32_MAX},
                        {-1, -30, -1, INT32_MIN + 8, INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "best " << c.storedBest << ", earned " << c.earned);
    Fresh();
    SavedProgress::Set(keys::kCoins, c.coins);
    if (c.storedBest >= 0) SavedProgress::Set("PreviousCashLevel7", c.storedBest);
    SetLevel(7, 1, 120, 40);
    Load();
    Play();
    MainScript::instance->SetCoinsCounter(c.earned);
    // One customer, one served: a win in each row, even with a negative counter or one below the
    // target of 40.
    CharacterManager::instance->numberOfCustomerServed = 1;
    End();

    ASSERT_TRUE(Shown("Canvas/WinningPage"));
    EXPECT_EQ(HasKey("PreviousCashLevel7"), c.bestAfter >= 0);
    if (c.bestAfter >= 0) {
      EXPECT_EQ(SavedProgress::Get("PreviousCashLevel7", 0), c.bestAfter);
    }
    EXPECT_EQ(SavedProgress::Get("LevelWon7", 0), 1);
    EXPECT_EQ(SavedProgress::Get(keys::kCoins), c.total);
    EXPECT_EQ(TextOf("Canvas/WinningPage/LevelCashText"), std::to_string(c.earned));
    // With 40 stored and 41 earned the page still says 40, although the key already holds 41.
    EXPECT_EQ(TextOf("Canvas/WinningPage/PreviousCashText"),
              std::to_string(c.storedBest < 0 ? 0 : c.storedBest));
    EXPECT_EQ(TextOf("Canvas/WinningPage/TotalCashText"), std::to_string(c.total));
  }
}

// The timer and the customer flow may both end a level: one ending, one payout, one page.
TEST_F(GamePlayTest, SecondEndRequestDoesNothing) {
  struct Case {
    const char* label;
    int customers;
    bool lateWrite;  // one more End after everything has settled
    bool win;
  };
  // With no customers and no time, the timer ends the level in the first frame of play and
  // the customer flow reports the end 0.1 s later.
  const Case cases[] = {{"timer, then customer flow: win", 0, false, true},
                        {"timer, customer flow, then a late write: win", 0, true, true},
                        {"two writes in one frame: loss", 3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh();
    // Zero customers also makes the level a win, since 0 served meets a goal of 0; with three
    // customers and none served it is a loss.
    SetLevel(3, c.customers, c.customers == 0 ? 0 : 120);
    Load();
    Play();
    // Set before another frame is stepped, because a level without time ends in its first frame of
    // play and would pay out the old counter.
    MainScript::instance->SetCoinsCounter(30);
    // Drops the sounds of the starting page and the play button, so the single "pop_up" counted
    // below is the end page's.
    tw().ClearRecords();
    if (c.customers > 0) {
      GamePlay::instance->SetGameStates(GameState::End);
      GamePlay::instance->SetGameStates(GameState::End);
    }
    tw().StepSeconds(1);
    // Proves that the second request was really made; without it the row could pass with the timer
    // alone.
    if (c.customers == 0) {
      EXPECT_EQ(LogCount("All Customers are served"), 1) << "the flow did not ask";
    }
    if (c.lateWrite) {
      GamePlay::instance->SetGameStates(GameState::End);
      tw().StepSeconds(1);
    }
    EXPECT_EQ(LogCount("Game is in the Ending state"), 1);
    EXPECT_EQ(LogCount("Game is in the Winning state"), c.win ? 1 : 0);
    EXPECT_EQ(LogCount("Game is in the losing state"), c.win ? 0 : 1);
    EXPECT_EQ(SoundCount("pop_up"), 1);
    // A second payout would show here as 60.
    EXPECT_EQ(SavedProgress::Get(keys::kCoins), c.win ? 30 : 0);
  }
}

TEST_F(GamePlayTest, RoutinesLogInOrder) {
  const std::string starting = "I ------------- Game is in the starting state ---------------";
  const std::string ending = "I ------------- Game is in the Ending state ---------------";
  struct Case {
    int served;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {2, {starting, ending, "I ------------- Game is in the Winning state ---------------"}},
      {1, {starting, ending, "I ------------- Game is in the losing state ---------------"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.served << " of 2 served");
    Fresh();
    SetLevel(5, 2, 120);
    Load();
    Play();
    CharacterManager::instance->numberOfCustomerServed = c.served;
    End();
    std::vector<std::string> states;
    for (const auto& line : tw().log())
      if (line.find("Game is in the") != std::string::npos) states.push_back(line);
    // Comparing the whole list catches a repeated, additional or swapped state line, which
    // counting single lines would not.
    EXPECT_EQ(states, c.lines);
  }
}

}  // namespace
}  // namespace coalside
