// Whole levels at the counter: every customer served by hand, or none at all.
#include <algorithm>
#include <map>

#include "customers/gameplay_fixture.hpp"
#include "platform/fx/animator.hpp"
#include "services/sound_manager.hpp"

namespace coalside::customers_test {
namespace {

struct ServedLevel {
  int level;
  bool noCheers;  // the scene gives no cheer clips
};

class ServiceTest : public GameplayTest, public ::testing::WithParamInterface<ServedLevel> {};

// Each order is filled, its tray dragged onto its customer, and the coins counted; serving
// the level's number of customers wins it and saves the winnings.
TEST_P(ServiceTest, ServingEveryCustomerWinsTheLevelAtTenCoinsEach) {
  const ServedLevel c = GetParam();
  UseLevel(c.level);
  const int customers = SelectionScene::numberOfCharacterApears;
  SavedProgress::Set(keys::kCoins, 25);
  Load();
  if (c.noCheers) SoundManager::instance->arrayOfCheerUps.clear();
  Play();
  // Level 1 opens with the grill tutorial; the first customer to leave closes it.
  const bool tutorial = c.level == 1;
  EXPECT_EQ(MainScript::isTutorial, tutorial);
  EXPECT_EQ(tw.Get("Canvas/BBQTutorial").activeSelf(), tutorial);

  int served = 0;
  while (served < customers) {
    const int seat = WaitForOrder(20);
    ASSERT_GE(seat, 0) << "no order after " << served << " served";
    FinishTray(seat);
    CharacterController* customer = CustomerAt(seat);
    HandOver(seat, seat);
    ASSERT_TRUE(customer->customerGoingHome) << "the tray was not taken at seat " << seat;
    // The seat is free once the customer has counted its coins.
    ASSERT_TRUE(tw.StepUntil([&] { return CustomerAt(seat) != customer; }, 4));
    ++served;
    EXPECT_EQ(CoinsCounter(), 10 * served);
    EXPECT_FALSE(MainScript::isTutorial);
    EXPECT_FALSE(tw.Get("Canvas/BBQTutorial").activeSelf());
  }
  ASSERT_TRUE(tw.StepUntil([] { return GamePlay::instance->GameStates() == GameState::End; }, 5));
  tw.StepSeconds(0.5);
  EXPECT_EQ(Flow().numberOfCustomerServed, customers);
  EXPECT_TRUE(tw.Logged("Game is in the Winning state"));
  EXPECT_FALSE(tw.Logged("Game is in the losing state"));
  const int earned = 10 * customers;
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 25 + earned);
  EXPECT_EQ(SavedProgress::Get(SavedProgress::PreviousCashKey(c.level), -1), earned);
  EXPECT_EQ(MainScript::instance->savingStartupString, "LevelWon");
  EXPECT_EQ(SavedProgress::Get("LevelWon" + std::to_string(c.level), 0), 1);

  int cheers = 0;
  for (const std::string& clip : tw.Sounds()) cheers += clip.rfind("cheer_", 0) == 0;
  EXPECT_EQ(cheers, c.noCheers ? 0 : customers);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, ServiceTest,
                         ::testing::Values(ServedLevel{1, false}, ServedLevel{7, false},
                                           ServedLevel{12, true}, ServedLevel{15, false}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

using UnattendedTest = GameplayTest;

// Nobody served: the level plays itself out from the play button. Customers come in ranges,
// order, turn angry and leave unpaid, and the level ends lost, by the flow or by the timer.
TEST_F(UnattendedTest, LevelEndsLostWithTheLogInOrder) {
  UseLevel(2);
  const int customers = SelectionScene::numberOfCharacterApears;
  Load();
  Play();

  struct Seen {
    bool ordered = false, angry = false, angryBeforeLeaving = false, left = false;
  };
  std::map<std::pair<uint32_t, uint32_t>, Seen> seen;
  // Until the flow has ended the level too, whoever ended it first.
  for (int frame = 0; frame < 400 * kFps && !Flow().youLose; ++frame) {
    for (int i = 0; i < kSeats; ++i) {
      CharacterController* c = CustomerAt(i);
      if (!c) continue;
      engine::ObjectId id = c->gameObject()->id();
      Seen& s = seen[{id.index, id.generation}];
      s.ordered |= c->customerReachedToTheLocation;
      if (c->myAnimator)
        s.angry |= c->myAnimator->currentStateName() == c->characterAnimatorName + "_ANGRY";
      if (c->customerGoingHome && !s.left) {
        s.left = true;
        s.angryBeforeLeaving = s.angry && c->customerIsAngry;
      }
    }
    ASSERT_EQ(CoinsCounter(), 0);
    tw.Step();
  }
  ASSERT_TRUE(Flow().youLose);
  tw.StepSeconds(0.5);

  EXPECT_EQ(GamePlay::instance->GameStates(), GameState::End);
  EXPECT_EQ(static_cast<int>(seen.size()), customers);
  for (auto& [id, s] : seen) {
    EXPECT_TRUE(s.ordered);
    EXPECT_TRUE(s.left);
    EXPECT_TRUE(s.angryBeforeLeaving);
  }
  EXPECT_EQ(Count(kSending), customers);
  EXPECT_EQ(Count(kOutOfPatience), customers);
  EXPECT_EQ(Count(kHandedOver), 0);
  // One range at play and one after each departure.
  EXPECT_EQ(Count(kSeparator), 1 + customers);
  EXPECT_EQ(Count("Game is in the Ending state"), 1);
  EXPECT_EQ(Count("Game is in the losing state"), 1);
  EXPECT_EQ(Count("Game is in the Winning state"), 0);

  const int start = LogIndex("Game is in the starting state");
  const int range = LogIndex(kSeparator, start);
  const int sent = LogIndex(kSending, range);
  const int angry = LogIndex(kOutOfPatience, sent);
  const int ending = LogIndex("Game is in the Ending state", angry);
  const int lost = LogIndex("Game is in the losing state", ending);
  EXPECT_GE(start, 0);
  EXPECT_GE(range, 0);
  EXPECT_GE(sent, 0);
  EXPECT_GE(angry, 0);
  EXPECT_GE(ending, 0);
  EXPECT_GE(lost, 0);

  EXPECT_EQ(Flow().numberOfCustomerServed, 0);
  EXPECT_EQ(MainScript::instance->customerCounterText->text, "0");
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 0);
  EXPECT_EQ(SavedProgress::Get("LevelWon2", 0), 0);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

using PlayPageTest = GameplayTest;

// Once play has begun the starting page, shrunk to nothing, must let presses through to the
// counter: handing a tray over neither misses the tray nor presses the play button again.
TEST_F(PlayPageTest, PressesAfterPlayReachTheCounter) {
  UseGrillLevel(1);
  Load();
  tw.StepSeconds(0.7);
  tw.Tap("Canvas/StartingPage/PlayButton");
  tw.StepSeconds(0.6);
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  FinishTray(seat);
  tw.ClearRecords();
  HandOver(seat, seat);
  EXPECT_TRUE(CustomerAt(seat)->customerGoingHome);
  tw.StepSeconds(1);
  EXPECT_EQ(Count(kSeparator), 0);
  const auto sounds = tw.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pop_up"), 0);
}

}  // namespace
}  // namespace coalside::customers_test
