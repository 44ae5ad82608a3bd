#pragma once
#include "customers/station_tutorial.hpp"

namespace coalside {

// The juice tutorial: fruit and ice into the glass, the glass juiced, a straw, the tray handed
// over.
class JuiceTutorial : public StationTutorial {
  ENGINE_COMPONENT(JuiceTutorial)
 public:
  const ArrowSteps& Steps() const override;
};

}  // namespace coalside
