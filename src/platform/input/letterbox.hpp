#pragma once
#include "platform/core/math.hpp"

namespace engine {

// Where the 960 x 640 picture sits in a drawable of any size: as large as fits, centred, on
// whole pixels, with black bars on the other sides. Converts between drawable pixels (origin top
// left, y down) and the game's screen space (origin bottom left, y up).
struct Letterbox {
  int x = 0, y = 0, w = 0, h = 0;  // the picture in drawable pixels
  float sx = 1, sy = 1;            // drawable pixels per logical pixel

  static Letterbox Fit(int drawableWidth, int drawableHeight);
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
