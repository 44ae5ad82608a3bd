/*
 * Supplies the fries lesson's arrow moves as a fixed table, from which StationTutorial applies the
 * entry matching the panel it has just opened.
 */
#include "customers/fries_tutorial.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(FriesTutorial) {
  f.Inherit<StationTutorial>();
}

const ArrowSteps& FriesTutorial::Steps() const {
  using A = ArrowAction;
  // Moving from panel 5 to 6 applies entry 6, ToTray.
  static const ArrowSteps steps{{
      {},
      {A::SeatThenTray},
      {A::Point},
      {A::Point},
      {A::Point},
      {A::Point},
      {A::ToTray},
      {A::Point},
      {A::ToTray},
      {A::ToTray},
      {A::ToTray},  // the tray to drag onto the customer
      {A::Hide},
      {A::None},
      {A::None},
      {A::None},
      {A::None},
      {A::None},
  }};
  return steps;
}

}  // namespace coalside
