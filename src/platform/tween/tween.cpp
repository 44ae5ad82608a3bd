/*
 * Keeps one tween's clock and turns it into values. Each Step spends its time on the delay, lets
 * begin_ capture the start values once, then writes eased progress through apply_. Step only
 * reports how it ended; Tweens::OnPhase marks the tween dead and runs onComplete_.
 */
#include "platform/tween/tween.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/ref.hpp"

namespace engine {
namespace {
// Frame deltas summed in float miss round durations by a hair; this much counts as arrived.
constexpr double kEpsilon = 1e-6;
}  // namespace

Tween::Tween(ObjectId target, ObjectId owner, float duration, Begin begin)
    : target_(target),
      owner_(owner),
      duration_(std::max(0.f, duration)),
      begin_(std::move(begin)) {}

Tween& Tween::SetDelay(float seconds) {
  if (!started()) delayLeft_ = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(Object* owner, std::function<void()> fn) {
  return OnComplete(std::function<void()>(WhileAlive(owner, std::move(fn))));
}

Tween& Tween::SetUpdateRealtime(bool on) {
  realtime_ = on;
  return *this;
}

Tween::StepResult Tween::Step(float dt) {
  if (!ObjectTable::Get(target_)) return StepResult::TargetGone;
  double left = std::max(0.f, dt);
  // With 0.1 s of delay left and a dt of 0.25, the delay takes 0.1 and the tween itself advances
  // by the other 0.15 in the same step.
  if (delayLeft_ > 0) {
    double used = std::min(left, delayLeft_);
    delayLeft_ -= used;
    left -= used;
    if (delayLeft_ > kEpsilon) return StepResult::Running;
    delayLeft_ = 0;
  }
  if (!apply_) apply_ = begin_();
  elapsed_ += left;
  // A zero duration counts as done before the division below could divide by zero.
  bool done = duration_ <= 0 || elapsed_ + kEpsilon >= duration_;
  float t = done ? 1.f : static_cast<float>(elapsed_ / duration_);
  apply_(t, done ? 1.f : Eased(ease_, t));
  return done ? StepResult::Completed : StepResult::Running;
}

}  // namespace engine
