#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include "platform/sys/process_state.hpp"
#include "platform/time/coroutine.hpp"

namespace engine {

// A timed routine: a coroutine that suspends on game-time waits, real-time waits, the next frame,
// a condition, or another routine. It belongs to the behaviour that started it, which resumes it
// once per frame after the every-frame handlers.
class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, NextFrame, Until, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    uint64_t frame = 0;
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine as far as it can go this frame. Returns false once it has finished.
  // An exception thrown inside it is rethrown here and the routine counts as finished.
  bool Step();

  // Awaiting another routine runs it in place; the awaiting routine goes on when it ends.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle awaiting) noexcept {
    handle_.promise().parent = awaiting;
    awaiting.promise().child = handle_;
    awaiting.promise().wait = WaitKind::Child;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The clock routines wait on; the world sets it every frame.
struct RoutineClock {
  static inline double gameTime = 0;
  static inline double realTime = 0;
  static inline uint64_t frame = 0;
  ENGINE_RESET_STATIC(gameTime);
  ENGINE_RESET_STATIC(realTime);
  ENGINE_RESET_STATIC(frame);
};

struct WaitAwaiter {
  Routine::WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = RoutineClock::frame;
    p.wakeAt =
        (kind == Routine::WaitKind::RealTime ? RoutineClock::realTime : RoutineClock::gameTime) +
        seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes on the first later frame at which this much game time has passed.
inline WaitAwaiter Wait(double seconds) {
  return {Routine::WaitKind::GameTime, seconds};
}
// The same in real time, unaffected by the time scale.
inline WaitAwaiter WaitRealtime(double seconds) {
  return {Routine::WaitKind::RealTime, seconds};
}
inline WaitAwaiter NextFrame() {
  return {Routine::WaitKind::NextFrame, 0};
}

struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Until;
    h.promise().frame = RoutineClock::frame;
    h.promise().until = std::move(condition);
  }
  void await_resume() const noexcept {}
};
// Checked once a frame. GCC 12 destroys a capturing lambda written inside the co_await
// expression twice (its captures are released one time too many): name the lambda first.
inline UntilAwaiter WaitUntil(std::function<bool()> condition) {
  return {std::move(condition)};
}

}  // namespace engine
