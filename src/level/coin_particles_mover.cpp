#include "level/coin_particles_mover.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(CoinParticlesMover) {
  f.Field("Target", &CoinParticlesMover::Target);
}

void CoinParticlesMover::Start() {
  p = Require<engine::ParticleSystem>(gameObject());
  // Without either there is nothing to steer: said once, and no more frames are spent on it.
  if (!p || !RequireRef(Target, "a Target")) SetEnabled(false);
}

void CoinParticlesMover::Update() {
  if (!p || !Target) return;
  p->GetParticles(particles);
  if (particles.empty()) return;
  const engine::Vec3 target = Target->position();
  for (auto& particle : particles) {
    float age = particle.startLifetime - particle.remainingLifetime;
    float d = engine::Vec3::Distance(particle.position, target);
    engine::Vec3 direction = (target - particle.position).Normalized();
    particle.velocity = direction * (age * d * 10.0f);
  }
  p->SetParticles(particles);
}

}  // namespace coalside
