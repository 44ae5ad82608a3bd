#pragma once
#include <span>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// Plane geometry shared by the colliders. Everything counts a point on an edge as inside, with
// a tolerance of kEdgeTolerance world units so that rotated edges still touch.
inline constexpr float kEdgeTolerance = 1e-5f;

// Inside the outline (any simple polygon, either winding) or on one of its edges. Outlines of
// one or two points are a dot or a segment.
bool PolygonContainsPoint(std::span<const Vec2> outline, Vec2 p);

// Convex hull, counter-clockwise, without collinear points. One or two points for degenerate
// input (all points equal, or all on a line).
void ConvexHull(std::span<const Vec2> points, std::vector<Vec2>& out);

// Separating-axis test of two convex outlines; touching counts as overlap.
bool ConvexPolygonsOverlap(std::span<const Vec2> a, std::span<const Vec2> b);

}  // namespace engine
