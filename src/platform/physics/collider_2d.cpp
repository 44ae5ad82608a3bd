/*
 * Turns a collider's local outline into world-space data: points, convex hull, box and overlap
 * answers. The shape supplies LocalOutline, WorldOutline moves it by the object's matrix, and
 * WorldHull adds the hull step when the shape does not promise convexity. KeptWorldHull stores
 * that hull with its inputs, so KeptWorldBox is current only after KeptWorldHull has been called.
 */
#include "platform/physics/collider_2d.hpp"

#include <algorithm>
#include <cstring>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/polygon_2d.hpp"
#include "platform/physics/trigger_contacts.hpp"

namespace engine {

void Collider2D::WorldOutline(std::vector<Vec2>& out) const {
  LocalOutline(out);
  // Without an object the local points stand as world points.
  if (!gameObject()) return;
  Affine2D m = gameObject()->LocalToWorld();
  for (Vec2& p : out) p = m.Apply(Vec3{p}).xy();
}

void Collider2D::WorldHull(std::vector<Vec2>& out) const {
  WorldOutline(out);
  if (OutlineIsConvex()) return;
  // Not reset: scratch, filled again at each call.
  static thread_local std::vector<Vec2> outline;
  // ConvexHull clears its output before it reads its input, so the two must be different vectors;
  // swapping separates them without copying points.
  outline.swap(out);
  ConvexHull(outline, out);
}

const std::vector<Vec2>& Collider2D::KeptWorldHull() const {
  // Not reset: scratch, filled again at each call.
  static thread_local std::vector<Vec2> local;
  LocalOutline(local);
  Affine2D m = gameObject() ? gameObject()->LocalToWorld() : Affine2D{};
  // Compared as bits: a value that compares equal but is not the same (a zero's sign) would
  // not give the same hull.
  if (hullKept_ && SameBits(m, hullMatrix_) && local.size() == hullLocal_.size() &&
      std::memcmp(local.data(), hullLocal_.data(), local.size() * sizeof(Vec2)) == 0)
    return hull_;
  hullLocal_.assign(local.begin(), local.end());
  hullMatrix_ = m;
  hullKept_ = true;
  WorldHull(hull_);
  // An empty hull leaves the old box in place, so callers check the hull before using the box.
  if (!hull_.empty()) {
    hullBox_ = {hull_[0].x, hull_[0].x, hull_[0].y, hull_[0].y};
    for (Vec2 p : hull_) {
      hullBox_.minX = std::min(hullBox_.minX, p.x);
      hullBox_.maxX = std::max(hullBox_.maxX, p.x);
      hullBox_.minY = std::min(hullBox_.minY, p.y);
      hullBox_.maxY = std::max(hullBox_.maxY, p.y);
    }
  }
  return hull_;
}

Bounds Collider2D::bounds() const {
  std::vector<Vec2> outline;
  WorldOutline(outline);
  float z = gameObject() ? gameObject()->LocalToWorld().tz : 0.f;
  if (outline.empty()) {
    Vec3 at = gameObject() ? gameObject()->position() : Vec3{};
    return {at, {}};
  }
  // Taken from the moved points, so a unit square turned 45 degrees gives a box about 1.414 wide.
  Vec2 lo = outline[0], hi = outline[0];
  for (Vec2 p : outline) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Bounds::FromMinMax({lo, z}, {hi, z});
}

bool Collider2D::OverlapPoint(Vec2 world) const {
  std::vector<Vec2> outline;
  WorldOutline(outline);
  return PolygonContainsPoint(outline, world);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  std::vector<Vec2> a, b;
  WorldHull(a);
  other.WorldHull(b);
  return ConvexPolygonsOverlap(a, b);
}

bool Collider2D::isActiveAndEnabled() const {
  return enabled() && gameObject() && gameObject()->activeInHierarchy();
}

void Collider2D::SetEnabled(bool on) {
  Component::SetEnabled(on);
  // Without a current world there is no contact list to clear.
  if (!on && World::HasCurrent()) World::Current().Get<TriggerContacts>().Forget(*this);
}

}  // namespace engine
