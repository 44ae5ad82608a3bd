#pragma once
#include "platform/core/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

// The selection screen's count of stars: the best stars of every level on the screen, summed
// when the screen opens, out of three a level.
class TotalStarsText : public engine::Behaviour {
  ENGINE_COMPONENT(TotalStarsText)
 public:
  engine::Ref<engine::Text> starsText;

  void Start() override;
  // Best stars over the level buttons of the scene, and how many there could be.
  static int Total(int* outOf = nullptr);
};

}  // namespace coalside
