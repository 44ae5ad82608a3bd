#pragma once
#include <vector>

#include "platform/core/behaviour.hpp"

namespace coalside {

// The furniture of one half of the kitchen floor (crates, a prep table, a plant): shown while
// the level shows none of the sections that stand in that half, so no level leaves bare tiles.
// It has no collider and reads no pointer, so it never takes a press.
class UnusedHalfProps : public engine::Behaviour {
  ENGINE_COMPONENT(UnusedHalfProps)
 public:
  std::vector<engine::Ref<engine::GameObject>> arrayOfSections;
  engine::Ref<engine::GameObject> props;

  void Start() override;
  // Sections are shown as the level starts and when an upgrade is bought; checked each frame.
  void Update() override;
};

}  // namespace coalside
