/*
 * Runs a tap-started timer that ends in one new item. OnMouseDown sets isStart, Update counts
 * remainingTime down while it is set, and GeneratAnItem looks for a free position when the time is
 * up. A finished run resets the timer and waits for another tap, whether or not an item could be
 * placed.
 */
#include "kitchen/dispensers/click_to_item_generation_script.hpp"

#include <algorithm>

#include "kitchen/items/kitchen_input.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(ClickToItemGenerationScript) {
  using C = ClickToItemGenerationScript;
  f.Field("itemGenerationTime", &C::itemGenerationTime, engine::limits::kSeconds)
      .State("remainingTime", &C::remainingTime)
      .Field("itemThatAreCurrentlyGenerate", &C::itemThatAreCurrentlyGenerate)
      .Field("GeneratedItemName", &C::GeneratedItemName)
      .Field("itemAnimator", &C::itemAnimator)
      .Field("itemPrefab", &C::itemPrefab)
      .Field("arrayOfItemPositions", &C::arrayOfItemPositions)
      .State("isStart", &C::isStart);
}

void ClickToItemGenerationScript::Start() {
  // The field starts at 0, so without this copy the first run would be over almost at once.
  remainingTime = itemGenerationTime;
}

void ClickToItemGenerationScript::OnMouseDown() {
  // A tap during a run is ignored; it neither restarts the time nor queues a second item.
  if (isStart) return;
  if (itemAnimator) {
    itemAnimator->Play("MixingAnimation");
    itemAnimator->SetBool("JuiceMade", false);
  }
  engine::Log::Info("Creating a new juice");
  isStart = true;
  SoundManager::Effect(*this, &SoundManager::buttonClick);
}

void ClickToItemGenerationScript::Update() {
  if (!isStart) return;
  remainingTime -= engine::Time::deltaTime();
  if (TimeIsUp(remainingTime)) {
    isStart = false;
    // The full time is set again and any overshoot is dropped, so a long frame does not shorten
    // the next run.
    remainingTime = itemGenerationTime;
    GeneratAnItem();
  }
}

void ClickToItemGenerationScript::GeneratAnItem() {
  if (itemAnimator) itemAnimator->SetBool("JuiceMade", true);
  // The capacity is limited to the number of positions, which keeps the index below inside the
  // array. With 3 positions, 5 becomes 3 and -1 becomes 0, and the field keeps the limited value.
  itemThatAreCurrentlyGenerate = std::clamp(itemThatAreCurrentlyGenerate, 0.0f,
                                            static_cast<float>(arrayOfItemPositions.size()));
  if (itemThatAreCurrentlyGenerate > 0) {
    // The capacity is a float, so a fraction opens one more place: 1.5 lets i be 0 and 1.
    for (size_t i = 0; static_cast<float>(i) < itemThatAreCurrentlyGenerate; ++i) {
      engine::GameObject* place = arrayOfItemPositions[i].get();
      // An unset position is skipped but still uses up one of the capacity; a position with any
      // child counts as taken.
      if (!place || place->childCount() > 0) continue;
      if (!itemPrefab) {
        ReportMissing(gameObject(), "an itemPrefab");
        return;
      }
      engine::Ref<engine::GameObject> item = engine::Instantiate(itemPrefab.get());
      item->SetPosition(place->position());
      item->SetParent(place, true);
      // Set after parenting, so the item has scale 1 relative to its place, whatever the
      // template's scale was.
      item->SetLocalScale({1, 1, 1});
      item->name = GeneratedItemName;
      item->SetActive(true);
      engine::Log::Info("A Item is created");
      return;
    }
  }
  engine::Log::Info("No place for new item");
}

}  // namespace coalside
