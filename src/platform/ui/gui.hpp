#pragma once
#include <memory>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/data/texture.hpp"

namespace engine {

// Immediate-mode drawing for OnGUI handlers, over everything else this frame. Rectangles are
// screen pixels with the origin at the top left and y down.
class GUI {
 public:
  // A null texture draws a flat colour (a full-screen fader passes null and a black colour).
  static void DrawTexture(Rect screenRect, std::shared_ptr<Texture> texture,
                          Color color = Color::White());
  // hAlign 0 left, 1 centre, 2 right; vAlign 0 top, 1 middle, 2 bottom.
  static void Label(Rect screenRect, std::string_view text, float fontSize = 24,
                    Color color = Color::White(), int hAlign = 1, int vAlign = 1);
  // Everything the screen shows (the picture and what lies around it on a screen of another
  // shape), in these pixels.
  static Rect WholeScreen();
};

}  // namespace engine
