#include "platform/time/routine.hpp"

namespace engine {
namespace {

// A small allowance so that waits made of frame steps do not slip a frame on rounding.
constexpr double kEpsilon = 1e-7;

bool Ready(Routine::promise_type& p) {
  switch (p.wait) {
    case Routine::WaitKind::None:
      return true;
    case Routine::WaitKind::GameTime:
      return RoutineClock::frame > p.frame && RoutineClock::gameTime + kEpsilon >= p.wakeAt;
    case Routine::WaitKind::RealTime:
      return RoutineClock::frame > p.frame && RoutineClock::realTime + kEpsilon >= p.wakeAt;
    case Routine::WaitKind::NextFrame:
      return RoutineClock::frame > p.frame;
    case Routine::WaitKind::Until:
      return RoutineClock::frame > p.frame && p.until && p.until();
    case Routine::WaitKind::Child:
      return false;
  }
  return false;
}

}  // namespace

bool Routine::Step() {
  if (!handle_) return false;
  for (;;) {
    Handle h = handle_;
    while (h.promise().child) h = h.promise().child;
    auto& p = h.promise();
    if (h.done()) {
      if (p.error) {
        auto error = p.error;
        p.error = nullptr;
        // Unwind the whole chain: the routine that failed takes its awaiters with it.
        Reset();
        std::rethrow_exception(error);
      }
      if (h == handle_) return false;
      Handle parentHandle = p.parent;
      parentHandle.promise().child = {};
      parentHandle.promise().wait = WaitKind::None;
      continue;
    }
    if (!Ready(p)) return true;
    p.wait = WaitKind::None;
    p.until = nullptr;
    h.resume();
  }
}

}  // namespace engine
