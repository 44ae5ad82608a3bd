#include "platform/input/input.hpp"

#include <mutex>

#include "platform/core/world.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {
namespace {

std::vector<Input::Event>& Pending() {
  static std::vector<Input::Event> pending;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("Input pending", [] { pending.clear(); });
  return pending;
}

// Applies input at the start of every frame, before any handler looks at it.
class InputService : public WorldService {
 public:
  InputService() { Input::Reset(); }
  void OnPhase(Phase phase, World&) override {
    if (phase == Phase::BeginFrame) Input::BeginFrame();
  }
  uint32_t Phases() const override { return PhaseBit(Phase::BeginFrame); }
};
[[maybe_unused]] const bool registered = (World::RegisterService<InputService>(-100), true);

}  // namespace

Vec2 Screen::AnchorShift(Vec2 anchor) {
  // Towards the nearer edge, in proportion: the middle stays where it is.
  auto along = [](float a, float low, float high) {
    return a < 0.5f ? (1 - 2 * a) * low : (2 * a - 1) * high;
  };
  return {along(anchor.x, safe_.x, safe_.x + safe_.w - width),
          along(anchor.y, safe_.y, safe_.y + safe_.h - height)};
}

void Input::Queue(Event e) {
  Pending().push_back(e);
}

void Input::Reset() {
  Pending().clear();
  down_ = up_ = held_ = backDown_ = backHeld_ = false;
  backPresses_ = 0;
  position_ = {};
}

void Input::BeginFrame() {
  down_ = up_ = backDown_ = false;
  auto& events = Pending();
  // A release queued after a press in the same frame still lets the press show this frame;
  // anything after that release waits for the next frame.
  size_t used = 0;
  for (; used < events.size(); ++used) {
    const Event& e = events[used];
    if (e.type == EventType::Down) {
      if (down_ || (up_ && !held_)) break;
      down_ = held_ = true;
      position_ = e.position;
    } else if (e.type == EventType::Up) {
      if (up_) break;
      up_ = true;
      held_ = false;
      position_ = e.position;
    } else if (e.type == EventType::Move) {
      position_ = e.position;
    } else if (e.type == EventType::BackDown) {
      backDown_ = backHeld_ = true;
      ++backPresses_;
    } else if (e.type == EventType::BackUp) {
      // A tap shorter than a frame is held for the frame of its press, as a pointer press is.
      if (backDown_) break;
      backHeld_ = false;
    }
  }
  events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace engine
