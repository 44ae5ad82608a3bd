/*
 * Registers the rectangle's fields by name and works out its extent around the pivot.
 */
#include "platform/ui/ui_rect.hpp"

#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"

namespace engine {

ENGINE_REGISTER(UIRect) {
  f.Field("size", &UIRect::size, limits::kSize)
      .Field("pivot", &UIRect::pivot)
      .Field("anchor", &UIRect::anchor)
      .Field("stretch", &UIRect::stretch)
      .Kinds(kUIRect);
}

Rect UIRect::LocalRect() const {
  Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (!stretch) return r;
  Rect v = Screen::Visible();
  // A view from -50 to 1050 on a 1000 wide screen gives left -50 and right 50, adding 100 to the
  // width; clamping at 0 prevents shrinking.
  float left = std::min(0.f, v.x), bottom = std::min(0.f, v.y);
  float right = std::max(0.f, v.x + v.w - Screen::width);
  float top = std::max(0.f, v.y + v.h - Screen::height);
  return {r.x + left, r.y + bottom, r.w - left + right, r.h - bottom + top};
}

}  // namespace engine
