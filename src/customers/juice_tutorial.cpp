/*
 * Supplies the juice lesson's arrow moves as a table indexed by panel number, which
 * StationTutorial reads after advancing its counter.
 */
#include "customers/juice_tutorial.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(JuiceTutorial) {
  f.Inherit<StationTutorial>();
}

const ArrowSteps& JuiceTutorial::Steps() const {
  using A = ArrowAction;
  // Entry 6's offset, added to the remembered tray position, counts only when the customer's
  // figure cannot be shown.
  static const ArrowSteps steps{{
      {},
      {A::Seat},
      {A::Point},
      {A::Tray},
      {A::Point},
      {A::ToTray},
      {A::TrayOffset, {0.161f, 0.5f}},
      {A::Point},
      {A::None},
      {A::ToTray},
      {A::Point},
      {A::ToTray},
      {A::ToTray},
      {A::ToTray},  // the tray to drag onto the customer
      {A::Hide},
      {A::None},
      {A::None},
  }};
  return steps;
}

}  // namespace coalside
