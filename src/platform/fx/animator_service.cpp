/*
 * Gathers the animators of all active objects into a list, then advances those that are still
 * enabled and active, all by the same frame delta.
 */
#include "platform/fx/animator_service.hpp"

#include "platform/fx/animator.hpp"
#include "platform/time/time.hpp"

namespace engine {

[[maybe_unused]] static const bool registered =
    (World::RegisterService<AnimatorService>(AnimatorService::kOrder), true);

void AnimatorService::OnPhase(Phase phase, World& world) {
  if (phase != Phase::Late) return;
  // The vector is a member, so clearing it keeps its capacity for the next frame.
  pass_.clear();
  for (GameObject* o : world.ActiveWith(kAnimator)) {
    for (auto& c : o->components())
      if (c->kinds() & kAnimator) pass_.emplace_back(static_cast<Animator*>(c.get()));
  }
  float dt = Time::deltaTime();
  for (const Ref<Animator>& ref : pass_) {
    Animator* a = ref.get();
    // An earlier animator may have hidden this one's object.
    if (!a || !a->enabled() || !a->gameObject()->activeInHierarchy()) continue;
    a->Advance(dt);
  }
}

}  // namespace engine
