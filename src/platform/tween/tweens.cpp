/*
 * Runs a world's tweens. Each start function checks its target, wraps the reading of start values
 * and the writing of new ones in nested closures, and passes them to Start, which appends a Tween
 * to the world's list. OnPhase steps that list in the tween phase. Kills and destroyed targets
 * only set dead_; the sweep at the end of OnPhase frees the tweens, so neither the loop's indices
 * nor its references break midway.
 */
#include "platform/tween/tweens.hpp"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = (World::RegisterService<Tweens>(0), true);

// The last step lands on the exact end value rather than a rounding short of it.
float Mix(float from, float to, float t, float e) {
  // Tests t rather than e because an overshooting ease passes 1 early: from 0 to 10, e = 1.1 gives
  // 11 and must not snap to the end.
  return t >= 1 ? to : from + (to - from) * e;
}
Vec3 Mix(Vec3 from, Vec3 to, float t, float e) {
  return t >= 1 ? to : Vec3::Lerp(from, to, e);
}

GameObject& Need(const Ref<GameObject>& target) {
  GameObject* o = target.get();
  if (!o) throw NullReference("tween of a missing object");
  return *o;
}

// One axis of a position: 0 x, 1 y, 2 z.
float& Axis(Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Tween::Begin MoveAxis(Ref<GameObject> target, int axis, float to, bool local) {
  return [target, axis, to, local]() -> Tween::Apply {
    Vec3 p = local ? target->localPosition() : target->position();
    float from = Axis(p, axis);
    return [target, axis, to, local, from](float t, float e) {
      // Re-reads the position at each step and replaces one axis, so a MoveX and a MoveY on the
      // same object can run together.
      Vec3 q = local ? target->localPosition() : target->position();
      Axis(q, axis) = Mix(from, to, t, e);
      if (local)
        target->SetLocalPosition(q);
      else
        target->SetPosition(q);
    };
  };
}

void Report(const char* where, const std::exception_ptr& error) {
  // Rethrowing is the way to get at the type inside an exception_ptr, and so at what().
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string(where) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string(where) + ": unknown exception");
  }
}

}  // namespace

Tweens& Tweens::Current() {
  return World::Current().Get<Tweens>();
}

Tween& Tweens::Start(const Object* target, const Object* owner, float duration,
                     Tween::Begin begin) {
  Tweens& self = Current();
  auto tween = std::make_unique<Tween>(target->id(), owner->id(), duration, std::move(begin));
  // OnPhase skips the tween until the frame number has passed this one, so settings chained on the
  // returned reference are in place before the first step.
  tween->bornFrame_ = Time::frameCount();
  self.tweens_.push_back(std::move(tween));
  return *self.tweens_.back();
}

Tween& Tweens::Move(Ref<GameObject> target, Vec3 to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, [target, to]() -> Tween::Apply {
    Vec3 from = target->position();
    return [target, from, to](float t, float e) { target->SetPosition(Mix(from, to, t, e)); };
  });
}

Tween& Tweens::LocalMove(Ref<GameObject> target, Vec3 to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, [target, to]() -> Tween::Apply {
    Vec3 from = target->localPosition();
    return [target, from, to](float t, float e) { target->SetLocalPosition(Mix(from, to, t, e)); };
  });
}

Tween& Tweens::MoveX(Ref<GameObject> target, float to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, MoveAxis(target, 0, to, false));
}
Tween& Tweens::MoveY(Ref<GameObject> target, float to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, MoveAxis(target, 1, to, false));
}
Tween& Tweens::MoveZ(Ref<GameObject> target, float to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, MoveAxis(target, 2, to, false));
}
Tween& Tweens::LocalMoveX(Ref<GameObject> target, float to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, MoveAxis(target, 0, to, true));
}
Tween& Tweens::LocalMoveY(Ref<GameObject> target, float to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, MoveAxis(target, 1, to, true));
}

Tween& Tweens::Rotate(Ref<GameObject> target, Vec3 toEuler, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, [target, toEuler]() -> Tween::Apply {
    Vec3 from = target->eulerAngles();
    // From 350 to 10 degrees the delta is -340, which wraps to 20, so the steps run from 350
    // towards 370 and the last one writes 10.
    Vec3 delta = toEuler - from;
    Vec3 end = from + Vec3{WrapDegrees(delta.x), WrapDegrees(delta.y), WrapDegrees(delta.z)};
    return [target, from, end, toEuler](float t, float e) {
      target->SetEulerAngles(t >= 1 ? toEuler : Vec3::Lerp(from, end, e));
    };
  });
}

