#include "frontend/screen_fader.hpp"

#include <algorithm>

#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/gui.hpp"

namespace coalside {

ENGINE_REGISTER(ScreenFader) {
  f.Field("FadingTexture", &ScreenFader::FadingTexture)
      .Field("FadingSpeed", &ScreenFader::FadingSpeed)
      .Field("FadingDirection", &ScreenFader::FadingDirection)
      .Show("a", [](const ScreenFader& s) { return s.opacity(); });
}

void ScreenFader::Awake() { instance = this; }

void ScreenFader::OnGUI() {
  a = std::clamp(a + FadingDirection * FadingSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  if (a <= 0) return;
  engine::Color tint = FadingTexture ? engine::Color::White() : engine::Color::Black();
  tint.a = a;
  engine::GUI::DrawTexture({0, 0, engine::Screen::width, engine::Screen::height},
                           FadingTexture.texture, tint);
}

}  // namespace coalside
