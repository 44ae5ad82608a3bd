#pragma once
#include <cmath>

#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "level/main_script.hpp"
#include "platform/time/time.hpp"
#include "services/game_settings.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

enum class Doneness { Unchanged, Cooked, Burnt };

// How long before burning a cooked item warns: long enough for a person to notice and reach it.
inline constexpr double kBurnWarningSeconds = 1.5;

// Seconds a cooked item stays cooked before it burns; 0 in the content: as long as it cooked.
template <class Item>
double BurnWindow(const Item& item) {
  return item.timeOfBurning > 0 ? item.timeOfBurning : item.timeOfBaking;
}

// The warning on a cooked item about to burn: it flashes an ember red a few times a second
// (and, as it starts, the burning-soon sound). Off, it shows its own colours again.
template <class Item>
void ShowBurnWarning(Item& item, bool on) {
  if (!item.mySpriteRenderer) return;
  if (on && !item.isBurnWarningOn) SoundManager::Effect(item, &SoundManager::burningSoonSound);
  item.isBurnWarningOn = on;
  if (!on) {
    item.mySpriteRenderer->color = engine::Color{1, 1, 1, 1};
    return;
  }
  const double phase = 0.5 + 0.5 * std::cos(engine::Time::time() * 2 * 3.14159265358979 * 3);
  const float k = static_cast<float>(0.6 * phase);
  item.mySpriteRenderer->color = engine::Color{1, 1 - 0.6f * k, 1 - 0.75f * k, 1};
}

// One frame of cooking for grill and fryer items, which share their fields: raw turns cooked
// after timeOfBaking (new look, "Cooked", a chime), cooked turns burnt after its burn window
// unless burn-proof or in assist mode (new look, "OverCooked", silent), warning for its last
// kBurnWarningSeconds.
// An overshoot is dropped.
template <class Item>
Doneness CookOneFrame(Item& item) {
  if (item.overBaked || (item.baked && (item.isBurnProofOn || GameSettings::AssistOn()))) {
    if (item.isBurnWarningOn) ShowBurnWarning(item, false);
    return Doneness::Unchanged;
  }
  // A tutorial's panels take a new player's eyes: cooked food waits for them.
  if (item.baked && MainScript::isTutorial) return Doneness::Unchanged;
  item.remainingTime -= engine::Time::deltaTime();
  if (item.baked) ShowBurnWarning(item, item.remainingTime <= kBurnWarningSeconds);
  if (!TimeIsUp(item.remainingTime)) return Doneness::Unchanged;
  engine::GameObject* object = item.gameObject();
  if (!item.baked) {
    item.remainingTime = BurnWindow(item);
    item.baked = true;
    item.mySpriteRenderer->sprite = item.bakedShape;
    object->tag = tags::kCooked;
    SoundManager::Effect(item, &SoundManager::microwaveOvenSound);
    return Doneness::Cooked;
  }
  item.remainingTime = item.timeOfBaking;
  ShowBurnWarning(item, false);
  item.baked = false;
  item.overBaked = true;
  item.mySpriteRenderer->sprite = item.overcookedShape;
  object->tag = tags::kOverCooked;
  return Doneness::Burnt;
}

}  // namespace coalside
