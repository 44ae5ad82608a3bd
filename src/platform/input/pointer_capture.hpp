#pragma once
#include "platform/input/input.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {

// Who owns the current gesture. The UI decides at the start of the frame, as the input of the
// frame is applied and before any handler runs: when the press lands on a shown control that
// catches the pointer, the gesture is the UI's until the frame after its release, and nothing
// in the world below sees it, whether it polls the pointer or waits for press callbacks.
struct PointerCapture {
  static inline bool uiOwnsPress = false;
  ENGINE_RESET_STATIC(uiOwnsPress);
};

// The pointer as the world under the UI sees it: a gesture the UI owns is neither a press, a
// hold nor a release here. Objects that poll the pointer read it through this.
struct WorldPointer {
  static bool Down() { return Input::PointerDown() && !PointerCapture::uiOwnsPress; }
  static bool Up() { return Input::PointerUp() && !PointerCapture::uiOwnsPress; }
  static bool Held() { return Input::PointerHeld() && !PointerCapture::uiOwnsPress; }
};

}  // namespace engine
