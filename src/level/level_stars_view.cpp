/*
 * Shows the saved best of the neighbouring button's level as lit and unlit stars, once at start.
 */
#include "level/level_stars_view.hpp"

#include <cstdlib>

#include "level/level_selection_button.hpp"
#include "level/progress/stars.hpp"
#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(LevelStarsView) {
  using V = LevelStarsView;
  f.Field("arrayOfStars", &V::arrayOfStars)
      .Field("starOnSprite", &V::starOnSprite)
      .Field("starOffSprite", &V::starOffSprite);
}

void LevelStarsView::Start() {
  engine::Ref<LevelSelectionButton> button = Require<LevelSelectionButton>(gameObject());
  if (!button) return;
  // A level text without a number reads as 0.
  const int best = Stars::Best(std::atoi(button->levelNumber.c_str()));
  // A best of 2 over three images gives on, on, off.
  for (size_t i = 0; i < arrayOfStars.size(); ++i)
    if (arrayOfStars[i])
      arrayOfStars[i]->sprite = static_cast<int>(i) < best ? starOnSprite : starOffSprite;
}

}  // namespace coalside
