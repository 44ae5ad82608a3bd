#include "platform/physics/polygon_2d.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = Dot(ab, ab);
  float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
  return (p - (a + ab * t)).Length();
}

// Projects both outlines on the normal of every edge of `edges`; a gap on any one of them
// separates the shapes.
bool SeparatedByEdgesOf(std::span<const Vec2> edges, std::span<const Vec2> a,
                        std::span<const Vec2> b) {
  const size_t n = edges.size();
  if (n < 2) return false;
  for (size_t i = 0; i < n; ++i) {
    // A segment has one edge; going round it again would only repeat the axis.
    if (n == 2 && i == 1) break;
    Vec2 e = edges[(i + 1) % n] - edges[i];
    float len = e.Length();
    if (len <= 0) continue;
    Vec2 axis{-e.y / len, e.x / len};
    float aLo = Dot(a[0], axis), aHi = aLo, bLo = Dot(b[0], axis), bHi = bLo;
    for (Vec2 p : a) {
      float d = Dot(p, axis);
      aLo = std::min(aLo, d);
      aHi = std::max(aHi, d);
    }
    for (Vec2 p : b) {
      float d = Dot(p, axis);
      bLo = std::min(bLo, d);
      bHi = std::max(bHi, d);
    }
    if (aHi < bLo - kEdgeTolerance || bHi < aLo - kEdgeTolerance) return true;
  }
  return false;
}

// The box test that the edge normals miss for dots and for collinear segments.
bool BoxesApart(std::span<const Vec2> a, std::span<const Vec2> b) {
  auto box = [](std::span<const Vec2> s, Vec2& lo, Vec2& hi) {
    lo = hi = s[0];
    for (Vec2 p : s) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  };
  Vec2 a0, a1, b0, b1;
  box(a, a0, a1);
  box(b, b0, b1);
  return a1.x < b0.x - kEdgeTolerance || b1.x < a0.x - kEdgeTolerance ||
         a1.y < b0.y - kEdgeTolerance || b1.y < a0.y - kEdgeTolerance;
}

}  // namespace

bool PolygonContainsPoint(std::span<const Vec2> outline, Vec2 p) {
  const size_t n = outline.size();
  if (n == 0) return false;
  if (n == 1) return (p - outline[0]).Length() <= kEdgeTolerance;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 a = outline[i], b = outline[j];
    if (SegmentDistance(p, a, b) <= kEdgeTolerance) return true;
    // Even-odd crossing of a ray to +x.
    if ((a.y > p.y) != (b.y > p.y)) {
      float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return n >= 3 && inside;
}

void ConvexHull(std::span<const Vec2> points, std::vector<Vec2>& out) {
  out.clear();
  if (points.empty()) return;
  // Not reset: scratch, filled again at each call.
  static thread_local std::vector<Vec2> sorted;
  sorted.assign(points.begin(), points.end());
  std::sort(sorted.begin(), sorted.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (sorted.size() < 3) {
    out = sorted;
    return;
  }
  // Monotone chain: lower hull left to right, then upper hull right to left.
  out.resize(2 * sorted.size());
  size_t k = 0;
  for (Vec2 p : sorted) {
    while (k >= 2 && Cross(out[k - 2], out[k - 1], p) <= 0) --k;
    out[k++] = p;
  }
  for (size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
    Vec2 p = sorted[i];
    while (k >= lower && Cross(out[k - 2], out[k - 1], p) <= 0) --k;
    out[k++] = p;
  }
  out.resize(k - 1);  // the last point repeats the first
}

bool ConvexPolygonsOverlap(std::span<const Vec2> a, std::span<const Vec2> b) {
  if (a.empty() || b.empty()) return false;
  if (BoxesApart(a, b)) return false;
  return !SeparatedByEdgesOf(a, a, b) && !SeparatedByEdgesOf(b, a, b);
}

}  // namespace engine
