#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

template <class C>
class TypeBuilder;

// A 2-D shape on an object, in the object's local space and moved, turned and scaled with it.
// Colliders catch presses (press_callbacks.hpp) and report trigger contacts
// (trigger_contacts.hpp). Points on an edge are inside. A collider that is disabled, or whose
// object is hidden, takes part in neither.
class Collider2D : public Component {
 public:
  bool isTrigger = false;
  // Shifts the shape in the object's local space.
  Vec2 offset{0, 0};

  // World box of the shape, at the object's world z with zero thickness.
  Bounds bounds() const;
  bool OverlapPoint(Vec2 world) const;
  // True shape overlap with another collider, touching included (a concave polygon counts as
  // its convex hull here).
  bool Overlaps(const Collider2D& other) const;

  // The outline in the object's local space, offset included.
  virtual void LocalOutline(std::vector<Vec2>& out) const = 0;
  void WorldOutline(std::vector<Vec2>& out) const;
  // The convex outline in world space that contacts are tested with.
  void WorldHull(std::vector<Vec2>& out) const;
  // The same hull, kept from the last call while the object's world matrix and the local
  // outline are bit for bit the same: contacts ask for every hull every frame, and most
  // colliders do not move.
  const std::vector<Vec2>& KeptWorldHull() const;
  // The kept hull's box in the world, made with it.
  struct Box {
    float minX, maxX, minY, maxY;
  };
  const Box& KeptWorldBox() const { return hullBox_; }

  bool isActiveAndEnabled() const;
  // Turning a collider off ends its contacts at once.
  void SetEnabled(bool on) override;

 protected:
  Collider2D() = default;
  // True when every local outline is convex, so that the hull is the outline itself.
  virtual bool OutlineIsConvex() const { return false; }

 private:
  // What KeptWorldHull was made from, and what it made.
  mutable bool hullKept_ = false;
  mutable Affine2D hullMatrix_;
  mutable std::vector<Vec2> hullLocal_, hull_;
  mutable Box hullBox_{};
};

// The fields every collider shows and reads from files; called from each shape's registration.
template <class C>
void ReflectCollider2D(TypeBuilder<C>& f) {
  f.template Field<bool>("isTrigger", &C::isTrigger)
      .template Field<Vec2>("offset", &C::offset)
      .Kinds(kCollider);
}

}  // namespace engine
