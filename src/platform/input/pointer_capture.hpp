#pragma once

namespace engine {

// Set by the UI when the press of the current gesture landed on a control that catches the
// pointer; the world's press callbacks then leave that gesture alone.
struct PointerCapture {
  static inline bool uiOwnsPress = false;
};

}  // namespace engine
