/*
 * Small value types for 2-D drawing with a depth axis: vectors, colours, boxes and the transform
 * that scene objects chain from parent to child. Affine2D::TRS builds a matrix from position, turn
 * and scale, operator* joins a parent's matrix with a local one, and Inverse leads from world back
 * to local. Depth has its own scale and offset and never mixes with x and y.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is wanted and lands at depth 0.
  constexpr Vec3(Vec2 v, float az = 0) : x(v.x), y(v.y), z(az) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // A zero vector stays zero.
  Vec3 Normalized() const {
    float l = Length();
    // Lengths up to 1e-12 count as zero, which avoids dividing by almost nothing.
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // t is not clamped: 0 gives a, 1 gives b, and 1.5 goes past b by half the distance.
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black(float alpha = 1) { return {0, 0, 0, alpha}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
};

// Axis-aligned box in world space. Flat boxes (zero thickness) are normal for sprites.
// Contains and Intersects count touching edges as inside.
struct Bounds {
  // Extents are half the size: corners at 2 and 6 on an axis give center 4 and extent 2. If lo and
  // hi are swapped the extent is negative, and Contains then fails for every point.
  Vec3 center, extents;
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2; }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  bool Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Boxes must overlap on all three axes, so two flat boxes at depths 0 and 1 do not meet even
  // when they cover each other in x and y.
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
  }
};

// 2-D affine transform with a separate depth: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
  // The x axis maps to (a, b) and the y axis to (c, d). The brace lists below fill the fields in
  // this order, so reordering them would break every matrix built here.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
  Vec3 Apply(Vec3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
  }
  // Leaves out the offset, as suits directions and sizes rather than points.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand transform is applied first. A move by 10 times a scale of 2 takes x = 3 to 6
  // and then 16; the other way round it gives 26.
  Affine2D operator*(const Affine2D& o) const {
    return {
        a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, sz * o.tz + tz,    sz * o.sz};
  }
  Affine2D Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-20f) det = 1e-20f;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    float isz = std::fabs(sz) < 1e-20f ? 1.f : 1.f / sz;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz * isz, isz};
  }
  // Scales, then turns, then moves. With scale (2, 1), a turn of 90 degrees and no move, the point
  // (1, 0) becomes (2, 0) and then about (0, 2).
  static Affine2D TRS(Vec3 t, float degreesZ, Vec3 s) {
    float r = degreesZ * 3.14159265358979f / 180.f;
    // Most objects are not turned: the same values (a zero of the same sign) without the sine.
    float cs = 1, sn = r;
    if (r != 0) cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z, s.z};
  }
};

// Copying the bytes is the well-defined way to see a float's bits. Unlike ==, comparing them tells
// 0 from -0.
inline uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
// Bit for bit, as a kept matrix must match to give the same results (a zero's sign included).
inline bool SameBits(const Affine2D& x, const Affine2D& y) {
  return FloatBits(x.a) == FloatBits(y.a) && FloatBits(x.b) == FloatBits(y.b) &&
         FloatBits(x.c) == FloatBits(y.c) && FloatBits(x.d) == FloatBits(y.d) &&
         FloatBits(x.tx) == FloatBits(y.tx) && FloatBits(x.ty) == FloatBits(y.ty) &&
         FloatBits(x.tz) == FloatBits(y.tz) && FloatBits(x.sz) == FloatBits(y.sz);
}

inline float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
// Brings an angle into -180 to 180, both ends included: 270 becomes -90, -190 becomes 170 and 540
// becomes 180. After fmod the value lies within one turn of zero, so a single correction is
// enough.
inline float WrapDegrees(float deg) {
  deg = std::fmod(deg, 360.f);
  if (deg > 180.f) deg -= 360.f;
  if (deg < -180.f) deg += 360.f;
  return deg;
}

}  // namespace engine
