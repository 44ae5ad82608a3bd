/*
 * Registers the polygon's points beside the shared collider fields and supplies them, shifted by
 * the offset, as the local outline.
 */
#include "platform/physics/polygon_collider_2d.hpp"

#include "platform/data/reflect.hpp"

namespace engine {

ENGINE_REGISTER(PolygonCollider2D) {
  ReflectCollider2D(f);
  f.Field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::LocalOutline(std::vector<Vec2>& out) const {
  out.clear();
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(p + offset);
}

}  // namespace engine
