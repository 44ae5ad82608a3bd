#pragma once
#include <cstdint>

#include "platform/core/world.hpp"
#include "platform/physics/collider_2d.hpp"

namespace engine {

// Press, drag and release over colliders, in the Pointer phase after the UI has looked at the
// pointer. A press that the UI did not take goes to the front-most collider under the pointer
// (see FrontMostAt): its object's behaviours get OnMouseDown. A collider answers a press inside
// its shape or inside its touch box (TouchBox), so a small thing is still easy to hit. While the
// pointer is held, the same object gets OnMouseDrag every frame after the press frame, and
// OnMouseUp on release, wherever the pointer is by then. If the object is destroyed or hidden
// meanwhile, the gesture ends without further calls. Every release clears
// PointerCapture::uiOwnsPress.
class PressCallbacks : public WorldService {
 public:
  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::Pointer); }

  // The object that holds the current press, or null.
  GameObject* pressed() const { return pressed_.get(); }

  // The smallest side of a touch box in world units; 0 tests the shapes alone. Not reset: the
  // game sets it once, at start-up, for a fingertip.
  static inline float minTouchSide = 0;
  // The box a press on a shape with this world box is tested against: the box itself, grown
  // about its middle on each side shorter than minTouchSide.
  static Bounds TouchBox(const Bounds& shape);

  // The active, enabled collider containing the world point (in its shape or its touch box)
  // that is drawn in front: higher
  // sorting layer of its object's SpriteRenderer (objects without one count as the "Default"
  // layer, order 0), then higher sortingOrder, then smaller world z (nearer the camera), then
  // later in hierarchy order. Null when no collider contains the point.
  static Collider2D* FrontMostAt(World& world, Vec2 worldPoint);

 private:
  Ref<GameObject> pressed_;
  uint64_t pressFrame_ = 0;
};

}  // namespace engine
