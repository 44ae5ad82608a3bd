#include "platform/input/letterbox.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/input.hpp"

namespace engine {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight, Insets insets) {
  Letterbox b;
  if (drawableWidth <= 0 || drawableHeight <= 0) {
    b.w = b.h = 0;
    b.visible = b.safe = {0, 0, Screen::width, Screen::height};
    return b;
  }
  float scale = std::min(drawableWidth / Screen::width, drawableHeight / Screen::height);
  // The side that fills the drawable takes it exactly; the other is rounded to whole pixels.
  b.w = std::min(drawableWidth, static_cast<int>(std::lround(Screen::width * scale)));
  b.h = std::min(drawableHeight, static_cast<int>(std::lround(Screen::height * scale)));
  b.x = (drawableWidth - b.w) / 2;
  b.y = (drawableHeight - b.h) / 2;
  b.sx = b.w / Screen::width;
  b.sy = b.h / Screen::height;

  // The drawn part: the drawable, cut to the shapes the backdrops cover, never less than the
  // picture.
  b.viewW = std::clamp(static_cast<int>(std::lround(b.h * kWidest)), b.w, drawableWidth);
  b.viewH = std::clamp(static_cast<int>(std::lround(b.w / kTallest)), b.h, drawableHeight);
  b.viewX = (drawableWidth - b.viewW) / 2;
  b.viewY = (drawableHeight - b.viewH) / 2;

  // A drawable rectangle (top left, y down) to screen space.
  auto toScreen = [&b](float left, float top, float right, float bottom) {
    Vec2 lo = b.ToScreen({left, bottom});
    Vec2 hi = b.ToScreen({right, top});
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  };
  const float left = static_cast<float>(b.viewX), top = static_cast<float>(b.viewY);
  const float right = left + b.viewW, bottom = top + b.viewH;
  b.visible = toScreen(left, top, right, bottom);
  // Insets that meet in the middle leave a safe area of nothing at the centre.
  float safeLeft = std::max(left, insets.left);
  float safeRight = std::max(safeLeft, std::min(right, drawableWidth - insets.right));
  float safeTop = std::max(top, insets.top);
  float safeBottom = std::max(safeTop, std::min(bottom, drawableHeight - insets.bottom));
  b.safe = toScreen(safeLeft, safeTop, safeRight, safeBottom);
  return b;
}

Vec2 Letterbox::ToScreen(Vec2 drawable) const {
  if (empty()) return {};
  return {(drawable.x - x) / sx, Screen::height - (drawable.y - y) / sy};
}

int Letterbox::PixelSize(float logical) const {
  return std::max(1, static_cast<int>(std::lround(logical * std::min(sx, sy))));
}

}  // namespace engine
