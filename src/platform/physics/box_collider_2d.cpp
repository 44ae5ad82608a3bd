/*
 * Derives a box's four corners from its size and offset, and can set both from the object's
 * sprite.
 */
#include "platform/physics/box_collider_2d.hpp"

#include <cmath>

#include "platform/data/reflect.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace engine {

ENGINE_REGISTER(BoxCollider2D) {
  ReflectCollider2D(f);
  f.Field("size", &BoxCollider2D::size, limits::kSize);
}

void BoxCollider2D::LocalOutline(std::vector<Vec2>& out) const {
  // A negative size gives the same corners in the same order as a positive one.
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  out.assign({{offset.x - hx, offset.y - hy},
              {offset.x + hx, offset.y - hy},
              {offset.x + hx, offset.y + hy},
              {offset.x - hx, offset.y + hy}});
}

void BoxCollider2D::FitToSprite() {
  auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite) return;
  Rect r = renderer->LocalRect();
  size = {r.w, r.h};
  // The rectangle starts at a corner but offset is the centre: x -1 and width 4 give 1.
  offset = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace engine
