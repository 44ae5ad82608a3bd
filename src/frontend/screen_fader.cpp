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

void ScreenFader::Awake() {
  instance = this;
}

// A screen opens covered and comes clear on real time: a pop-up that stops the clock as the
// screen starts must not stay under a frozen half-dark cover. Covering follows game time.
void ScreenFader::OnGUI() {
  const float dt =
      FadingDirection < 0 ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  a = std::clamp(a + FadingDirection * FadingSpeed * dt, 0.0f, 1.0f);
  if (a <= 0) return;
  engine::Color tint = FadingTexture ? engine::Color::White() : engine::Color::Black();
  tint.a = a;
  engine::GUI::DrawTexture(engine::GUI::WholeScreen(), FadingTexture.texture, tint);
}

}  // namespace coalside
