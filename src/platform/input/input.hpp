#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// Screen space is the game's logical viewport: 960 x 640 pixels, origin at the bottom left,
// y up, whatever the window size (the backends letterbox and convert).
struct Screen {
  static constexpr float width = 960;
  static constexpr float height = 640;
};

// The primary pointer (mouse button 0 or the first touch) and the Back key, as seen by one
// frame. Backends and scripted input queue events; the world applies them at the start of each
// frame, so a press and a release queued for the same frame both show.
class Input {
 public:
  static bool PointerDown() { return down_; }  // went down this frame
  static bool PointerUp() { return up_; }      // went up this frame
  static bool PointerHeld() { return held_; }
  static Vec2 PointerPosition() { return position_; }  // screen space
  static bool BackDown() { return backDown_; }         // pressed this frame
  static bool BackHeld() { return backHeld_; }
  // How many times the Back key has gone down since the reset: tells one press from the next
  // while it is held.
  static uint64_t BackPresses() { return backPresses_; }
  // Something above the game (an advert on screen) used this press: for the rest of the frame,
  // and until the key goes down again, it reads as neither pressed nor held.
  static void ConsumeBack() { backDown_ = backHeld_ = false; }

  enum class EventType { Down, Move, Up, BackDown, BackUp };
  struct Event {
    EventType type;
    Vec2 position;
  };
  static void Queue(Event e);
  // Applies the queued events as this frame's state. Called once per frame by the world.
  static void BeginFrame();
  static void Reset();

 private:
  static inline bool down_ = false, up_ = false, held_ = false;
  static inline bool backDown_ = false, backHeld_ = false;
  static inline uint64_t backPresses_ = 0;
  static inline Vec2 position_{};
};

}  // namespace engine
