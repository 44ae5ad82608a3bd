/*
 * Writes the star count once, at Start, from the level buttons found in the current world.
 */
#include "level/total_stars_text.hpp"

#include <cstdlib>

#include "level/level_selection_button.hpp"
#include "level/progress/stars.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(TotalStarsText) {
  f.Field("starsText", &TotalStarsText::starsText);
}

int TotalStarsText::Total(int* outOf) {
  int total = 0, levels = 0;
  for (auto* button : engine::World::Current().FindObjectsOfType<LevelSelectionButton>()) {
    total += Stars::Best(std::atoi(button->levelNumber.c_str()));
    ++levels;
  }
  // The maximum comes from the buttons too, so a new level button raises it with no constant to
  // change.
  if (outOf) *outOf = levels * Stars::kMax;
  return total;
}

void TotalStarsText::Start() {
  if (!starsText) {
    ReportMissing(gameObject(), "a starsText");
    return;
  }
  int outOf = 0;
  const int total = Total(&outOf);
  // With 12 buttons and 20 stars won this reads "20 / 36".
  starsText->text = std::to_string(total) + " / " + std::to_string(outOf);
}

}  // namespace coalside
