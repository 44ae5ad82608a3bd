#pragma once
#include <SDL.h>

#include <optional>

#include "platform/core/math.hpp"
#include "platform/input/letterbox.hpp"

namespace engine {

// Turns SDL mouse, finger and key events into the game's input queue: one pointer (the left
// mouse button, or the first finger down while it stays down) in screen space, and the Back
// key (Escape, or a phone's Back button). Mouse events that SDL makes up from touches are
// ignored, as are trackpad fingers, so one gesture never counts twice. Moves are merged: only
// the latest position before the next press, release or end of the batch is queued.
class SdlInputTranslator {
 public:
  // The window in screen points (what mouse events use) and its drawable in pixels.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // True when the event was input for the game (and queued as such).
  bool Handle(const SDL_Event& event);
  // Queues the merged move, if any. Call after each batch of events.
  void Flush();
  // Window points to screen space.
  Vec2 FromWindow(float x, float y) const;
  // Normalised touch coordinates (0..1 across the window) to screen space.
  Vec2 FromTouch(float x, float y) const;
  bool pointerDown() const { return mouseDown_ || fingerDown_; }
  const Letterbox& letterbox() const { return box_; }

 private:
  void Press(Vec2 p);
  void Move(Vec2 p);
  void Release(Vec2 p);

  int windowW_ = 960, windowH_ = 640;
  Letterbox box_ = Letterbox::Fit(960, 640);
  float pixelsPerPointX_ = 1, pixelsPerPointY_ = 1;
  int drawableW_ = 960, drawableH_ = 640;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_TouchID touch_ = 0;
  SDL_FingerID finger_ = 0;
  bool backHeld_ = false;
  std::optional<Vec2> move_;
};

}  // namespace engine
