#pragma once
#include <memory>
#include <string>

#include "platform/core/math.hpp"
#include "platform/data/field_traits.hpp"
#include "platform/data/texture.hpp"

namespace engine {

// A region of a texture placed in the world: `pivot` in 0..1 from the bottom left of the rect,
// `pixelsPerUnit` texture pixels per world unit, `border` (texture pixels: left, top, right,
// bottom) for nine-slice drawing in the UI.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;  // texture pixels, origin top left
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 200;
  float border[4] = {0, 0, 0, 0};

  explicit operator bool() const { return texture != nullptr; }
  bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect; }
  // Size in world units.
  Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  // Whole texture, centre pivot.
  static Sprite Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 200,
                       Vec2 pivot = {0.5f, 0.5f});
};

// Written in files by name from the art manifest ("tray_open"), or null for none.
template <>
struct FieldTraits<Sprite> {
  static void Read(Sprite& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (j.is_null()) {
      out = {};
      return;
    }
    if (!j.is_string()) ctx.Fail(path, "a sprite name");
    out = ctx.LoadSprite(j.get<std::string>(), path);
  }
  static void Copy(Sprite& dst, const Sprite& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const Sprite& s) {
    return s.texture ? nlohmann::json(s.name) : nlohmann::json();
  }
};

}  // namespace engine
