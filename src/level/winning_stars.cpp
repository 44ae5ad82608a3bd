/*
 * Lights the earned stars of the winning page in array order. ShowStars first puts the unlit
 * sprite on all of them and then starts Reveal, a coroutine that spaces the stars out in time. Lit
 * reads the result back from the sprites, so no separate count is kept.
 */
#include "level/winning_stars.hpp"

#include <algorithm>

#include "platform/data/reflect.hpp"
#include "platform/tween/tweens.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(WinningStars) {
  using W = WinningStars;
  f.Field("arrayOfStars", &W::arrayOfStars)
      .Field("starOnSprite", &W::starOnSprite)
      .Field("starOffSprite", &W::starOffSprite)
      .Field("starSound", &W::starSound)
      .Field("firstDelay", &W::firstDelay)
      .Field("betweenStars", &W::betweenStars)
      .Show("lit", [](const W& w) { return w.Lit(); });
}

void WinningStars::ShowStars(int earned) {
  for (auto& star : arrayOfStars)
    if (star) star->sprite = starOffSprite;
  // The clamp keeps Reveal inside the array: with three stars, 5 becomes 3 and -1 becomes 0.
  StartCoroutine(Reveal(std::clamp(earned, 0, static_cast<int>(arrayOfStars.size()))));
}

int WinningStars::Lit() const {
  int lit = 0;
  // Sprites are compared by name, so the on and off sprites need different names.
  for (const auto& star : arrayOfStars) lit += star && star->sprite.name == starOnSprite.name;
  return lit;
}

engine::Routine WinningStars::Reveal(int earned) {
  co_await engine::Wait(firstDelay);
  for (int i = 0; i < earned; ++i) {
    // With the default delays the stars light at 0.6, 0.95 and 1.3 seconds.
    if (i > 0) co_await engine::Wait(betweenStars);
    engine::Image* star = arrayOfStars[static_cast<size_t>(i)].get();
    if (!star) continue;
    star->sprite = starOnSprite;
    engine::Ref<engine::GameObject> o(star->gameObject());
    o->SetLocalScale({0.2f, 0.2f, 1});
    engine::Tweens::Scale(o, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    if (SoundManager::instance && starSound) SoundManager::instance->PlayEffect(starSound);
  }
}

}  // namespace coalside
