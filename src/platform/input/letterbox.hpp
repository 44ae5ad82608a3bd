#pragma once
#include "platform/core/math.hpp"

namespace engine {

// Parts of a drawable that a phone's notch, rounded corners or gesture bar cover, in drawable
// pixels.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Where the 960 x 640 picture sits in a drawable of any size: as large as fits, centred, on
// whole pixels. Around it the drawable shows more of the scene (the backdrops are made for
// shapes from 4:3 to 2.25:1); past those shapes the rest is black. Converts between drawable
// pixels (origin top left, y down) and the game's screen space (origin bottom left, y up).
struct Letterbox {
  // The widest and the tallest shapes the backdrops reach.
  static constexpr float kWidest = 2.25f;
  static constexpr float kTallest = 4.f / 3.f;

  int x = 0, y = 0, w = 0, h = 0;                  // the picture in drawable pixels
  float sx = 1, sy = 1;                            // drawable pixels per logical pixel
  int viewX = 0, viewY = 0, viewW = 0, viewH = 0;  // what is drawn, in drawable pixels
  Rect visible;                                    // what is drawn, in screen space
  Rect safe;  // the part of it clear of the insets, in screen space

  static Letterbox Fit(int drawableWidth, int drawableHeight, Insets insets = {});
  bool empty() const { return w <= 0 || h <= 0; }
  // Logical pixels with origin top left (draw lists) to drawable pixels.
  Vec2 ToDrawable(Vec2 logicalTopLeft) const {
    return {x + logicalTopLeft.x * sx, y + logicalTopLeft.y * sy};
  }
  // Drawable pixels to the game's screen space (origin bottom left, y up).
  Vec2 ToScreen(Vec2 drawable) const;
  // Font pixel size for a logical size, at least 1.
  int PixelSize(float logical) const;
};

}  // namespace engine
