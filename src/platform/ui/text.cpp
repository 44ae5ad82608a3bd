/*
 * Loads text components and turns each into a single text command for the draw list. Alignment is
 * read from words whose place in a table is also the enum value, and is written back through the
 * same tables. Emit sends the translated string with a box in list pixels, a scaled font size and
 * the style flags; splitting and placing the lines is left to whoever draws the command.
 */
#include "platform/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/data/assets.hpp"
#include "platform/data/reflect.hpp"
#include "platform/data/string_table.hpp"

namespace engine {

ENGINE_REGISTER(Text) {
  f.Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize, limits::kFontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("outline", &Text::outline)
      .Kinds(kGraphic);
}

namespace {
constexpr const char* kH[] = {"left", "center", "right"};
constexpr const char* kV[] = {"top", "middle", "bottom"};

// The index of the matching name becomes the enum value, so kH and kV must keep the order of H and
// V: "right" is index 2, which is H::Right. `out` is left alone when nothing matches.
template <class E, size_t N>
bool Pick(const nlohmann::json& j, const char* const (&names)[N], E& out) {
  if (!j.is_string()) return false;
  auto s = j.get<std::string>();
  for (size_t i = 0; i < N; ++i)
    if (s == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}
}  // namespace

void FieldTraits<TextAlignment>::Read(TextAlignment& out, const nlohmann::json& j, LoadContext& ctx,
                                      const std::string& path) {
  const char* expected =
      "[\"left\"|\"center\"|\"right\", \"top\"|\"middle\"|\"bottom\"] or one horizontal word";
  // Starts from the defaults, so a single horizontal word gives the middle row whatever `out` held
  // before.
  TextAlignment a;
  if (j.is_string()) {
    if (!Pick(j, kH, a.h)) ctx.Fail(path, expected);
  } else if (j.is_array() && j.size() == 2) {
    if (!Pick(j[0], kH, a.h)) ctx.Fail(path + "/0", expected);
    if (!Pick(j[1], kV, a.v)) ctx.Fail(path + "/1", expected);
  } else {
    ctx.Fail(path, expected);
  }
  out = a;
}

nlohmann::json FieldTraits<TextAlignment>::Write(const TextAlignment& a) {
  return {kH[static_cast<int>(a.h)], kV[static_cast<int>(a.v)]};
}

Text::Text() {
  raycastTarget = false;
  // Without a content folder (some tests) the text simply has no font of its own.
  try {
    font = Assets::DefaultFont();
  } catch (const std::exception&) {
    font = nullptr;
  }
}

const std::string& Text::Shown() const {
  return StringTable::Translate(text);
}

void Text::Emit(DrawListWriter& out, const Affine2D& toCanvas, Rect local) const {
  Color c = DrawColor();
  // Tests the text as written, before translation.
  if (text.empty() || c.a <= 0) return;
  // Text stays upright: it fills the box around its transformed rectangle.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  const Vec2 k[4] = {{local.x, local.y},
                     {local.x + local.w, local.y},
                     {local.x, local.y + local.h},
                     {local.x + local.w, local.y + local.h}};
  for (const Vec2& p : k) {
    // All four corners are needed because a rotation can make any of them the extreme one.
    Vec2 q = CanvasToList(toCanvas.Apply({p, 0}).xy());
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  // The square root of the area factor serves as one uniform scale. Scaling by 2 and 2 gives 2,
  // stretching by 4 and 1 also gives 2, and rotation changes nothing.
  float scale = std::sqrt(std::fabs(toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c));
  DrawCommand& cmd = out.Text(font, Shown(), static_cast<float>(fontSize) * scale,
                              {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c);
  cmd.hAlign = static_cast<int>(alignment.h);
  cmd.vAlign = static_cast<int>(alignment.v);
  cmd.bold = bold;
  // The outline fades along with the text: an outline alpha of 0.5 on text at 0.5 is drawn at
  // 0.25.
  cmd.outline = {outline.r, outline.g, outline.b, outline.a * c.a};
}

}  // namespace engine
