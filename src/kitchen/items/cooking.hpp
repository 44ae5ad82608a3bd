#pragma once
#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "platform/time/time.hpp"
#include "services/game_settings.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

enum class Doneness { Unchanged, Cooked, Burnt };

// One frame of cooking for grill and fryer items, which share their fields: raw turns cooked
// after timeOfBaking (new look, "Cooked", a chime), cooked turns burnt after the same time
// again unless burn-proof or in assist mode (new look, "OverCooked", silent). An overshoot is
// dropped.
template <class Item>
Doneness CookOneFrame(Item& item) {
  if (item.overBaked || (item.baked && (item.isBurnProofOn || GameSettings::AssistOn())))
    return Doneness::Unchanged;
  item.remainingTime -= engine::Time::deltaTime();
  if (!TimeIsUp(item.remainingTime)) return Doneness::Unchanged;
  item.remainingTime = item.timeOfBaking;
  engine::GameObject* object = item.gameObject();
  if (!item.baked) {
    item.baked = true;
    item.mySpriteRenderer->sprite = item.bakedShape;
    object->tag = tags::kCooked;
    SoundManager::Effect(item, &SoundManager::microwaveOvenSound);
    return Doneness::Cooked;
  }
  item.baked = false;
  item.overBaked = true;
  item.mySpriteRenderer->sprite = item.overcookedShape;
  object->tag = tags::kOverCooked;
  return Doneness::Burnt;
}

}  // namespace coalside
