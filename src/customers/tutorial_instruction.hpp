#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace coalside {

class TrayManager;

// What one panel of a station tutorial knows besides its text: where the arrow goes when the
// panel's step points at a station, and what the player does to move on from it by themselves.
class TutorialInstruction : public engine::Component {
  ENGINE_COMPONENT(TutorialInstruction)
 public:
  // The station the panel talks about. The arrow stands above its picture, `point.x` along its
  // top from the middle; a station without a picture is shown at its position plus `point`,
  // and no station at all at the world point itself. When the customer's order has the line
  // forLines[i], the station is forStations[i] instead (the bottle of the seasoning ordered).
  engine::Ref<engine::GameObject> station;
  engine::Vec2 point{0, 0};
  std::vector<std::string> forLines;
  std::vector<engine::Ref<engine::GameObject>> forStations;

  // Moves on when the lines of the customer's order named here all show their tick (at least
  // one of them being in the order)...
  std::vector<std::string> nextWhenTicked;
  // ...and when one of these places holds a child named `nextWhenItem` (any child when empty)
  // tagged `nextWhenTag` (any tag when empty), or no longer holds one with `nextWhenGone`.
  std::vector<engine::Ref<engine::GameObject>> nextWhenIn;
  std::string nextWhenItem;
  std::string nextWhenTag;
  bool nextWhenGone = false;

  // The station the arrow shows for the order on the customer's tray (if there is one yet), or
  // null for a world point.
  engine::GameObject* Station(const TrayManager* tray) const;
  // Where the arrow's tip goes when the station has no picture to stand beside.
  engine::Vec3 ArrowPoint(const TrayManager* tray) const;
  // False for a panel that waits for the Next control only.
  bool PlayerDidIt(const TrayManager* tray) const;
  // The panel asks the player to do something (and moves on only once it is done).
  bool Asks() const { return !nextWhenTicked.empty() || !nextWhenIn.empty(); }

 private:
  bool PlaceHoldsItem() const;
  bool LinesTicked(const TrayManager* tray) const;
};

}  // namespace coalside
