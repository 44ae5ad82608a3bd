#include "platform/time/frame_schedule.hpp"

namespace engine {

uint64_t FrameSchedule::Next(uint64_t now) {
  ++frames_;
  if (deadline_ == 0) {
    deadline_ = now + period_;
    return deadline_;
  }
  // The frame was due at the last deadline; one that finished a whole period after it has
  // missed its slot. Its successor goes to the next slot still ahead.
  if (now >= deadline_ + period_) {
    ++late_;
    deadline_ += (now - deadline_) / period_ * period_;
  }
  deadline_ += period_;
  return deadline_;
}

}  // namespace engine
