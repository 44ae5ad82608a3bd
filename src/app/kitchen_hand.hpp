#pragma once
// A player's hand at the counter. Everything it does goes through pointer presses, moves and
// releases at world points, and it decides by what the screen shows: the order bubbles and
// their ticks, the trays and what lies on them, the looks of the food on the stations, the
// lid of a finished tray. The autoplay bot and the tests play with it.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/found_objects.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace coalside {

// What a hand needs of the running game: a pointer at world points, and the frames going by.
class HandDevice {
 public:
  virtual ~HandDevice() = default;
  virtual void Press(engine::Vec2 world) = 0;
  virtual void MoveTo(engine::Vec2 world) = 0;
  virtual void Release(engine::Vec2 world) = 0;
  // Runs one frame; false once the run is over, and the hand then gives up what it was doing.
  virtual bool Step() = 0;
};

// How quickly and how surely the hand works; all zero is a hand that acts on the very frame,
// whose pointer jumps and never misses.
struct HandPace {
  double actionGap = 0;     // seconds at least from one action's release to the next press
  double pointerSpeed = 0;  // world units a second the pointer moves at most; 0: it jumps
  double reaction = 0;      // seconds before it acts on something that changed on screen
  // A person's hand (docs/balance.md): a moment to notice and decide before every action,
  // every movement timed by Fitts' law (a + b * log2(D / W + 1) seconds; b 0: by the pointer
  // speed), and aim that scatters normally around the point aimed at.
  double decide = 0;
  double fittsA = 0;
  double fittsB = 0;
  double scatter = 0;  // standard deviation of the aim in world units, on each axis
  uint32_t seed = 1;   // of the hand's own random stream
};

// The three person-paced hands: "casual", "practised", "expert"; none for another name.
std::optional<HandPace> PersonHand(const std::string& name, uint32_t seed = 1);

// The smallest touch box anything pickable answers within, in world units: a fingertip.
constexpr float kMinTouchBox = 0.75f;
// The size of the box a finger aiming at this object has to land in: the game's touch box
// (kitchen/items/kitchen_input.hpp), each side at least kMinTouchBox.
engine::Vec2 TouchBoxSize(const engine::GameObject& object);

class KitchenHand {
 public:
  static constexpr int kSeats = 4;

  explicit KitchenHand(HandDevice& device, HandPace pace = {})
      : device_(device), pace_(pace), random_(pace.seed) {}

  // Where a finger aims at an object: the middle of its sprite, else of its collider, else
  // of its UI rectangle or its position.
  static engine::Vec2 AimAt(const engine::GameObject& object);