Tween& Tweens::Scale(Ref<GameObject> target, Vec3 to, float duration) {
  GameObject& o = Need(target);
  return Start(&o, &o, duration, [target, to]() -> Tween::Apply {
    Vec3 from = target->localScale();
    return [target, from, to](float t, float e) { target->SetLocalScale(Mix(from, to, t, e)); };
  });
}

Tween& Tweens::Scale(Ref<GameObject> target, float to, float duration) {
  return Scale(std::move(target), Vec3{to, to, to}, duration);
}

Tween& Tweens::Jump(Ref<GameObject> target, Vec3 to, float height, int count, float duration) {
  GameObject& o = Need(target);
  // A negative count becomes zero hops, which makes this a plain move.
  int hops = std::max(0, count);
  return Start(&o, &o, duration, [target, to, height, hops]() -> Tween::Apply {
    Vec3 from = target->position();
    return [target, from, to, height, hops](float t, float e) {
      Vec3 p = Mix(from, to, t, e);
      if (t < 1 && hops > 0) {
        // Each hop is a parabola over an equal share of the linear time.
        float phase = t * static_cast<float>(hops);
        // With 2 hops, t = 0.25 gives phase 0.5 and f = 0.5, so 4f(1 - f) is 1 and y rises by the
        // full height; at t = 0.5, f is 0 and y is back on the baseline.
        float f = phase - std::floor(phase);
        p.y += height * 4.f * f * (1.f - f);
      }
      target->SetPosition(p);
    };
  });
}

// Matches the owner as well as the target, so an object's id also ends the tweens of its
// components. Tweens already dead are not counted again. It must not erase: a completion call may
// reach it while OnPhase is walking the list.
int Tweens::KillMatching(ObjectId id) {
  int killed = 0;
  for (auto& t : tweens_) {
    if (t->dead_ || (t->target_ != id && t->owner_ != id)) continue;
    t->dead_ = true;
    ++killed;
  }
  return killed;
}

int Tweens::Kill(const Object* target) {
  if (!target || !World::HasCurrent()) return 0;
  return Current().KillMatching(target->id());
}

size_t Tweens::Count() {
  if (!World::HasCurrent()) return 0;
  auto& list = Current().tweens_;
  return static_cast<size_t>(
      std::count_if(list.begin(), list.end(), [](const auto& t) { return !t->dead_; }));
}

void Tweens::OnPhase(Phase phase, World& world) {
  if (phase != Phase::Tweens) return;
  uint64_t frame = world.frame();
  // Tweens made by completion calls join the end and wait for the next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Refers to the heap object, not the vector slot, so it stays good when a completion call
    // starts a tween and push_back reallocates the list.
    Tween& t = *tweens_[i];
    if (t.dead_ || t.bornFrame_ >= frame) continue;
    float dt = t.realtime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    Tween::StepResult result = Tween::StepResult::Running;
    try {
      result = t.Step(dt);
    } catch (...) {
      // A target that throws from its setter loses the tween, not the frame.
      Report("Tween", std::current_exception());
      t.dead_ = true;
      continue;
    }
    if (result == Tween::StepResult::Running) continue;
    // Set before the completion call, so a Kill or Count made inside it no longer sees this tween.
    t.dead_ = true;
    if (result != Tween::StepResult::Completed || !t.onComplete_) continue;
    auto call = std::move(t.onComplete_);
    try {
      call();
    } catch (...) {
      Report("Tween.OnComplete", std::current_exception());
    }
  }
  // Ended tweens are freed here, and references the start functions gave out for them stop being
  // valid.
  std::erase_if(tweens_, [](const auto& t) { return t->dead_; });
}

void Tweens::OnObjectDestroyed(GameObject* object) {
  if (!tweens_.empty()) KillMatching(object->id());
}

void Tweens::OnComponentDestroyed(Component* component) {
  if (!tweens_.empty()) KillMatching(component->id());
}

}  // namespace engine
