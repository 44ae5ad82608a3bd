#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {

// Screen space is the game's logical viewport: 960 x 640 pixels, origin at the bottom left,
// y up, whatever the window size (the backends letterbox and convert). Play stays in that
// picture; a screen of another shape shows more around it.
struct Screen {
  static constexpr float width = 960;
  static constexpr float height = 640;

  // What the screen shows, in screen space: the picture and, on a screen wider than 3:2, more
  // on the left and right (narrower: above and below). `Safe` is that less the phone's notches
  // and rounded corners. Both are the picture until a backend says otherwise.
  static Rect Visible() { return visible_; }
  static Rect Safe() { return safe_; }
  static void SetShape(Rect visible, Rect safe) {
    visible_ = visible;
    safe_ = safe;
  }
  // How far a UI object anchored at `anchor` (0..1 of the screen; 0.5 is the middle) moves
  // from its place in the picture to stay at the same distance from the safe area's edges.
  static Vec2 AnchorShift(Vec2 anchor);

 private:
  static inline Rect visible_{0, 0, width, height};
  static inline Rect safe_{0, 0, width, height};
  ENGINE_RESET_STATIC(visible_);
  ENGINE_RESET_STATIC(safe_);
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
  static inline bool down_ = false;
  static inline bool up_ = false;
  static inline bool held_ = false;
  static inline bool backDown_ = false;
  static inline bool backHeld_ = false;
  static inline uint64_t backPresses_ = 0;
  static inline Vec2 position_{};
  ENGINE_RESET_STATIC(down_);
  ENGINE_RESET_STATIC(up_);
  ENGINE_RESET_STATIC(held_);
  ENGINE_RESET_STATIC(backDown_);
  ENGINE_RESET_STATIC(backHeld_);
  ENGINE_RESET_STATIC(backPresses_);
  ENGINE_RESET_STATIC(position_);
};

}  // namespace engine
