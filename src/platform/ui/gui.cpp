/*
 * Passes immediate-mode quads and text to the current world's RenderService; with no current world
 * the draw calls do nothing.
 */
#include "platform/ui/gui.hpp"

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/render_service.hpp"

namespace engine {

void GUI::DrawTexture(Rect screenRect, std::shared_ptr<Texture> texture, Color color) {
  if (!World::HasCurrent()) return;
  World::Current().Get<RenderService>().AddGuiQuad(screenRect, texture, color);
}

void GUI::Label(Rect screenRect, std::string_view text, float fontSize, Color color, int hAlign,
                int vAlign) {
  if (!World::HasCurrent()) return;
  World::Current().Get<RenderService>().AddGuiText(screenRect, text, fontSize, color, hAlign,
                                                   vAlign);
}

Rect GUI::WholeScreen() {
  Rect v = Screen::Visible();
  // Measures y from the opposite edge: with a height of 640, a visible y of 10 and h of 600 give
  // 640 - 610 = 30.
  return {v.x, Screen::height - (v.y + v.h), v.w, v.h};
}

}  // namespace engine
