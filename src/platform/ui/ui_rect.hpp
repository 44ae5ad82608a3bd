#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// The rectangle of a UI object in reference pixels. The object's local position is where the
// pivot sits, in pixels from its parent's position (a canvas is centred at 0, 0; y up).
class UIRect : public Component {
  ENGINE_COMPONENT(UIRect)
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // The rectangle in the object's local pixels, the pivot at the origin.
  Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

}  // namespace engine
