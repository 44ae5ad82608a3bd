#include "platform/fx/particle_service.hpp"

#include "platform/backend/backend.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/render_service.hpp"

namespace engine {

[[maybe_unused]] static const bool registered =
    (World::RegisterService<ParticleService>(ParticleService::kOrder), true);

void ParticleService::OnPhase(Phase phase, World& world) {
  if (phase != Phase::Late) return;
  RenderService& render = world.Get<RenderService>();
  float dt = Time::deltaTime();
  const bool draw = !Devices::Render().drawsNothing();
  // Simulation runs no game code, so the active list stays as it is during the pass.
  for (GameObject* o : world.ActiveWith(kParticleSystem)) {
    for (auto& c : o->components()) {
      if (!(c->kinds() & kParticleSystem) || !c->enabled()) continue;
      auto* ps = static_cast<ParticleSystem*>(c.get());
      ps->Simulate(dt);
      if (draw) ps->Draw(render);
    }
  }
}

}  // namespace engine
