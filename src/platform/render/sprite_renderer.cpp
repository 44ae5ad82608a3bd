/*
 * Describes a sprite's place in the world: its pixel size and pivot give a local rectangle, the
 * object's matrix moves the corners, and the bounds enclose them.
 */
#include "platform/render/sprite_renderer.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/data/reflect.hpp"

namespace engine {

ENGINE_REGISTER(SpriteRenderer) {
  f.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .LayerField("sortingLayerName", &SpriteRenderer::sortingLayerName)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Kinds(kSpriteRenderer);
}

Rect SpriteRenderer::LocalRect() const {
  if (!sprite) return {};
  // A missing or negative scale counts as one pixel per unit, which keeps the division valid.
  float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1.f;
  float w = sprite.rect.w / ppu, h = sprite.rect.h / ppu;
  // A 100 by 50 sprite at 100 pixels per unit with pivot (0.5, 0) spans x -0.5 to 0.5 and y 0 to
  // 0.5.
  return {-sprite.pivot.x * w, -sprite.pivot.y * h, w, h};
}

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
  Rect r = LocalRect();
  Affine2D m = gameObject() ? gameObject()->LocalToWorld() : Affine2D{};
  // Top-left first, then clockwise, with y up.
  out[0] = m.Apply({r.x, r.y + r.h, 0});
  out[1] = m.Apply({r.x + r.w, r.y + r.h, 0});
  out[2] = m.Apply({r.x + r.w, r.y, 0});
  out[3] = m.Apply({r.x, r.y, 0});
}

Bounds SpriteRenderer::bounds() const {
  Vec3 c[4];
  WorldCorners(c);
  Vec3 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y), lo.z};
    hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y), hi.z};
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
