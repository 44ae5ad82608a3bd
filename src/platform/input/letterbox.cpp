#include "platform/input/letterbox.hpp"

#include "platform/input/input.hpp"

namespace engine {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
  Letterbox b;
  if (drawableWidth <= 0 || drawableHeight <= 0) {
    b.w = b.h = 0;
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
