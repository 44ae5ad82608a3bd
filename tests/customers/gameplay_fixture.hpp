#pragma once
// The real gameplay scene, started the way a level button starts it, with the moves a player
// makes at the counter: waiting for orders, putting items on a tray, handing a tray over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/level_launch.hpp"
#include "customers/character_controller.hpp"
#include "customers/character_manager.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "level/game_play.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside::customers_test {

// Public, so that table rows can describe moves with the helpers.
class GameplayTest : public ::testing::Test {
 public:
  static constexpr int kSeats = 4;
  static constexpr int kFps = 60;

  GameplayTest() { Reset(); }
  ~GameplayTest() override { Reset(); }

  // The level settings and the tutorial flag outlive a scene; every test starts from scratch.
  static void Reset() {
    SelectionScene::ResetRecord();
    MainScript::isTutorial = false;
    engine::Time::SetTimeScale(1);
  }

  // Level n of the level table, as its selection button writes it.
  static void UseLevel(int n) {
    std::string error;
    ASSERT_TRUE(LaunchLevel(n, error)) << error;
  }
  // A level of `customers` with the barbecue and steak dishes, which shows no tutorial.
  static void UseGrillLevel(int customers) {
    SelectionScene::numberOfCharacterApears = customers;
    SelectionScene::selectedLevelNumber = 2;
    SelectionScene::selectedTimeForThisLevel = 300;
    SelectionScene::isBBQOn = SelectionScene::isSteakOn = true;
  }

  void Load() { tw.LoadScene("3.GamePlayScene"); }

  // Waits for the starting page to open, presses play and waits until the level runs.
  void Play() {
    tw.StepSeconds(0.7);
    tw.Tap("Canvas/StartingPage/PlayButton");
    ASSERT_TRUE(
        tw.StepUntil([] { return GamePlay::instance->GameStates() == GameState::Playing; }, 2));
  }

  CharacterManager& Flow() { return *CharacterManager::instance; }
  engine::GameObject& Seat(int i) { return tw.Get("Seats/Seat" + std::to_string(i)); }
  engine::GameObject& TrayPoint(int i) {
    return tw.Get("TrayPoints/TrayPoint" + std::to_string(i));
  }
  // Something sitting on seat i that is not a customer, so the flow passes the seat by.
  void Occupy(int i) { tw.world.CreateObject("Occupant", &Seat(i)); }
  bool IsFree(int i) {
    auto free = Flow().FreeSeats();
    return std::find(free.begin(), free.end(), &Seat(i)) != free.end();
  }

  // The customer sitting on seat i, if any.
  CharacterController* CustomerAt(int i) {
    for (auto& child : Seat(i).children())
      if (auto* c = child->GetComponent<CharacterController>()) return c;
    return nullptr;
  }
  // The tray the stations would use at seat i: the first child of its tray point.
  TrayManager* TrayAt(int i) {
    engine::GameObject& point = TrayPoint(i);
    return point.childCount() ? point.GetChild(0)->GetComponent<TrayManager>() : nullptr;
  }
  // Seat of a customer whose order is shown and who is not leaving, or -1.
  int OrderedSeat() {
    for (int i = 0; i < kSeats; ++i)
      if (CharacterController* c = CustomerAt(i))
        if (c->customerReachedToTheLocation && !c->customerGoingHome) return i;
    return -1;
  }
  // Seat of the first customer to show an order, or -1 after `seconds`.
  int WaitForOrder(double seconds = 10) {
    int seat = -1;
    tw.StepUntil([&] { return (seat = OrderedSeat()) >= 0; }, seconds);
    return seat;
  }

  // What the stations do for every line of the checklist: report each item to the tray.
  void DeliverAll(int i) {
    TrayManager* tray = TrayAt(i);
    ASSERT_NE(tray, nullptr);
    std::vector<std::string> lines = tray->arrayOfPopUpOrderList;
    ASSERT_FALSE(lines.empty());
    for (const std::string& name : lines) tray->ActiveTickOnServedThing(name);
  }
  // Fills the tray of seat i and waits until its lid has closed.
  void FinishTray(int i) {
    DeliverAll(i);
    ASSERT_TRUE(tw.StepUntil([&] { return TrayAt(i)->isTrayDone; }, 2));
  }

  // Drags with the pointer in world units over a few frames and releases at the end.
  void DragWorld(engine::Vec2 from, engine::Vec2 to, int frames = 12) {
    tw.Press(from);
    tw.Step();
    for (int k = 1; k <= frames; ++k) {
      tw.MoveTo(from + (to - from) * (static_cast<float>(k) / frames));
      tw.Step();
    }
    tw.Release(to);
    tw.Step();
  }
  static engine::Vec2 At(const engine::GameObject& o) { return {o.position().x, o.position().y}; }
  // The middle of a customer's own trigger.
  static engine::Vec2 TriggerOf(const CharacterController& c) {
    auto* box = c.gameObject()->GetComponent<engine::BoxCollider2D>();
    if (!box) return At(*c.gameObject());
    engine::Vec3 m = box->bounds().center;
    return {m.x, m.y};
  }
  // Drags the finished tray of seat i onto the customer of seat `onto`.
  void HandOver(int i, int onto) {
    DragWorld(At(*TrayAt(i)->gameObject()), TriggerOf(*CustomerAt(onto)));
  }

  int CoinsCounter() { return MainScript::instance->CoinsCounter(); }
  int Count(const std::string& part) const {
    return static_cast<int>(std::count_if(tw.log().begin(), tw.log().end(), [&](auto& l) {
      return l.find(part) != std::string::npos;
    }));
  }
  // Index of the first log line containing `part` at or after `from`, or -1.
  int LogIndex(const std::string& part, int from = 0) const {
    for (size_t k = static_cast<size_t>(from); k < tw.log().size(); ++k)
      if (tw.log()[k].find(part) != std::string::npos) return static_cast<int>(k);
    return -1;
  }

  static constexpr const char* kSeparator = "----------------------------------------------";
  static constexpr const char* kSending = "=> Sending a new character inside the screen. :)";
  static constexpr const char* kAllServed =
      "====== All Customers are served now ending the gameplay ======";
  static constexpr const char* kOutOfPatience = "--------------- Meri Waja se--------------";
  static constexpr const char* kHandedOver = "sending character to home as his/her order is served";

  testing_support::TestWorld tw;
};

}  // namespace coalside::customers_test
