#pragma once
#include <array>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/time/routine.hpp"

namespace coalside {

class TrayManager;
class TutorialInstruction;

// Where the arrow goes when a tutorial reaches a step.
enum class ArrowAction {
  None,          // stays where it is
  Seat,          // shown over the first seated customer, remembered in characterPos
  SeatThenTray,  // the same, and the customer's tray remembered in previousPos without moving
  OwnOffset,     // its own position plus the offset
  TrayOffset,    // previousPos plus the offset
  Point,         // the station named by the panel
  Tray,          // over the customer's tray, remembered in previousPos
  ToTray,        // back to previousPos
  ToCustomer,    // back to characterPos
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
  void MoveArrow(engine::Vec3 to);
  void Bob(bool up);
  bool Running() const;
  engine::GameObject* TrayPointOfCustomer() const;
  TrayManager* CustomersTray() const;
  // The seat the arrow showed, so that the tray steps find that customer's tray.
  int seatIndex_ = -1;
};

}  // namespace coalside
