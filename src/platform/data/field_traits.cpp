/*
 * Turns JSON values from content files into floats, vectors and colours, and checks values against
 * bounds. The vector and colour readers go through ReadFloats, which calls ReadContentFloat per
 * element and extends the path with the index, so that an error names the exact number. The
 * CheckBound overloads work on values that have already been read. The code after a ctx.Fail
 * relies on that call not returning.
 */
#include "platform/data/field_traits.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

float ReadContentFloat(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
  if (!IsContentNumber(j)) ctx.Fail(path, ContentNumberExpected());
  return static_cast<float>(j.get<double>());
}

// Only words the error; the comparison is the caller's, and `integral` changes nothing but the
// text.
void FailBound(Bound bound, bool integral, LoadContext& ctx, const std::string& path) {
  ctx.Fail(path, std::string(integral ? "an integer" : "a number") + " from " +
                     FormatNumber(bound.min) + " to " + FormatNumber(bound.max));
}

// The suffix is the component's index in the JSON array, so a bad y is blamed at "/1".
void CheckBound(const Vec2& v, Bound bound, LoadContext& ctx, const std::string& path) {
  CheckBound(v.x, bound, ctx, path + "/0");
  CheckBound(v.y, bound, ctx, path + "/1");
}

void CheckBound(const Vec3& v, Bound bound, LoadContext& ctx, const std::string& path) {
  CheckBound(v.x, bound, ctx, path + "/0");
  CheckBound(v.y, bound, ctx, path + "/1");
  CheckBound(v.z, bound, ctx, path + "/2");
}

void CheckBound(const std::string& v, Bound bound, LoadContext& ctx, const std::string& path) {
  long long n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // from_chars stops at the first character that doesn't fit, so "12a" is caught by the `end`
  // test; a leading space or "+" and a value too large for long long are caught by `ec`.
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < bound.min ||
      n > bound.max)
    ctx.Fail(path, "a whole number from " + FormatNumber(bound.min) + " to " +
                       FormatNumber(bound.max) + " written as text");
}

void ReadFloats(float* out, int count, const nlohmann::json& j, LoadContext& ctx,
                const std::string& path, const char* expected) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) ctx.Fail(path, expected);
  for (int i = 0; i < count; ++i) {
    out[i] = ReadContentFloat(j[i], ctx, path + "/" + std::to_string(i));
  }
}

void FieldTraits<Vec3>::Read(Vec3& out, const nlohmann::json& j, LoadContext& ctx,
                             const std::string& p) {
  // Two numbers are a point in the drawing plane.
  if (j.is_array() && j.size() == 2) {
    // ReadFloats writes on from x, so y and z must directly follow it in memory.
    ReadFloats(&out.x, 2, j, ctx, p, "[x, y] or [x, y, z]");
    out.z = 0;
    return;
  }
  // Arrays of other lengths and values that are no array also come here, to be refused.
  ReadFloats(&out.x, 3, j, ctx, p, "[x, y] or [x, y, z]");
}

void FieldTraits<Color>::Read(Color& out, const nlohmann::json& j, LoadContext& ctx,
                              const std::string& p) {
  const char* expected = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"";
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" gives 255, 128, 0 and then
    // about 1, 0.502, 0, 1.
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    // Text of another length or without "#" leaves `n` at 0 and fails here.
    if (n < 3) ctx.Fail(p, expected);
    out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail(p, expected);
  // The last 1 is the alpha of a three-number colour. Array numbers are used as they stand, not
  // divided by 255 like the text form.
  float v[4] = {1, 1, 1, 1};
  ReadFloats(v, static_cast<int>(j.size()), j, ctx, p, expected);
  out = {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
