#pragma once
// A player's hand at the counter: everything it does goes through pointer presses, drags and
// releases at world points of the scene's objects (the points a dump shows), and it waits by
// watching what the screen shows. Tests and the autoplay bot use it to cook and serve.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "support/test_world.hpp"

namespace testing_support {

class KitchenHand {
 public:
  explicit KitchenHand(TestWorld& tw) : tw_(tw) {}

  // Where a finger aims at an object: the middle of its sprite, else of its collider, else
  // its position.
  static engine::Vec2 AimAt(const engine::GameObject& object);

  void Tap(engine::Vec2 at);
  // Press, move there over `frames` frames, release.
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);
  void Drag(const engine::GameObject& from, engine::Vec2 to, int frames = 10) {
    Drag(AimAt(from), to, frames);
  }

  // What the counter shows.
  engine::GameObject* Customer(int seat);
  engine::GameObject* Tray(int seat);
  // The order index shown on the seat's tray, or -1 before the order is taken.
  int OrderOf(int seat);
  // Seats whose customer shows an order and is not leaving (a finished tray may wait there).
  std::vector<int> WaitingSeats();
  // The shown object carrying a component of this class whose string field has this value.
  engine::GameObject* Station(const std::string& className, const std::string& field,
                              const std::string& value);
  engine::GameObject* Dispenser(const std::string& item);
  engine::GameObject* Bottle(const std::string& item);

  // The steps of the dishes; each returns false (with a reason in lastError()) when the
  // screen did not show what a player waits for.
  bool AddIngredient(int seat, const std::string& item);
  // Grill item: onto a free burner place, cooked, back onto its tray.
  bool PutOnBurner(int seat);
  bool WaitCooked(const engine::GameObject& item, double seconds = 15);
  bool GrillItemBackToTray(int seat);
  // Fries: a tap on an idle maker while fewer portions fry than trays want.
  void StartFries();
  // Waits for a cooked portion and drags it to the tray.
  bool MakeFries(int seat);
  // Juice: the filled glass onto a free juicer.
  bool GlassIntoJuicer(int seat);
  // Juiced, then back onto its tray.
  bool JuiceGlass(int seat);
  // What the seat's tray still needs, in checklist order.
  std::vector<std::string> Pending(int seat);
  // Sets going what then runs by itself: meat onto a burner, the glass filled and into a
  // juicer, fries in the fryer, the ingredients that need no waiting. False, with a reason,
  // when no station is free for it yet.
  bool StartOrder(int seat);
  // Seconds until the seat's started dish can be finished (0: now), or a large number when
  // nothing of it is under way.
  double ReadyIn(int seat);
  // Waits for what was started (starting what was not) and completes the tray.
  bool FinishOrder(int seat);
  // The whole dish of the seat's order, from the order shown to the lid closed.
  bool PrepareOrder(int seat) { return StartOrder(seat) && FinishOrder(seat); }
  // Drags the finished tray onto the customer of `onto` (its own, or another's): along the
  // counter to below that customer first, then up, as a player does to pass others by.
  bool HandOver(int seat, int onto);
  bool WaitTrayDone(int seat, double seconds = 5);
  // PrepareOrder, HandOver, and the customer paid and gone.
  bool Serve(int seat);
  // HandOver to its own customer, who takes the tray and leaves.
  bool Deliver(int seat);
  // Serves `count` customers the way a busy player does: every waiting order is set going,
  // then the dish ready first is finished and handed over. Returns the order indices served.
  std::vector<int> ServeCustomers(int count, double patienceSeconds = 30);

  engine::GameObject* GrillItem(int seat);
  engine::GameObject* Glass(int seat);
  engine::GameObject* FreeBurnerPlace();
  engine::GameObject* FriesMaker();
  engine::GameObject* FreeJuicer();

  // A pause after each thing it waited for shows up, as a person takes a moment to react
  // (0 by default: it acts on the very frame).
  void SetReactionTime(double seconds) { reaction_ = seconds; }

  const std::string& lastError() const { return error_; }

 private:
  bool Fail(const std::string& why);
  // Steps until the condition holds, meanwhile taking cooked meat off the burners onto its
  // tray, fries about to burn to a tray that wants them, and the fries machine making while
  // trays want fries, as a player keeps an eye on the grill and the fryer.
  bool Wait(const std::function<bool()>& condition, double seconds);
  void RescueCooked();
  bool rescuing_ = false;
  double reaction_ = 0;
  TestWorld& tw_;
  std::string error_;
};

}  // namespace testing_support
