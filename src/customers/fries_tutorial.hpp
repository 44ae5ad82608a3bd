#pragma once
#include "customers/station_tutorial.hpp"

namespace coalside {

// The fries tutorial: the fries machine, the fryer, the seasoning, the tray handed over.
class FriesTutorial : public StationTutorial {
  ENGINE_COMPONENT(FriesTutorial)
 public:
  const ArrowSteps& Steps() const override;
};

}  // namespace coalside
