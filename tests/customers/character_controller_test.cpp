#include "customers/character_controller.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/autoplay_bot.hpp"
#include "customers/gameplay_fixture.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "services/saved_progress.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

using CharacterControllerTest = GameplayTest;

// Which dishes a level's flags let a customer order.
TEST_F(CharacterControllerTest, OrderRuleFollowsTheLevelsDishes) {
  enum Dish { Bbq, Steak, Sausage, Apple, Orange, Strawberry, Salty, Papper, Spicy };
  struct Case {
    std::set<Dish> flags;
    std::set<int> orders;  // every order drawn, exactly
  };
  const Case cases[] = {
      {{}, {0}},
      {{Bbq}, {0}},
      {{Bbq, Steak}, {0, 1}},
      {{Bbq, Steak, Sausage}, {0, 1, 2}},
      {{Steak}, {0, 1, 2}},
      {{Bbq, Sausage}, {0, 1, 2}},
      {{Apple}, {3}},
      {{Apple, Orange}, {3, 4}},
      {{Orange, Strawberry}, {3, 4, 5}},
      {{Salty}, {6}},
      {{Salty, Papper}, {6, 7}},
      {{Papper}, {6, 7, 8}},
      {{Spicy}, {6, 7, 8}},
      // Two sections: every dish of both, whatever the dish flags.
      {{Bbq, Apple}, {0, 1, 2, 3, 4, 5}},
      {{Steak, Salty}, {0, 1, 2, 6, 7, 8}},
      {{Orange, Papper}, {3, 4, 5, 6, 7, 8}},
      // All three: never fries.
      {{Bbq, Apple, Salty}, {0, 1, 2, 3, 4, 5}},
      {{Bbq, Steak, Sausage, Apple, Orange, Strawberry, Salty, Papper, Spicy}, {0, 1, 2, 3, 4, 5}},
  };
  bool* flag[] = {&SelectionScene::isBBQOn,         &SelectionScene::isSteakOn,
                  &SelectionScene::isSausageOn,     &SelectionScene::isAppleJuiceOn,
                  &SelectionScene::isOrangeJuiceOn, &SelectionScene::isStrawberryJuiceOn,
                  &SelectionScene::isSaltyFriesOn,  &SelectionScene::isPapperFriesOn,
                  &SelectionScene::isSpicyFriesOn};
  for (const Case& c : cases) {
    std::string name;
    for (Dish d : c.flags) name += std::to_string(d) + " ";
    SCOPED_TRACE("dish flags { " + name + "}");
    Reset();
    SelectionScene::numberOfCharacterApears = 1;
    for (Dish d : c.flags) *flag[d] = true;
    // The scene controller turns the record into its sections when the scene is created.
    Load();
    auto* customer = Flow().arrayOfCharactersInScene.at(0)->GetComponent<CharacterController>();
    std::set<int> orders;
    for (int k = 0; k < 300; ++k) orders.insert(customer->GenerateAnOrder());
    EXPECT_EQ(orders, c.orders);
  }
}

struct Freeze {
  const char* name;
  std::function<void()> freeze;    // before any customer has arrived
  std::function<void()> unfreeze;  // once the customer has waited longer than its patience
  bool resumes;
};

// The patience bar reads at a glance: its own green above half, amber to a quarter, red under
// it, and only the red bar pulses.
TEST_F(CharacterControllerTest, PatienceBarTurnsAmberThenRedAndPulses) {
  UseGrillLevel(1);
  Load();
  Play();
  CharacterController* c = nullptr;
  ASSERT_TRUE(
      tw.StepUntil([&] { return OrderedSeat() >= 0 && (c = CustomerAt(OrderedSeat())); }, 10));
  const std::string green = c->timerBarImage->sprite.name;
  const struct {
    float fill;
    std::string look;
    bool pulses;
  } rows[] = {{0.9f, green, false},
              {0.51f, green, false},
              {0.45f, c->patienceAmberShape.name, false},
              {0.26f, c->patienceAmberShape.name, false},
              {0.2f, c->patienceRedShape.name, true},
              {0.05f, c->patienceRedShape.name, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fill);
    c->remainingTime = r.fill * c->timeOfServing;
    float lowest = 1, highest = 0;
    for (int frame = 0; frame < kFps / 2; ++frame) {
      tw.Step();
      lowest = std::min(lowest, c->timerBarImage->color.a);
      highest = std::max(highest, c->timerBarImage->color.a);
    }
    EXPECT_EQ(c->timerBarImage->sprite.name, r.look);
    EXPECT_EQ(highest - lowest > 0.2f, r.pulses) << lowest << " to " << highest;
  }
  EXPECT_NE(c->patienceAmberShape.name, green);
  EXPECT_NE(c->patienceRedShape.name, c->patienceAmberShape.name);
}

