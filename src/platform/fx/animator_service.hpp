#pragma once
#include <vector>

#include "platform/core/world.hpp"

namespace engine {

class Animator;

// Advances every enabled animator on an object active in the hierarchy, in hierarchy order,
// in the Late phase on game time (a time scale of 0 holds every pose).
class AnimatorService : public WorldService {
 public:
  static constexpr int kOrder = 100;
  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::Late); }

 private:
  // Taken before any animator runs: an animated "active" flag may wake behaviours that change
  // the hierarchy while the pass is under way.
  std::vector<Ref<Animator>> pass_;
};

}  // namespace engine
