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
  // Where on the screen the object keeps its distance from (0..1 on each axis; 0, 1 is the
  // top left corner): on a screen of another shape than the picture it moves with that part of
  // the safe area. The middle, the default, stays put.
  Vec2 anchor{0.5f, 0.5f};
  // Grows by as much as the screen shows around the picture (a dimming cover, a backdrop).
  bool stretch = false;

  // The rectangle in the object's local pixels, the pivot at the origin.
  Rect LocalRect() const;
};

}  // namespace engine