  // One action each: press, (move,) release, exactly at the points given.
  void Tap(engine::Vec2 at);
  // Press, move there (over `frames` frames when the pointer jumps), release.
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);
  // Aimed at objects: with a scattering aim a press that lands outside the object's touch box
  // is a miss (the finger comes down there and lifts), and the hand tries again. A drop
  // scatters around the target's middle; whether it took is for the caller to see.
  void Tap(const engine::GameObject& object);
  void Drag(const engine::GameObject& from, const engine::GameObject& to) {
    Drag(from, to, AimAt(to));
  }
  // The same, aimed at this point of the target.
  void Drag(const engine::GameObject& from, const engine::GameObject& to, engine::Vec2 toPoint);
  void Drag(const engine::GameObject& from, engine::Vec2 to) { Drag(AimAt(from), to); }

  // What the counter shows.
  engine::GameObject* Customer(int seat);
  engine::GameObject* Tray(int seat);
  // The dish the seat's order bubble shows, or -1 before an order shows.
  int OrderOf(int seat);
  // Seats whose customer shows an order and is not leaving (a finished tray may wait there).
  std::vector<int> WaitingSeats();
  // The shown object carrying a component of this class whose string field has this value.
  engine::GameObject* Station(const std::string& className, const std::string& field,
                              const std::string& value);
  engine::GameObject* Dispenser(const std::string& item);
  engine::GameObject* Bottle(const std::string& item);
  // Lines of the seat's order bubble without their tick, in the bubble's order.
  std::vector<std::string> Pending(int seat);
  // The lid closed on the seat's tray.
  bool TrayClosed(int seat);
  // Closed long enough to be carried: the lid takes a moment to settle.
  bool TrayReady(int seat);

  // The steps of the dishes; each returns false (with a reason in lastError()) when the
  // screen did not show what a player waits for.
  bool AddIngredient(int seat, const std::string& item);
  // Grill item: onto a free burner place, cooked, back onto its tray.
  bool PutOnBurner(int seat);
  bool WaitCooked(const engine::GameObject& item, double seconds = 15);
  bool GrillItemBackToTray(int seat);
  // Fries: a tap on the maker while fewer portions fry than trays want.
  void StartFries();
  // Waits for a cooked portion and drags it to the tray.
  bool MakeFries(int seat);
  // Juice: the filled glass onto a free juicer.
  bool GlassIntoJuicer(int seat);
  // Juiced, then back onto its tray.
  bool JuiceGlass(int seat);
  // Sets going what then runs by itself: meat onto a burner, the glass filled and into a
  // juicer, fries in the fryer, the ingredients that need no waiting. False, with a reason,
  // when no station is free for it yet.
  bool StartOrder(int seat);
  // How soon the seat's started dish can be finished, in the order a player would see to
  // them: a closed tray first, then food that looks done, then what went on the station
  // first; a large number when nothing of it is under way.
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
  // One round of a busy player: every waiting order is set going, then the dish ready first
  // is finished and handed over. Returns the order index served, or -1 (with a reason) when
  // none was, also when no order showed within `patienceSeconds`.
  int ServeNext(double patienceSeconds = 30);
  // ServeNext until `count` customers are served. Returns the order indices served.
  std::vector<int> ServeCustomers(int count, double patienceSeconds = 30);

  engine::GameObject* GrillItem(int seat);
  engine::GameObject* Glass(int seat);
  engine::GameObject* FreeBurnerPlace();
  engine::GameObject* FriesMaker();
  engine::GameObject* FreeJuicer();
  engine::GameObject* DustBin();

  // Steps until the condition holds, meanwhile taking cooked meat off the burners onto its
  // tray, cooked fries to a tray that wants them, burnt food into the bin, and keeping the
  // fries maker going while trays want fries, as a player keeps an eye on the stations.
  // After the condition shows, the hand takes its reaction time.
  bool Wait(const std::function<bool()>& condition, double seconds);

  // Frames go by while the hand does nothing at all.
  void Pause(double seconds) { Frames(seconds); }

  // A pause after each thing it waited for shows up (0 by default: it acts on the very frame).
  void SetReactionTime(double seconds) { pace_.reaction = seconds; }
  const HandPace& pace() const { return pace_; }
  // Checked every frame of a wait: when it holds, the wait gives up (the level is over).
  void SetInterrupt(std::function<bool()> interrupt) { interrupt_ = std::move(interrupt); }
  // The run is over: the device has no more frames.
  bool over() const { return over_; }
  // Burnt items it threw into the bin.
  int thrown() const { return thrown_; }
  // Presses that landed outside what they aimed at.
  int misses() const { return misses_; }
  // Seconds the last movement took.
  double lastMoveSeconds() const { return lastMove_; }
  engine::Vec2 pointer() const { return pointer_; }

  const std::string& lastError() const { return error_; }

 private:
  bool Fail(const std::string& why);
  bool Step();
  void Frames(double seconds);
  // The pointer moves to `to` (held or not), a step a frame: at most at the pointer speed, or
  // in the time Fitts' law gives for a target `width` wide.
  void Travel(engine::Vec2 to, float width = kMinTouchBox);
  // Before a press: the gap since the last action gone by, a moment to decide, and the
  // pointer over the spot.
  void BeginAction(engine::Vec2 at, float width = kMinTouchBox);
  // Where a press or a drop aimed at `at` lands.
  engine::Vec2 Scatter(engine::Vec2 at);
  // Aims a press at the object until one lands inside its touch box, missing on the way as
  // the aim has it; the press point, or none when the run ended or it missed every try.
  std::optional<engine::Vec2> AimedPress(const engine::GameObject& object);
  void EndAction();
  void React();
  // Into the bin.
  void Throw(engine::GameObject* what);
  void WatchStations();
  bool Interrupted();
  // The seat's tray as last seen, with the meat and the glass that came with it.
  struct SeatMemory {
    engine::Ref<engine::GameObject> tray, meat, glass;
    double lidSeen = -1;    // when the lid was first seen closed
    double orderSeen = -1;  // when the order was first seen
  };
  SeatMemory& Memory(int seat);
  std::vector<engine::GameObject*> BurnerPlaces();
  std::vector<engine::GameObject*> Portions();
  int FriesWanted();

  HandDevice& device_;
  HandPace pace_;
  std::function<bool()> interrupt_;
  std::array<SeatMemory, kSeats> seats_;
  // Where each seat's customer and tray are, asked many times a frame.
  std::array<KeptPath, kSeats> seatPaths_ = KeptPaths("Seats/Seat");
  std::array<KeptPath, kSeats> trayPaths_ = KeptPaths("TrayPoints/TrayPoint");
  static std::array<KeptPath, kSeats> KeptPaths(const std::string& prefix);
  engine::Vec2 pointer_{0, 0};
  double lastRelease_ = -1e9;
  double lastMakerTap_ = -1e9;
  bool rescuing_ = false;
  bool over_ = false;
  int thrown_ = 0;
  int misses_ = 0;
  double lastMove_ = 0;
  std::mt19937 random_;
  std::string error_;
};

}  // namespace coalside
