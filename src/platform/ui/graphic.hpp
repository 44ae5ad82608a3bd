#pragma once
#include <string>
#include <string_view>

#include "platform/backend/draw_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/data/field_traits.hpp"

namespace engine {

// Something a canvas draws: an image or a text. Its rectangle comes from the object's UIRect
// (or its natural size around the object's position when there is none). `raycastTarget`
// makes it catch the pointer: the press then belongs to the UI, not to the world below.
class Graphic : public Component {
 public:
  // Lists the shared fields; the concrete classes inherit them. Not creatable on its own.
  static const TypeInfo& StaticType();

  Color color = Color::White();
  bool raycastTarget = true;
  // A fully clear graphic catches nothing, so that a faded-out overlay lets presses through;
  // a page that holds the whole screen without dimming it keeps catching with this set.
  bool raycastWhenClear = false;

  // Size in reference pixels when the object has no UIRect.
  virtual Vec2 NativeSize() const { return {100, 100}; }
  // Appends this graphic's commands. `toCanvas` maps the object's local reference pixels to
  // canvas pixels (centre origin, y up); `local` is the graphic's rect in local pixels.
  virtual void Emit(DrawListWriter& out, const Affine2D& toCanvas, Rect local) const = 0;

  // Colour multiplier set by a button that uses this graphic as its target (runtime only).
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  Color DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  }

 protected:
  Graphic() = default;

 private:
  Color tint_ = Color::White();
};

// Canvas pixels (centre origin, y up) to draw-list pixels (top-left origin, y down).
inline Vec2 CanvasToList(Vec2 p) {
  return {p.x + 480.f, 320.f - p.y};
}

// Appends a quad for the local rectangle [x0, x1] x [yBottom, yTop] drawn through `toCanvas`.
void EmitLocalQuad(DrawListWriter& out, const Affine2D& toCanvas, float x0, float x1, float yBottom,
                   float yTop, const std::shared_ptr<Texture>& texture, Rect src, Color color);

// Enumerations written in files by name (or by their integer value).
template <class E>
struct NamedEnum {
  static const char* const* Names();  // specialised per enum, nullptr-terminated
};

template <class E>
struct NamedEnumTraits {
  static void Read(E& out, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    const char* const* names = NamedEnum<E>::Names();
    int count = 0;
    while (names[count]) ++count;
    if (j.is_number_integer()) {
      int v = j.get<int>();
      if (v >= 0 && v < count) {
        out = static_cast<E>(v);
        return;
      }
    } else if (j.is_string()) {
      auto s = j.get<std::string>();
      for (int i = 0; i < count; ++i)
        if (s == names[i]) {
          out = static_cast<E>(i);
          return;
        }
    }
    std::string expected = "one of";
    for (int i = 0; i < count; ++i) expected += std::string(i ? ", \"" : " \"") + names[i] + "\"";
    ctx.Fail(path, expected);
  }
  static void Copy(E& dst, const E& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const E& v) { return NamedEnum<E>::Names()[static_cast<int>(v)]; }
};

}  // namespace engine
