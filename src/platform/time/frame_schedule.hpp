#pragma once
#include <cstdint>

namespace engine {

// The times at which frames are due, on a clock of ticks. Deadlines follow each other by whole
// periods from the first one, so the rate does not drift, and a late frame keeps the schedule:
// the next frame is due at the next slot still ahead, instead of a period after the late one
// (which would push every later frame off its slot, so that one stall makes many late frames).
class FrameSchedule {
 public:
  explicit FrameSchedule(uint64_t period = 1) : period_(period ? period : 1) {}

  // The deadline of the frame that was just drawn at `now`; counts it late when its own slot
  // had already passed.
  uint64_t Next(uint64_t now);
  // The next frame starts a fresh schedule (after a pause, a hidden window, vsync pacing).
  void Restart() { deadline_ = 0; }

  uint64_t period() const { return period_; }
  uint64_t frames() const { return frames_; }
  uint64_t lateFrames() const { return late_; }

 private:
  uint64_t period_;
  uint64_t deadline_ = 0;
  uint64_t frames_ = 0;
  uint64_t late_ = 0;
};

}  // namespace engine
