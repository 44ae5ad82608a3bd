#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/font.hpp"
#include "platform/render/texture.hpp"

namespace engine {

// One frame's drawing, in order, in logical screen pixels (960 x 640, origin top left, y down).
struct DrawCommand {
  enum class Type { Quad, Text };
  Type type = Type::Quad;
  // Quad: a texture region (or a flat colour when texture is null) on four corners,
  // top-left, top-right, bottom-right, bottom-left.
  std::shared_ptr<Texture> texture;
  Rect src;
  Vec2 corners[4];
  Color color;
  // Text: laid out inside `box`.
  std::shared_ptr<Font> font;
  std::string text;
  float fontSize = 24;
  Rect box;
  int hAlign = 1;  // 0 left, 1 centre, 2 right
  int vAlign = 1;  // 0 top, 1 middle, 2 bottom
  bool bold = false;
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
};

struct DrawList {
  Color clearColor{0, 0, 0, 1};
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
};

}  // namespace engine
