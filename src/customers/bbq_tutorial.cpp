/*
 * Supplies the grill tutorial's arrow moves as one fixed table, which StationTutorial reads
 * through the Steps override.
 */
#include "customers/bbq_tutorial.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(BBQTutorial) {
  f.Inherit<StationTutorial>();
}

const ArrowSteps& BBQTutorial::Steps() const {
  using A = ArrowAction;
  // Entries count by position from 0, so the order bubble's offset is entry 2 and an inserted
  // entry shifts those after it. Being static, the table outlives the returned reference.
  static const ArrowSteps steps{{
      {},
      {A::Seat},
      {A::OwnOffset, {0.468f, 1.1f}},  // the order bubble
      {A::Point},
      {A::Point},
      {A::Tray},
      {A::Point},
      {A::ToTray},
      {A::None},
      {A::Point},
      {A::None},
      {A::ToTray},
      {A::Point},
      {A::ToTray},
      {A::None},
      {A::ToTray},  // the tray to drag onto the customer
      {A::Hide},
  }};
  return steps;
}

}  // namespace coalside
