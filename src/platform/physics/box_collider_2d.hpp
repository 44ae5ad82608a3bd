#pragma once
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider_2d.hpp"

namespace engine {

// A rectangle of `size` centred on `offset` in the object's local space.
class BoxCollider2D : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};

  void LocalOutline(std::vector<Vec2>& out) const override;
  // Covers the drawn sprite of the object's SpriteRenderer: its size, and an offset that puts
  // the box over the sprite whatever the pivot. Nothing changes without a sprite.
  void FitToSprite();

 protected:
  bool OutlineIsConvex() const override { return true; }
};

// A box added at run time starts out covering the object's sprite, if it has one. Boxes read
// from files or copied from templates keep their own size.
template <>
inline BoxCollider2D* GameObject::AddComponent<BoxCollider2D>() {
  auto box = std::make_unique<BoxCollider2D>();
  BoxCollider2D* raw = box.get();
  AttachComponent(std::move(box));
  raw->FitToSprite();
  return raw;
}

}  // namespace engine
