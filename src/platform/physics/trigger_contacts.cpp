/*
 * Finds which collider pairs touch in this frame and reports the pairs that were not touching
 * before. Collect takes a snapshot of the active colliders, a sweep along x narrows the pairs, and
 * an exact hull test decides. The result replaces contacts_, the sorted memory against which the
 * next frame tells new contacts from lasting ones, and Deliver then calls the handlers.
 */
#include "platform/physics/trigger_contacts.hpp"

#include <algorithm>
#include <span>

#include "platform/physics/polygon_2d.hpp"

namespace engine {

[[maybe_unused]] static const bool registered = (World::RegisterService<TriggerContacts>(0), true);

TriggerContacts::Key TriggerContacts::MakeKey(ObjectId a, ObjectId b) {
  uint64_t pa = Pack(a), pb = Pack(b);
  // Ordering the two ids gives the same key whichever collider comes first.
  return pa < pb ? Key{pa, pb} : Key{pb, pa};
}

void TriggerContacts::Forget(const Collider2D& collider) {
  uint64_t id = Pack(collider.id());
  // Erasing keeps the remaining keys in order, which the binary searches rely on.
  std::erase_if(contacts_, [id](const Key& k) { return k.lo == id || k.hi == id; });
}

void TriggerContacts::OnComponentDestroyed(Component* component) {
  if (component->kinds() & kCollider) Forget(static_cast<Collider2D&>(*component));
}

bool TriggerContacts::InContact(const Collider2D& a, const Collider2D& b) const {
  return std::binary_search(contacts_.begin(), contacts_.end(), MakeKey(a.id(), b.id()));
}

void TriggerContacts::Collect(World& world) {
  entries_.clear();
  bool anyTrigger = false;
  const auto& objects = world.ActiveWith(kCollider);
  for (size_t order = 0; order < objects.size(); ++order) {
    GameObject* o = objects[order];
    for (auto& c : o->components()) {
      if (!(c->kinds() & kCollider) || !c->enabled()) continue;
      auto* collider = static_cast<Collider2D*>(c.get());
      // Kept by the collider until the next frame's call: no handler runs before Deliver.
      const std::vector<Vec2>& hull = collider->KeptWorldHull();
      if (hull.empty()) continue;
      entries_.push_back({collider, o, order, collider->isTrigger, collider->KeptWorldBox(), hull});
      anyTrigger |= collider->isTrigger;
    }
  }
  // Without a trigger no pair can count, so the sweep gets nothing and every old contact ends.
  if (!anyTrigger) entries_.clear();
}

void TriggerContacts::OnPhase(Phase phase, World& world) {
  if (phase != Phase::Triggers) return;
  Collect(world);

  // Sweep along x: only boxes whose x ranges meet are tested further.
  byMinX_.resize(entries_.size());
  // Indices are sorted rather than the entries, whose positions must keep hierarchy order for the
  // delivery.
  for (size_t i = 0; i < byMinX_.size(); ++i) byMinX_[i] = i;
  std::sort(byMinX_.begin(), byMinX_.end(),
            [&](size_t a, size_t b) { return entries_[a].box.minX < entries_[b].box.minX; });
  current_.clear();
  enters_.clear();
  for (size_t i = 0; i < byMinX_.size(); ++i) {
    const Entry& a = entries_[byMinX_[i]];
    for (size_t j = i + 1; j < byMinX_.size(); ++j) {
      const Entry& b = entries_[byMinX_[j]];
      // Entries come by rising minX, so once one starts beyond a's right side, all later ones do
      // too: if a spans 0 to 1, a box starting at 1.5 ends the inner loop.
      if (b.box.minX > a.box.maxX + kEdgeTolerance) break;
      if (!a.trigger && !b.trigger) continue;
      if (a.object == b.object) continue;
      if (b.box.minY > a.box.maxY + kEdgeTolerance || a.box.minY > b.box.maxY + kEdgeTolerance)
        continue;
      if (!ConvexPolygonsOverlap(a.hull, b.hull)) continue;
      Key key = MakeKey(a.collider->id(), b.collider->id());
      // Lasting contacts are recorded as well; leaving them out would make them look new in the
      // next frame.
      current_.push_back(key);
      if (std::binary_search(contacts_.begin(), contacts_.end(), key)) continue;
      // Entries are in hierarchy order, so the smaller index is the earlier object.
      size_t ia = byMinX_[i], ib = byMinX_[j];
      enters_.push_back({std::min(ia, ib), std::max(ia, ib)});
    }
  }
  // Separated pairs and pairs with a collider that is no longer taking part drop out here.
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  // Swapped in before the handlers run, so InContact already knows the new pairs, and a Forget
  // from a handler edits the list that the next frame compares with.
  contacts_.swap(current_);
  Deliver(world);
}

void TriggerContacts::Deliver(World& world) {
  if (enters_.empty()) return;
  // The sweep found the pairs in x order; sorting by entry index restores hierarchy order.
  std::sort(enters_.begin(), enters_.end(), [](const Enter& x, const Enter& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  // Handlers may hide, disable or destroy things; handles tell what is still there.
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> pairs;
  pairs.reserve(enters_.size());
  // All handles are made before the first handler runs, while the raw pointers in the entries
  // still hold.
  for (const Enter& e : enters_)
    pairs.emplace_back(entries_[e.first].collider, entries_[e.second].collider);
  auto taking = [](Collider2D* c) { return c && c->isActiveAndEnabled(); };
  for (auto& [ra, rb] : pairs) {
    Collider2D* a = ra.get();
    Collider2D* b = rb.get();
    if (!taking(a) || !taking(b)) continue;
    world.SendToBehaviours(a->gameObject(), "OnTriggerEnter2D",
                           [&](Behaviour& h) { h.OnTriggerEnter2D(b); });
    // The first object's handlers may have ended either collider, so both are looked up and
    // checked again.
    a = ra.get();
    b = rb.get();
    if (!taking(a) || !taking(b)) continue;
    world.SendToBehaviours(b->gameObject(), "OnTriggerEnter2D",
                           [&](Behaviour& h) { h.OnTriggerEnter2D(a); });
  }
}

}  // namespace engine
