#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/object.hpp"
#include "platform/tween/ease.hpp"

namespace engine {

// One running animation of a value of a scene object or component, made by Tweens. Configure it
// by chaining on the returned reference right away; the reference is good until the tween ends.
// Time is float seconds: a step spends its time on the delay first and the rest on the tween.
class Tween {
 public:
  // Writes the value for linear progress t (exactly 1 on the last step) and eased progress e.
  using Apply = std::function<void(float t, float e)>;
  // Reads the start values when the tween begins and returns the writer that uses them.
  using Begin = std::function<Apply()>;

  Tween(ObjectId target, ObjectId owner, float duration, Begin begin);

  // Seconds before it starts; only meaningful before it has begun.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Called once when it reaches its end; never when it is killed or its target is destroyed.
  Tween& OnComplete(std::function<void()> fn);
  // The same for a callback of another object than the target: held by its owner's handle, it
  // does nothing once the owner is gone.
  Tween& OnComplete(Object* owner, std::function<void()> fn);
  // Real time instead of game time, so that it runs while the game is paused.
  Tween& SetUpdateRealtime(bool on = true);

  float duration() const { return duration_; }
  Ease ease() const { return ease_; }
  bool realtime() const { return realtime_; }
  bool started() const { return static_cast<bool>(apply_); }
  // Completed, killed or lost its target.
  bool finished() const { return dead_; }
  ObjectId target() const { return target_; }

 private:
  friend class Tweens;
  enum class StepResult { Running, Completed, TargetGone };
  StepResult Step(float dt);

  ObjectId target_;
  ObjectId owner_;  // the object carrying a component target; the target itself for objects
  float duration_;
  double delayLeft_ = 0;
  double elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  bool realtime_ = false;
  bool dead_ = false;
  uint64_t bornFrame_ = 0;
  Begin begin_;
  Apply apply_;
  std::function<void()> onComplete_;
};

}  // namespace engine
