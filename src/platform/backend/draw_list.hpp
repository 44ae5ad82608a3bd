#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/data/font.hpp"
#include "platform/data/texture.hpp"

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

// Fills a DrawList frame after frame while reusing its commands (their strings and handles keep
// their storage), so that a steady frame allocates nothing. Call Finish() to drop the unused tail.
class DrawListWriter {
 public:
  explicit DrawListWriter(DrawList& list, size_t start = 0) : list_(&list), used_(start) {}
  size_t size() const { return used_; }

  // A quad; corners top-left, top-right, bottom-right, bottom-left in list pixels.
  DrawCommand& Quad(const std::shared_ptr<Texture>& texture, Rect src, const Vec2 (&corners)[4],
                    Color color) {
    DrawCommand& c = Next();
    c.type = DrawCommand::Type::Quad;
    if (c.texture != texture) c.texture = texture;
    c.font.reset();
    c.src = src;
    for (int i = 0; i < 4; ++i) c.corners[i] = corners[i];
    c.color = color;
    return c;
  }
  // An axis-aligned quad from a rect in list pixels.
  DrawCommand& Quad(const std::shared_ptr<Texture>& texture, Rect src, Rect box, Color color) {
    Vec2 k[4] = {{box.x, box.y},
                 {box.x + box.w, box.y},
                 {box.x + box.w, box.y + box.h},
                 {box.x, box.y + box.h}};
    return Quad(texture, src, k, color);
  }
  DrawCommand& Text(const std::shared_ptr<Font>& font, std::string_view text, float fontSize,
                    Rect box, Color color) {
    DrawCommand& c = Next();
    c.type = DrawCommand::Type::Text;
    if (c.font != font) c.font = font;
    c.texture.reset();
    c.text.assign(text);
    c.fontSize = fontSize;
    c.box = box;
    c.color = color;
    return c;
  }
  void Finish() { list_->commands.resize(used_); }

 private:
  // The next command with its plain fields back at their defaults, storage kept.
  DrawCommand& Next() {
    if (used_ == list_->commands.size()) list_->commands.emplace_back();
    DrawCommand& c = list_->commands[used_++];
    c.src = {};
    c.text.clear();
    c.fontSize = 24;
    c.box = {};
    c.hAlign = 1;
    c.vAlign = 1;
    c.bold = false;
    c.outline = {0, 0, 0, 0};
    return c;
  }
  DrawList* list_;
  size_t used_;
};

}  // namespace engine
