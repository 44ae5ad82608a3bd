#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/data/sprite.hpp"

namespace engine {

// Draws a sprite at its object's transform. Drawing order: the scene's sorting layer of
// `sortingLayerName`, then `sortingOrder`, then farther z first, then hierarchy order.
class SpriteRenderer : public Component {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  Sprite sprite;
  Color color = Color::White();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  // World box of the drawn sprite: its rotated, scaled rect, at the object's world z with zero
  // thickness. Without a sprite, a zero-sized box at the object's position.
  Bounds bounds() const;
  // The drawn rect's corners in world space: top-left, top-right, bottom-right, bottom-left
  // (as seen before rotation; flips do not move corners, they swap texture coordinates).
  void WorldCorners(Vec3 out[4]) const;
  // The rect in the object's local space (units), pivot at the origin.
  Rect LocalRect() const;
};

}  // namespace engine
