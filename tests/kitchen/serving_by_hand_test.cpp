// Whole levels played by hand: every dish cooked at the stations with the pointer alone, from
// the order shown to the customer paying.
#include "customers/gameplay_fixture.hpp"
#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "support/kitchen_hand.hpp"
#include "support/run_game.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace coalside::customers_test {
namespace {

class ByHandTest : public GameplayTest {
 public:
  testing_support::KitchenHand hand{tw};
};

struct HandLevel {
  int level;
  const char* tutorial;     // the tutorial's Skip, tapped first, or nullptr
  std::vector<int> dishes;  // order indices the level may ask for
};

class WholeLevelByHand : public ByHandTest, public ::testing::WithParamInterface<HandLevel> {};

// The grill, juice and fries tutorial levels, and a level mixing the grill and the juicer.
TEST_P(WholeLevelByHand, EveryCustomerServedAtTheStationsWinsTheLevel) {
  const HandLevel& c = GetParam();
  UseLevel(c.level);
  const int customers = SelectionScene::numberOfCharacterApears;
  Load();
  Play();
  if (c.tutorial) {
    tw.StepSeconds(0.3);
    tw.Tap(c.tutorial);
    EXPECT_FALSE(MainScript::isTutorial);
  }
  const std::vector<int> orders = hand.ServeCustomers(customers);
  ASSERT_EQ(static_cast<int>(orders.size()), customers) << hand.lastError();
  RecordProperty("game_seconds", std::to_string(engine::Time::time()));
  for (int o : orders)
    EXPECT_NE(std::find(c.dishes.begin(), c.dishes.end(), o), c.dishes.end()) << "order " << o;
  ASSERT_TRUE(tw.StepUntil([] { return GamePlay::instance->GameStates() == GameState::End; }, 5));
  tw.StepSeconds(0.5);
  EXPECT_TRUE(tw.Logged("Game is in the Winning state"));
  EXPECT_EQ(SavedProgress::Get("LevelWon" + std::to_string(c.level), 0), 1);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 10 * customers);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WholeLevelByHand,
    ::testing::Values(HandLevel{1, "Canvas/BBQTutorial/TutorialCanvas/Skip", {0}},
                      HandLevel{6, "Canvas/FriesTutorial/TutorialCanvas/Skip", {6, 7, 8}},
                      HandLevel{10, "Canvas/JuiceTutorial/TutorialCanvas/Skip", {3}},
                      HandLevel{14, nullptr, {0, 1, 2, 3, 4, 5}},
                      HandLevel{16, nullptr, {3, 4, 5, 6, 7, 8}},
                      HandLevel{20, nullptr, {0, 1, 2, 3, 4, 5}}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// What the hand did is an input file of presses, moves and releases: the headless game,
// started the same way, plays the same level to the same win from it.
TEST_F(ByHandTest, TheHandsPlayReplaysInTheGameItself) {
  UseLevel(6);
  Load();
  Play();
  tw.StepSeconds(0.3);
  tw.Tap("Canvas/FriesTutorial/TutorialCanvas/Skip");
  const int customers = SelectionScene::numberOfCharacterApears;
  ASSERT_EQ(static_cast<int>(hand.ServeCustomers(customers).size()), customers) << hand.lastError();
  ASSERT_TRUE(tw.StepUntil([] { return GamePlay::instance->GameStates() == GameState::End; }, 5));

  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("coalside-replay-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "play.txt") << tw.InputRecording();
  const std::string seconds = std::to_string(static_cast<int>(engine::Time::time()) + 2);
  auto run =
      testing_support::RunGame({"--headless", "--level", "6", "--seed", "1", "--seconds", seconds,
                                "--input", (dir / "play.txt").string(), "--save-dir",
                                (dir / "save").string(), "--dump", (dir / "dump.json").string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Game is in the Winning state"), std::string::npos);
  nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir / "dump.json"));
  EXPECT_EQ(dump["keys"]["LevelWon6"], 1);
  EXPECT_EQ(dump["keys"]["Coins"], 10 * customers);
  fs::remove_all(dir);
}

// A grill item left on the burner burns; carried over the dustbin it is thrown away, its price
// comes off the level's counter and the saved coins once, and a raw piece lies on its tray
// again, so that the customer can still be served.
TEST_F(ByHandTest, BurntGrillItemThrownAwayIsCharged) {
  UseGrillLevel(3);
  SavedProgress::Set(keys::kCoins, 50);
  Load();
  Play();
  int seat = -1;
  ASSERT_TRUE(tw.StepUntil([&] { return !hand.WaitingSeats().empty(); }, 10));
  seat = hand.WaitingSeats().front();
  tw.Step();  // the order's meat wakes up in the frame after the order shows
  engine::GameObject* item = hand.GrillItem(seat);
  ASSERT_NE(item, nullptr);
  const int price = item->GetComponent<ProductDetails>()->ProductPrice;
  ASSERT_GT(price, 0);
  ASSERT_TRUE(hand.PutOnBurner(seat)) << hand.lastError();
  auto* grill = item->GetComponent<BBQBakerAndAttacher>();
  ASSERT_TRUE(tw.StepUntil([&] { return grill->overBaked; }, 15));
  EXPECT_EQ(item->tag, tags::kOverCooked);

  // Released over its own tray, a burnt item goes back onto its burner place.
  engine::GameObject* place = item->parent();
  hand.Drag(*item, hand.AimAt(*hand.Tray(seat)));
  EXPECT_EQ(item->parent(), place);
  EXPECT_FALSE(grill->isPlacedToPanel);

  engine::Ref<engine::GameObject> ref(item);
  hand.Drag(*item, hand.AimAt(tw.Get("Kitchen/DustBin")));
  EXPECT_EQ(CoinsCounter(), -price);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 50 - price);
  auto onItsTray = [&] {
    for (engine::GameObject* o = ref.get(); o; o = o->parent())
      if (o == hand.Tray(seat)) return true;
    return false;
  };
  ASSERT_TRUE(tw.StepUntil(onItsTray, 2)) << "a raw piece comes back onto its tray";
  EXPECT_EQ(place->childCount(), 0u) << "the burner place is free again";
  EXPECT_FALSE(grill->baked || grill->overBaked || grill->isPlacedToBurner);
  EXPECT_EQ(item->GetComponent<engine::SpriteRenderer>()->sprite.name, grill->uncookedShape.name);
  tw.StepSeconds(1);
  EXPECT_EQ(CoinsCounter(), -price) << "charged once";
  ASSERT_TRUE(hand.FinishOrder(seat)) << hand.lastError();
  ASSERT_TRUE(hand.Deliver(seat)) << hand.lastError();
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 50 - price) << "nothing more charged";
}

// A customer who runs out of patience while its meat is on the grill takes the meat with its
// tray: the burner place is free for the next customer's meat.
TEST_F(ByHandTest, MeatOnTheGrillLeavesWithItsCustomer) {
  UseGrillLevel(2);
  Load();
  Play();
  ASSERT_TRUE(tw.StepUntil([&] { return !hand.WaitingSeats().empty(); }, 10));
  const int seat = hand.WaitingSeats().front();
  tw.Step();
  engine::Ref<engine::GameObject> meat(hand.GrillItem(seat));
  ASSERT_TRUE(meat);
  ASSERT_TRUE(hand.PutOnBurner(seat)) << hand.lastError();
  engine::Ref<engine::GameObject> place(meat->parent());
  CharacterController* customer = CustomerAt(seat);
  ASSERT_TRUE(tw.StepUntil([&] { return customer->customerGoingHome; }, 60));
  EXPECT_TRUE(tw.Logged(kOutOfPatience));
  ASSERT_TRUE(tw.StepUntil([&] { return !meat; }, 3)) << "the meat stays on the burner";
  tw.Step();
  EXPECT_EQ(place->childCount(), 0u);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();

  // The next customer's meat cooks on that place.
  ASSERT_TRUE(tw.StepUntil(
      [&] {
        for (int s : hand.WaitingSeats())
          if (s != seat || CustomerAt(s) != customer) return true;
        return false;
      },
      20));
  tw.Step();
  const int next = hand.WaitingSeats().front();
  ASSERT_TRUE(hand.PutOnBurner(next)) << hand.lastError();
  EXPECT_EQ(hand.GrillItem(next)->parent(), place.get());
}

// A finished tray dragged onto the wrong customer is not taken and snaps back; its own
// customer takes it and pays.
TEST_F(ByHandTest, FinishedTrayOnTheWrongCustomerSnapsBack) {
  UseGrillLevel(6);
  Load();
  Play();
  std::vector<int> seats;
  ASSERT_TRUE(tw.StepUntil([&] { return (seats = hand.WaitingSeats()).size() >= 2; }, 20));
  const int seat = seats[0], other = seats[1];
  ASSERT_TRUE(hand.PrepareOrder(seat)) << hand.lastError();
  engine::GameObject* tray = hand.Tray(seat);
  const engine::Vec3 home = tray->position();
  ASSERT_TRUE(hand.HandOver(seat, other));
  tw.Step();
  EXPECT_EQ(tray->position(), home);
  EXPECT_FALSE(CustomerAt(other)->customerGoingHome);
  EXPECT_FALSE(CustomerAt(seat)->customerGoingHome);
  ASSERT_TRUE(hand.HandOver(seat, seat));
  EXPECT_TRUE(CustomerAt(seat)->customerGoingHome);
  ASSERT_TRUE(tw.StepUntil([&] { return CoinsCounter() == 10; }, 4));
}

}  // namespace
}  // namespace coalside::customers_test
