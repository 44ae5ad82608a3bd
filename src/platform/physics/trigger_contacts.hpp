#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/collider_2d.hpp"

namespace engine {

// Trigger-enter contacts, found once a frame in the Triggers phase. A pair of active, enabled
// colliders on two different objects, at least one of them a trigger, is in contact while
// their shapes overlap (touching counts). When a contact starts, both objects' behaviours get
// OnTriggerEnter2D with the other collider, the object earlier in hierarchy order first; a
// pair is told again only after it has separated, or after one of its colliders was disabled,
// hidden or destroyed in between.
class TriggerContacts : public WorldService {
 public:
  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::Triggers); }
  void OnComponentDestroyed(Component* component) override;

  // Ends every contact of this collider, so that a later overlap starts a new one.
  void Forget(const Collider2D& collider);
  bool InContact(const Collider2D& a, const Collider2D& b) const;
  size_t contactCount() const { return contacts_.size(); }

 private:
  struct Key {
    uint64_t lo, hi;
    auto operator<=>(const Key&) const = default;
  };
  // One collider as seen this frame: its world hull (kept by the collider) and box, its place
  // in hierarchy order.
  struct Entry {
    Collider2D* collider;
    GameObject* object;
    size_t order;
    bool trigger;
    Collider2D::Box box;
    std::span<const Vec2> hull;
  };
  struct Enter {
    size_t first, second;  // entries, first earlier in hierarchy order
  };
  static uint64_t Pack(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }
  static Key MakeKey(ObjectId a, ObjectId b);
  void Collect(World& world);
  void Deliver(World& world);

  // Sorted: a frame has few contacts, and a sorted list costs no allocation per contact.
  std::vector<Key> contacts_;
  // Reused from frame to frame.
  std::vector<Key> current_;
  std::vector<Entry> entries_;
  std::vector<size_t> byMinX_;
  std::vector<Enter> enters_;
};

}  // namespace engine
