#pragma once
#include <memory>
#include <string>

#include "platform/data/font.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

// Where a text sits in its rectangle. Written in files as ["left"|"center"|"right",
// "top"|"middle"|"bottom"], or one word for the horizontal part (middle row).
struct TextAlignment {
  enum class H { Left, Center, Right };
  enum class V { Top, Middle, Bottom };
  H h = H::Center;
  V v = V::Middle;
  bool operator==(const TextAlignment&) const = default;
};

template <>
struct FieldTraits<TextAlignment> {
  static void Read(TextAlignment& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(TextAlignment& dst, const TextAlignment& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const TextAlignment& a);
};

// A line (or lines, split at '\n') of text laid out in its rectangle. Does not catch the
// pointer unless asked to. `text` is written in the game's own language and shown through the
// string table in use (Shown()).
class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  // Takes the default font when one can be found.
  Text();

  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 24;
  TextAlignment alignment;
  bool bold = false;
  Color outline{0, 0, 0, 0};  // alpha 0: none

  const std::string& Shown() const;
  Vec2 NativeSize() const override { return {160, 30}; }
  void Emit(DrawListWriter& out, const Affine2D& toCanvas, Rect local) const override;
};

}  // namespace engine
