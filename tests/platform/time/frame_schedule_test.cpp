#include "platform/time/frame_schedule.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct ScheduleCase {
  const char* what;
  std::vector<uint64_t> drawnAt;  // when each frame finished drawing, in ticks (period 10)
  std::vector<uint64_t> due;      // the deadline handed back for each
  uint64_t late;
};

TEST(FrameScheduleTest, DeadlinesKeepTheirSlots) {
  const ScheduleCase cases[] = {
      {"on time: whole periods from the first frame", {3, 12, 25, 31}, {13, 23, 33, 43}, 0},
      {"early frames wait for their own slot", {3, 4, 5}, {13, 23, 33}, 0},
      // The frame started at 13 ends at 37, past its slot: late, and the next is due at 43, not 47.
      {"one late frame costs one slot", {3, 37, 43, 53}, {13, 43, 53, 63}, 1},
      {"a long stall skips the missed slots", {3, 100, 103}, {13, 103, 113}, 1},
      {"late by less than a period is not late", {3, 22, 32}, {13, 23, 33}, 0},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.what);
    FrameSchedule s(10);
    for (size_t i = 0; i < c.drawnAt.size(); ++i) EXPECT_EQ(s.Next(c.drawnAt[i]), c.due[i]) << i;
    EXPECT_EQ(s.lateFrames(), c.late);
    EXPECT_EQ(s.frames(), c.drawnAt.size());
  }
}

TEST(FrameScheduleTest, RestartStartsFromTheNextFrame) {
  FrameSchedule s(10);
  s.Next(3);
  s.Restart();
  EXPECT_EQ(s.Next(1000), 1010u);
  EXPECT_EQ(s.lateFrames(), 0u);
}

}  // namespace
}  // namespace engine