class PatienceFreezeTest : public GameplayTest, public ::testing::WithParamInterface<Freeze> {};

// A running tutorial holds every bar still until it is closed; a customer who arrived with
// the time boost never loses patience at all, since it keeps the flag it came with.
TEST_P(PatienceFreezeTest, BarStandsStillAndRunsOnFromTheSameFill) {
  UseGrillLevel(1);
  Load();
  GetParam().freeze();
  Play();
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  CharacterController* c = CustomerAt(seat);
  const float full = c->timeOfServing;
  tw.StepSeconds(full + 10);
  ASSERT_EQ(CustomerAt(seat), c);
  EXPECT_FALSE(c->customerGoingHome);
  EXPECT_FLOAT_EQ(c->remainingTime, full);
  EXPECT_FLOAT_EQ(c->timerBarImage->fillAmount(), 1);

  GetParam().unfreeze();
  tw.Step(kFps);
  const float expected = GetParam().resumes ? full - 1 : full;
  EXPECT_NEAR(c->remainingTime, expected, 2.0 / kFps);
  EXPECT_NEAR(c->timerBarImage->fillAmount(), expected / full, 2.0 / kFps / full);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, PatienceFreezeTest,
    ::testing::Values(Freeze{"Tutorial", [] { MainScript::isTutorial = true; },
                             [] { MainScript::instance->HideTutorials(); }, true},
                      Freeze{"TimeBoost", [] { MainScript::instance->isTimeBoostPower = true; },
                             [] { MainScript::instance->isTimeBoostPower = false; }, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A customer waits timeOfServing seconds before leaving, half as long again in assist mode, and
// the bar empties in step with the wait.
class AssistPatienceTest : public GameplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AssistPatienceTest, AssistModeStretchesPatienceByHalf) {
  SavedProgress::Set(keys::kAssistMode, GetParam());
  UseGrillLevel(2);
  Load();
  Play();
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  CharacterController* c = CustomerAt(seat);
  const double factor = GetParam() ? 1.5 : 1.0;
  const double start = engine::Time::time();
  tw.Step(kFps);
  EXPECT_NEAR(c->timerBarImage->fillAmount(), 1 - 1 / (factor * c->timeOfServing), 1e-3);
  ASSERT_TRUE(tw.StepUntil([&] { return c->customerGoingHome; }, 2 * factor * c->timeOfServing));
  EXPECT_NEAR(engine::Time::time() - start, factor * c->timeOfServing, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Assist, AssistPatienceTest, ::testing::Values(0, 1),
                         [](const auto& p) { return p.param ? "On" : "Off"; });

// A customer whose checklist is complete still pays when its patience runs out before the
// hand-over, and its finished tray goes with it, so the seat's next tray is the first one at
// the tray point again.
TEST_F(CharacterControllerTest, ServedCustomerOutOfPatiencePaysAndTakesItsTray) {
  UseGrillLevel(2);
  Load();
  for (int i = 1; i < kSeats; ++i) Occupy(i);
  Play();
  ASSERT_EQ(WaitForOrder(), 0);
  CharacterController* first = CustomerAt(0);
  engine::Ref<engine::GameObject> firstTray(TrayAt(0)->gameObject());
  FinishTray(0);
  EXPECT_TRUE(first->isCustomerServed);
  ASSERT_TRUE(tw.StepUntil([&] { return tw.Logged(kOutOfPatience); }, first->timeOfServing + 1));
  EXPECT_TRUE(first->customerIsAngry);
  ASSERT_TRUE(tw.StepUntil([&] { return IsFree(0); }, 3));
  EXPECT_EQ(CoinsCounter(), 10);
  EXPECT_EQ(Flow().numberOfCustomerServed, 1);
  EXPECT_EQ(firstTray.get(), nullptr);
  EXPECT_EQ(TrayPoint(0).childCount(), 0u);

  ASSERT_TRUE(tw.StepUntil([&] { return CustomerAt(0) != nullptr; }, 2));
  CharacterController* next = CustomerAt(0);
  ASSERT_EQ(TrayPoint(0).childCount(), 1u);
  EXPECT_EQ(TrayAt(0)->gameObject(), next->AssociatedTray.get());
  ASSERT_EQ(WaitForOrder(), 0);
  EXPECT_FALSE(TrayAt(0)->arrayOfPopUpOrderList.empty());
  EXPECT_FALSE(TrayAt(0)->isTrayDone);
}

// A tray swept up onto its customer by the bot's hand is taken at its first touch and
// handed over once: one message, one cheer, one customer served. The finger goes on up to the
// middle of the customer, and the shrinking tray it holds leaves the customer and touches again.
TEST_F(CharacterControllerTest, TrayHandedOverCountsOnce) {
  UseGrillLevel(1);
  Load();
  Play();
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  FinishTray(seat);
  tw.ClearRecords();
  testing_support::KitchenHand hand(tw, AutoplayBot::PaceFor(AutoplayBot::kDefaultActionGap));
  ASSERT_TRUE(hand.HandOver(seat, seat)) << hand.lastError();
  tw.StepSeconds(1);
  EXPECT_EQ(Count(kHandedOver), 1);
  const auto sounds = tw.Sounds();
  EXPECT_EQ(
      std::count_if(sounds.begin(), sounds.end(),
                    [](const std::string& s) { return s.find("cheer") != std::string::npos; }),
      1);
  ASSERT_TRUE(tw.StepUntil([&] { return Flow().numberOfCustomerServed > 0; }, 2));
  tw.StepSeconds(1);
  EXPECT_EQ(Flow().numberOfCustomerServed, 1);
}

// When things happen after leaving starts, in frames at 60 fps.
struct Timeline {
  const char* name;
  bool paid;
  int coins;       // the coin burst appears on the seat
  int countFirst;  // the counter's first coin
  int countLast;   // its tenth
  int trayGone;
  int seatFree;
  int nextRange;  // the range the customer starts logs its separator 0.1 s after it starts
  int gone;
};

class LeavingTimelineTest : public GameplayTest, public ::testing::WithParamInterface<Timeline> {};

TEST_P(LeavingTimelineTest, HappensOnTime) {
  const Timeline& want = GetParam();
  UseGrillLevel(1);
  Load();
  Play();
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  CharacterController* c = CustomerAt(seat);
  engine::Ref<engine::GameObject> customer(c->gameObject());
  engine::Ref<engine::GameObject> tray(c->AssociatedTray);
  // A juice glass away at a juicer belongs to the tray: it goes when an unserved tray goes.
  engine::Ref<engine::GameObject> glass(tw.world.CreateObject("JuiceGlass"));
  TrayAt(seat)->juiceGlassObject = glass;
  if (want.paid) {
    FinishTray(seat);
    // Picked up and moved onto the customer in one frame, so the frame of the contact is known.
    tw.Press(At(*tray));
    tw.Step();
    tw.MoveTo(TriggerOf(*c));
  }
  tw.ClearRecords();
  const char* start = want.paid ? kHandedOver : kOutOfPatience;
  ASSERT_TRUE(tw.StepUntil([&] { return tw.Logged(start); }, c->timeOfServing + 2));
  if (want.paid) tw.Release(TriggerOf(*c));

  std::map<std::string, int> at;
  auto mark = [&](const char* what, bool now, int frame) {
    if (now && !at.count(what)) at[what] = frame;
  };
  for (int frame = 0; frame <= 4 * kFps; ++frame) {
    const int counter = CoinsCounter();
    mark("coins", Seat(seat).Find("CoinBurst") != nullptr, frame);
    mark("countFirst", counter >= 1, frame);
    mark("countLast", counter >= 10, frame);
    mark("trayGone", tray.get() == nullptr, frame);
    mark("glassGone", glass.get() == nullptr, frame);
    mark("seatFree", IsFree(seat), frame);
    mark("nextRange", tw.Logged(kSeparator), frame);
    mark("gone", customer.get() == nullptr, frame);
    tw.Step();
  }
  auto expect = [&](const char* what, int frame) {
    if (frame < 0) {
      EXPECT_EQ(at.count(what), 0u) << what;
      return;
    }
    ASSERT_EQ(at.count(what), 1u) << what << " never happened";
    EXPECT_NEAR(at[what], frame, 2) << what;
  };
  expect("coins", want.coins);
  expect("countFirst", want.countFirst);
  expect("countLast", want.countLast);
  expect("trayGone", want.trayGone);
  expect("glassGone", want.paid ? -1 : want.trayGone);
  expect("seatFree", want.seatFree);
  expect("nextRange", want.nextRange);
  expect("gone", want.gone);
  EXPECT_EQ(CoinsCounter(), want.paid ? 10 : 0);
}

// Paid: coins at 1 s, counted from 2 s, one coin a frame at 60 fps (each 0.01 s wait lasts a
// frame), seat free after the tenth, next range 1 s later, gone 0.1 s after that. The tray
// handed over is gone after its 0.5 s move. Unpaid: tray and seat at 1 s, next range at 2 s,
// gone at 2.1 s.
INSTANTIATE_TEST_SUITE_P(Leaving, LeavingTimelineTest,
                         ::testing::Values(Timeline{"Paid", true, 60, 120, 129, 30, 130, 196, 196},
                                           Timeline{"Unpaid", false, -1, -1, -1, 60, 60, 126, 126}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
