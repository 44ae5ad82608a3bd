#pragma once
#include <array>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/time/routine.hpp"

namespace coalside {

class TrayManager;
class TutorialInstruction;

// Where the arrow goes when a tutorial reaches a step. It stands beside what it shows, never
// over it: above a station or a tray pointing down, at the side of a customer, an order bubble
// or a dish pointing across. A thing without a picture (a bare fixture) is shown at the point
// in brackets, the arrow pointing down.
enum class ArrowAction {
  None,          // stays where it is
  Seat,          // the first seated customer (seat + (0, 1)), remembered in characterPos
  SeatThenTray,  // the same, and the customer's tray remembered in previousPos without moving
  OwnOffset,     // the customer's order bubble (its own position plus the offset)
  TrayOffset,    // the customer again (previousPos plus the offset)
  Point,         // the station named by the panel
  Tray,          // the dish on the customer's tray (the tray, tray point + (0, 0.5)); the tray
                 // is remembered in previousPos
  ToTray,        // the customer's tray again (previousPos)
  Hide,
};

struct ArrowStep {
  ArrowAction action = ArrowAction::None;
  engine::Vec2 offset{0, 0};
};

// Steps 1 to 16 by index; 0 is the panel showing at the start and has no step.
using ArrowSteps = std::array<ArrowStep, 17>;

// A station tutorial: instruction panels shown one at a time over the kitchen, with an arrow
// that moves between the customer, the stations and the tray. While it runs the level's timer
// and every patience bar stand still. The three tutorials differ only in their arrow steps.
class StationTutorial : public engine::Behaviour {
 public:
  // Lists the shared fields and the two handlers; the three tutorials inherit them.
  static const engine::TypeInfo& StaticType();

  std::vector<engine::Ref<engine::GameObject>> arrayOfInstructions;
  // The tutorial's overlay: the panels and the Next and Skip controls.
  engine::Ref<engine::GameObject> FriesCanvas;
  engine::Ref<engine::GameObject> arrowObject;
  std::vector<engine::Ref<engine::GameObject>> arrayOfSeats;
  std::vector<engine::Ref<engine::GameObject>> arrayOfTrays;
  int currentCounter = 0;
  engine::Vec3 characterPos{0, 0, 0};
  engine::Vec3 previousPos{0, 0, 0};

  void Start() override;
  // Moves on by itself when the player does what the panel showing asks.
  void Update() override;

  // The last panel stays at least this long (unless Next is pressed), then the tutorial ends.
  static constexpr float kLastPanelSeconds = 2.5f;

  // The Next control; on the last panel it ends the tutorial.
  void FollowNextInstruction();
  // The Skip control: ends the tutorial where it stands.
  void SkipButton();

  virtual const ArrowSteps& Steps() const = 0;
  // The instruction of a panel, or null.
  TutorialInstruction* Instruction(int index) const;

 private:
  void ShowPanel(int index, bool on);
  void End();
  engine::Routine EndAfterLastPanel();
  // Next can be pressed only on a panel that asks for nothing: the panels after one that asks
  // tell what the player did, so they must not come before it is done.
  void OfferNext();
  void Apply(const ArrowStep& step);
  void PointAtCustomer();
  void RememberTray(bool moveArrow);
  // Stands the arrow beside `target` on `side` (the other side if that one leaves the screen),
  // its tip at height `y` on a side; returns the tip.
  enum class Side { Above, Left, Right };
  engine::Vec3 ShowBeside(const engine::Bounds& target, Side side, float y = 0);
  // Shows the customer the arrow showed last; false when there is no such figure.
  bool ShowCustomer();
  bool ShowBubble();
  bool ShowDish();
  engine::GameObject* Customer() const;
  void MoveArrow(engine::Vec3 to, float degrees = 0);
  void Bob(bool up);
  bool Running() const;
  engine::GameObject* TrayPointOfCustomer() const;
  TrayManager* CustomersTray() const;
  // The seat the arrow showed, so that the tray steps find that customer's tray.
  int seatIndex_ = -1;
  // The arrow shows the tray and follows its look.
  bool followTray_ = false;
};

}  // namespace coalside
