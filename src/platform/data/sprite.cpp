/*
 * Makes a sprite covering a whole texture; without a texture its rect stays default and it tests
 * false.
 */
#include "platform/data/sprite.hpp"

namespace engine {

Sprite Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot) {
  Sprite s;
  if (texture) {
    s.name = texture->path;
    s.rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  }
  // Moved only after the name and size were read through it.
  s.texture = std::move(texture);
  s.pixelsPerUnit = pixelsPerUnit;
  s.pivot = pivot;
  return s;
}

}  // namespace engine
