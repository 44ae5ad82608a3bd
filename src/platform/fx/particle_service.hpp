#pragma once
#include "platform/core/world.hpp"

namespace engine {

// Steps every enabled particle system on an object active in the hierarchy by the frame's
// game delta and hands its particles to the render service as world quads, in the Late phase
// after the animators (so an animated emitter draws where it was moved to).
class ParticleService : public WorldService {
 public:
  static constexpr int kOrder = 110;
  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::Late); }
};

}  // namespace engine
