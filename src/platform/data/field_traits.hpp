/*
 * Converts reflected fields between JSON and C++ values, with the same three operations for each
 * kind of type. Read checks the shape of the JSON before storing it and reports a mismatch through
 * LoadContext::Fail, which does not return, so the lines after a check may rely on it. Copy
 * receives the clone map so that handles can follow their target into a copy, and Write builds the
 * JSON for a dump. Vectors hand each element to the traits of the element type, and CheckBound is
 * a separate step that runs on a value already read.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/data/content_limits.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"

namespace engine {

// How one field type is read from a file, copied by instantiate and written to a dump.
// Specialise it beside a type to make that type usable as a reflected field.
template <class T, class Enable = void>
struct FieldTraits;

inline std::string JsonTypeName(const nlohmann::json& j) {
  return j.type_name();
}

// A float from content, or a content error naming `path`.
float ReadContentFloat(const nlohmann::json& j, LoadContext& ctx, const std::string& path);

// An integer that fits T, or a content error naming `path` and T's range.
template <class T>
T ReadContentInteger(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
  // A float is refused even when it is whole: 3 passes, 3.0 does not.
  if (!j.is_number_integer()) ctx.Fail(path, "an integer");
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
  // compared in its own 64-bit type. For a uint8_t, 300 and -1 both fail with "an integer from 0
  // to 255".
  const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<uint64_t>())
                                           : std::in_range<T>(j.get<int64_t>());
  if (!fits)
    ctx.Fail(path, "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                       std::to_string(std::numeric_limits<T>::max()));
  return j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>())
                                : static_cast<T>(j.get<int64_t>());
}

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    // For an int field a string fails here with "a number", while 1.5 gets past this check and
    // fails in ReadContentInteger with "an integer".
    if (!j.is_number()) ctx.Fail(path, "a number");
    if constexpr (std::is_integral_v<T>)
      out = ReadContentInteger<T>(j, ctx, path);
    else
      out = static_cast<T>(ReadContentFloat(j, ctx, path));
  }
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const T& v) { return v; }
};

template <>
struct FieldTraits<bool> {
  static void Read(bool& out, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    // Numbers do not stand in for flags: 0 and 1 are refused.
    if (!j.is_boolean()) ctx.Fail(path, "true or false");
    out = j.get<bool>();
  }
  static void Copy(bool& dst, const bool& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const bool& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, "a string");
    out = j.get<std::string>();
  }
  static void Copy(std::string& dst, const std::string& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const std::string& v) { return v; }
};

// Enumerations are written as their integer value.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& out, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    // The number has to fit an int whatever the enum's underlying type. It is not compared with
    // the enumerators here; a range of values is CheckBound's part.
    out = static_cast<T>(ReadContentInteger<int>(j, ctx, path));
  }
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const T& v) { return static_cast<int>(v); }
};

void ReadFloats(float* out, int count, const nlohmann::json& j, LoadContext& ctx,
                const std::string& path, const char* expected);

template <>
struct FieldTraits<Vec2> {
  static void Read(Vec2& out, const nlohmann::json& j, LoadContext& ctx, const std::string& p) {
    // The pair is filled as an array that starts at x, so y has to stay the member right after x.
    ReadFloats(&out.x, 2, j, ctx, p, "[x, y]");
  }
  static void Copy(Vec2& dst, const Vec2& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Vec3> {
  static void Read(Vec3& out, const nlohmann::json& j, LoadContext& ctx, const std::string& p);
  static void Copy(Vec3& dst, const Vec3& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static void Read(Color& out, const nlohmann::json& j, LoadContext& ctx, const std::string& p);
  static void Copy(Color& dst, const Color& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

// A handle field is written in files as an object path, or as {"prefab": "name"} for a
// template. For a component type the object at the path must carry that component.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    // Captures the field itself by reference and may run long after Read has returned, so the
    // field must stay at the same address until the file's paths are resolved. A missing component
    // stores null and returns false, which the caller turns into an error.
    auto bind = [&out](GameObject* o) -> bool {
      if constexpr (std::is_same_v<T, GameObject>) {
        out = o;
        return true;
      } else {
        T* c = o->GetComponent<T>();
        out = c;
        return c != nullptr;
      }
    };
    std::string expected;
    if constexpr (std::is_same_v<T, GameObject>)
      expected = "an object path";
    else
      expected = "an object with a " + std::string(T::StaticType().name);
    if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
      // A template is there as soon as Template returns, so it is bound at once; only object paths
      // have to wait.
      GameObject* t = ctx.Template(j["prefab"].get<std::string>(), path + "/prefab");
      if (!bind(t)) ctx.Fail(path, expected);
      return;
    }
    if (!j.is_string()) ctx.Fail(path, expected);
    ctx.DeferObject(j.get<std::string>(), path, bind, expected);
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    // A target that was cloned along with this object is replaced by its clone; any other target
    // is kept. A copied button that points at its own child thus points at the copied child, not
    // at the original's.
    Object* moved = map.Find(src.id());
    dst = moved ? Ref<T>(static_cast<T*>(moved)) : src;
  }
  static nlohmann::json Write(const Ref<T>& r) {
    T* t = r.get();
    if (!t) return nullptr;
    // A component handle is written as the path of its object, the same form that Read takes.
    if constexpr (std::is_same_v<T, GameObject>)
      return t->Path();
    else
      return t->gameObject() ? t->gameObject()->Path() : std::string();
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (!j.is_array()) ctx.Fail(path, "an array");
    // The vector gets its full size before the first element is read: handle elements leave
    // references to themselves in the load context, and growing the vector afterwards would move
    // them.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      FieldTraits<T>::Read(out[i], j[i], ctx, path + "/" + std::to_string(i));
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
    dst.resize(src.size());
    // Goes element by element instead of assigning the whole vector, so that handles inside it are
    // remapped too.
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], map);
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    // Starts as an explicit array so that an empty vector is written as [] and not as null.
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::Write(e));
    return a;
  }
};

// Checks of a value read from content against a bound from content_limits.hpp: numbers and
// enumerations by value, vectors by each part, and numbers written as text by their value.
void FailBound(Bound bound, bool integral, LoadContext& ctx, const std::string& path);

template <class T>
void CheckBound(const T& v, Bound bound, LoadContext& ctx, const std::string& path) {
  // Enums come round again as int. Vec2, Vec3 and strings go to the non-template overloads below,
  // which win over this template.
  if constexpr (std::is_enum_v<T>) {
    CheckBound(static_cast<int>(v), bound, ctx, path);
  } else {
    static_assert(std::is_arithmetic_v<T>, "a bound applies to numbers, vectors and text");
    // Both ends belong to the range: with a bound of 0 to 1, the value 1 passes and 1.5 fails.
    if (static_cast<double>(v) < bound.min || static_cast<double>(v) > bound.max)
      FailBound(bound, std::is_integral_v<T>, ctx, path);
  }
}
void CheckBound(const Vec2& v, Bound bound, LoadContext& ctx, const std::string& path);
void CheckBound(const Vec3& v, Bound bound, LoadContext& ctx, const std::string& path);
void CheckBound(const std::string& v, Bound bound, LoadContext& ctx, const std::string& path);

}  // namespace engine
