// The frame-by-frame view of the queued pointer events.
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Frame {
  bool down, up, held;
  float x;  // the pointer's position this frame (y is always 0)
};

struct QueueCase {
  const char* name;
  std::vector<std::vector<Input::Event>> queued;  // what arrives before each frame
  std::vector<Frame> frames;
};

Input::Event Down(float x) {
  return {Input::EventType::Down, {x, 0}};
}
Input::Event Up(float x) {
  return {Input::EventType::Up, {x, 0}};
}
Input::Event Move(float x) {
  return {Input::EventType::Move, {x, 0}};
}

// Every press and every release shows in a frame of its own kind, in order, at its own place:
// a press and its release may share a frame, but a release and the next press never do.
TEST(InputQueueTest, EachPressAndReleaseShowsInOrderAtItsPlace) {
  const QueueCase cases[] = {
      {"a tap within one frame",
       {{Down(1), Up(2)}, {}},
       {{true, true, false, 2}, {false, false, false, 2}}},
      {"a held drag",
       {{Down(1)}, {Move(2), Move(3)}, {Up(4)}},
       {{true, false, true, 1}, {false, false, true, 3}, {false, true, false, 4}}},
      {"a quick second tap: its press waits for the next frame",
       {{Down(1)}, {Up(2), Down(5)}, {}},
       {{true, false, true, 1}, {false, true, false, 2}, {true, false, true, 5}}},
      {"the moves of the second press wait with it",
       {{Down(1)}, {Up(2), Down(5), Move(6)}, {}, {Up(7)}},
       {{true, false, true, 1},
        {false, true, false, 2},
        {true, false, true, 6},
        {false, true, false, 7}}},
      {"two whole taps in one frame: one a frame",
       {{Down(1), Up(2), Down(5), Up(6)}, {}, {}},
       {{true, true, false, 2}, {true, true, false, 6}, {false, false, false, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      if (f < c.queued.size())
        for (const Input::Event& e : c.queued[f]) Input::Queue(e);
      Input::BeginFrame();
      const Frame& want = c.frames[f];
      EXPECT_EQ(Input::PointerDown(), want.down);
      EXPECT_EQ(Input::PointerUp(), want.up);
      EXPECT_EQ(Input::PointerHeld(), want.held);
      EXPECT_EQ(Input::PointerPosition().x, want.x);
    }
  }
  Input::Reset();
}

}  // namespace
