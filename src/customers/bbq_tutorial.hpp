#pragma once
#include "customers/station_tutorial.hpp"

namespace coalside {

// The grill tutorial: a chicken leg grilled, ketchup added, the tray handed over.
class BBQTutorial : public StationTutorial {
  ENGINE_COMPONENT(BBQTutorial)
 public:
  const ArrowSteps& Steps() const override;
};

}  // namespace coalside
