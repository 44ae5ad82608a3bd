#include "kitchen/items/tray_manager.hpp"

#include <functional>

#include "customers/gameplay_fixture.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "platform/core/world.hpp"
#include "platform/fx/animator.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace coalside::customers_test {
namespace {

constexpr const char* kA = "AppleObject";
constexpr const char* kX = "Gap0";
constexpr const char* kB = "JuicerObject";
constexpr const char* kY = "Gap2";
constexpr const char* kC = "StrawObject";

struct Deliveries {
  const char* name;
  std::vector<std::string> items;
  std::vector<size_t> remaining;  // checklist length after each delivery
};

class ChecklistTest : public GameplayTest, public ::testing::WithParamInterface<Deliveries> {};

// An apple juice order whose entry has exactly the five children A, X, B, Y, C: the lines
// are A, B and C, in any order; X and Y are never needed; a repeat counts once but shows its
// tick again; the customer is served on the tick that empties the list.
TEST_P(ChecklistTest, EvenChildrenAreTheLines) {
  SelectionScene::numberOfCharacterApears = 1;
  SelectionScene::isAppleJuiceOn = true;
  Load();
  auto* queued = Flow().arrayOfCharactersInScene.at(0)->GetComponent<CharacterController>();
  engine::GameObject* entry = queued->arrayOfOrderItems.at(3).get();
  // Down to five children: the ice line and the gap after it go with the dish icon.
  for (const char* name : {"DishIcon", "IceObject", "Gap1"}) engine::Destroy(entry->Find(name));
  Play();
  ASSERT_EQ(entry->childCount(), 5u);
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  CharacterController* customer = CustomerAt(seat);
  TrayManager* tray = TrayAt(seat);
  ASSERT_EQ(tray->currentCharacterPopUp.get(), entry);
  ASSERT_EQ(tray->arrayOfPopUpOrderList, (std::vector<std::string>{kA, kB, kC}));
  engine::GameObject* dish = tray->activeObject.get();
  ASSERT_EQ(dish, tray->arrayOfOrderType.at(3).get());

  const Deliveries& d = GetParam();
  for (size_t k = 0; k < d.items.size(); ++k) {
    SCOPED_TRACE("delivery " + std::to_string(k + 1) + ": " + d.items[k]);
    engine::GameObject* line = entry->Find(d.items[k]);
    engine::GameObject* tick = line && line->childCount() ? line->GetChild(0) : nullptr;
    if (tick) tick->SetActive(false);
    tray->ActiveTickOnServedThing(d.items[k]);
    if (tick) {
      EXPECT_TRUE(tick->activeSelf());
    }
    EXPECT_EQ(tray->arrayOfPopUpOrderList.size(), d.remaining[k]);
    const bool complete = d.remaining[k] == 0;
    EXPECT_EQ(customer->isCustomerServed, complete);
    EXPECT_EQ(dish->activeSelf(), !complete);
  }
  tw.StepSeconds(1.2);
  EXPECT_EQ(tray->isTrayDone, d.remaining.back() == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ChecklistTest,
    ::testing::Values(Deliveries{"InOrder", {kA, kB, kC}, {2, 1, 0}},
                      Deliveries{"Reversed", {kC, kB, kA}, {2, 1, 0}},
                      Deliveries{
                          "GapsAndStrangers", {kX, kB, "Nothing", kY, kC, kA}, {3, 2, 2, 2, 1, 0}},
                      Deliveries{"Twice", {kB, kB, kA, kC}, {2, 2, 1, 0}},
                      Deliveries{"RepeatsDoNotComplete", {kA, kA, kC, kC}, {2, 2, 1, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

using TrayManagerTest = GameplayTest;

// The customer counts as served from the last tick; the lid closes over the food at once and
// the tray can be moved only a second later.
TEST_F(TrayManagerTest, LidClosesAtOnceAndDraggingWaitsASecond) {
  UseGrillLevel(1);
  Load();
  Play();
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  TrayManager* tray = TrayAt(seat);
  engine::GameObject& t = *tray->gameObject();
  const engine::Vec3 home = t.position();
  DeliverAll(seat);
  EXPECT_TRUE(CustomerAt(seat)->isCustomerServed);
  EXPECT_FALSE(tray->activeObject->activeSelf());
  EXPECT_EQ(tray->myAnimator->currentStateName(), "TrayAnimation_Closing");
  EXPECT_FALSE(tray->isTrayDone);

  // A drag in the closing second moves nothing.
  tw.Press(At(t));
  tw.Step();
  tw.MoveTo(At(t) + engine::Vec2{0, 0.8f});
  tw.Step(2);
  EXPECT_EQ(t.position(), home);
  tw.Release(At(t) + engine::Vec2{0, 0.8f});
  tw.Step();
  int frames = 4;
  while (!tray->isTrayDone && frames < 2 * kFps) {
    tw.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, kFps, 2);
  EXPECT_EQ(t.tag, tags::kUntagged);
  EXPECT_FALSE(CustomerAt(seat)->customerGoingHome);
}

struct Drop {
  const char* name;
  // Where the finished tray of `seat` goes: points in world units, the first one the tray.
  std::function<std::vector<engine::Vec2>(GameplayTest&, int seat, int other)> path;
};

class TrayDropTest : public GameplayTest, public ::testing::WithParamInterface<Drop> {
 protected:
  // The shown sprites of the tray and what is on it.
  static std::vector<std::string> Layers(engine::GameObject& o) {
    std::vector<std::string> out;
    if (!o.activeSelf()) return out;
    for (auto* r : o.GetComponents<engine::SpriteRenderer>()) out.push_back(r->sortingLayerName);
    for (auto& child : o.children())
      for (auto& l : Layers(*child)) out.push_back(l);
    return out;
  }
};

// A finished tray released anywhere but on its own customer is not taken and goes back to
// exactly where it was placed, drawn on the table layer again; it can still be served.
TEST_P(TrayDropTest, FinishedTrayDroppedElsewhereSnapsBack) {
  UseGrillLevel(3);
  Load();
  Play();
  // Two customers with their orders shown.
  tw.Step();
  if (Flow().FreeSeats().size() > 2) Flow().sendNextCharacterToFront();
  std::vector<int> seats;
  ASSERT_TRUE(tw.StepUntil(
      [&] {
        seats.clear();
        for (int i = 0; i < kSeats; ++i)
          if (CustomerAt(i) && CustomerAt(i)->customerReachedToTheLocation) seats.push_back(i);
        return seats.size() >= 2;
      },
      6));
  const int seat = seats[0], other = seats[1];
  SavedProgress::Set(keys::kCoins, 50);
  FinishTray(seat);
  engine::GameObject& t = *TrayAt(seat)->gameObject();
  const engine::Vec3 home = t.position();
  EXPECT_EQ(TrayAt(seat)->originalPosition, home);
  tw.ClearRecords();

  std::vector<engine::Vec2> path = GetParam().path(*this, seat, other);
  tw.Press(path[0]);
  tw.Step();
  for (size_t k = 1; k < path.size(); ++k)
    for (int s = 1; s <= 8; ++s) {
      tw.MoveTo(path[k - 1] + (path[k] - path[k - 1]) * (s / 8.0f));
      tw.Step();
    }
  // Held over the spot: it follows the pointer, drawn above the kitchen.
  tw.Step(3);
  EXPECT_NEAR(t.position().x, home.x + path.back().x - path[0].x, 1e-3);
  EXPECT_NEAR(t.position().y, home.y + path.back().y - path[0].y, 1e-3);
  for (auto& l : Layers(t)) EXPECT_EQ(l, layers::kDraggableItem);
  tw.Release(path.back());
  tw.Step(2);

  EXPECT_EQ(t.position(), home);
  for (auto& l : Layers(t)) EXPECT_EQ(l, layers::kTableAndItem);
  EXPECT_EQ(t.lossyScale().x, 1);
  EXPECT_TRUE(TrayAt(seat)->isTrayDone);
  EXPECT_FALSE(CustomerAt(seat)->customerGoingHome);
  EXPECT_FALSE(CustomerAt(other)->customerGoingHome);
  EXPECT_FALSE(tw.Logged(kHandedOver));
  EXPECT_FALSE(tw.Logged("dustbin"));
  EXPECT_EQ(CoinsCounter(), 0);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 50);
  EXPECT_EQ(tw.Sounds(), std::vector<std::string>{"button_click"});

  HandOver(seat, seat);
  EXPECT_TRUE(CustomerAt(seat)->customerGoingHome);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TrayDropTest,
    ::testing::Values(
        Drop{"Dustbin",
             [](GameplayTest& g, int seat, int) {
               engine::Vec2 from = g.At(*g.TrayAt(seat)->gameObject());
               return std::vector<engine::Vec2>{from, g.At(g.tw.Get("Kitchen/DustBin"))};
             }},
        // Along the counter, below every customer, then up onto the other one.
        Drop{"OtherCustomer",
             [](GameplayTest& g, int seat, int other) {
               engine::Vec2 from = g.At(*g.TrayAt(seat)->gameObject());
               engine::Vec2 to = g.TriggerOf(*g.CustomerAt(other));
               return std::vector<engine::Vec2>{from, {to.x, from.y}, to};
             }},
        Drop{"Kitchen",
             [](GameplayTest& g, int seat, int) {
               engine::Vec2 from = g.At(*g.TrayAt(seat)->gameObject());
               return std::vector<engine::Vec2>{from, {0, -2.0f}};
             }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
