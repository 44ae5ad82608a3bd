#pragma once
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/fx/particle_system.hpp"

namespace coalside {

// Steers every live particle of its coin particle system towards a target, faster the older
// and the farther away it is.
class CoinParticlesMover : public engine::Behaviour {
  ENGINE_COMPONENT(CoinParticlesMover)
 public:
  engine::Ref<engine::GameObject> Target;
  std::vector<engine::Particle> particles;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::ParticleSystem> p;
};

}  // namespace coalside
