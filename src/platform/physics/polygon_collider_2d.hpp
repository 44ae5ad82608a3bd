#pragma once
#include "platform/physics/collider_2d.hpp"

namespace engine {

// An outline of `points` in the object's local space (shifted by `offset`), in either winding.
// Presses test the outline itself; contacts use its convex hull.
class PolygonCollider2D : public Collider2D {
  ENGINE_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void LocalOutline(std::vector<Vec2>& out) const override;
};

}  // namespace engine
