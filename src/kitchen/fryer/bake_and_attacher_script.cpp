/*
 * Cooks a portion in place and lets the player drag it to a tray once it is cooked or burnt.
 * Update advances the shared cooking step while the portion rests; the mouse handlers set stop for
 * the time of a carry, which pauses cooking. A release either serves and destroys the portion or
 * sends it back through ReturnToRest. The flags baked and overBaked, set by CookOneFrame, decide
 * whether it can be carried and whether a tray may take it.
 */
#include "kitchen/fryer/bake_and_attacher_script.hpp"

#include "kitchen/items/cooking.hpp"
#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "level/main_script.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(BakeAndAttacherScript) {
  using B = BakeAndAttacherScript;
  f.Field("uncookedShape", &B::uncookedShape)
      .Field("bakedShape", &B::bakedShape)
      .Field("overcookedShape", &B::overcookedShape)
      .Field("timeOfBaking", &B::timeOfBaking, engine::limits::kSeconds)
      .Field("timeOfBurning", &B::timeOfBurning, engine::limits::kSeconds)
      .State("isBurnWarningOn", &B::isBurnWarningOn)
      .State("remainingTime", &B::remainingTime)
      .Field("arrayOfObjectsArea", &B::arrayOfObjectsArea)
      .State("stop", &B::stop)
      .State("baked", &B::baked)
      .State("overBaked", &B::overBaked)
      .State("isPlacedToPanel", &B::isPlacedToPanel)
      .Field("scalingFactor", &B::scalingFactor)
      .Field("myAudioSource", &B::myAudioSource)
      .State("previousPosition", &B::previousPosition)
      .State("isBurnProofOn", &B::isBurnProofOn);
}

void BakeAndAttacherScript::Awake() {
  remainingTime = timeOfBaking;
}

void BakeAndAttacherScript::OnEnable() {
  stop = false;
  // The position at the moment of enabling is where an unserved portion returns, so it must stand
  // in its place before it is enabled.
  previousPosition = gameObject()->position();
  // This is a copy: a change of the upgrade in MainScript reaches the portion the next time it is
  // enabled.
  if (MainScript::instance) isBurnProofOn = MainScript::instance->isBurnProoferUse;
}

void BakeAndAttacherScript::Start() {
  myCamera = engine::Camera::main();
  mySpriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!mySpriteRenderer) ReportMissing(gameObject(), "a SpriteRenderer");
  originalScale = gameObject()->localScale();
  if (myAudioSource) myAudioSource->Play();
}

void BakeAndAttacherScript::Update() {
  if (!mySpriteRenderer) return;
  // The cooking step does not run during a carry, so the warning colour has to be switched off
  // here or it would stay on the sprite.
  if (stop || isPlacedToPanel) {
    if (isBurnWarningOn) ShowBurnWarning(*this, false);
    return;
  }
  CookOneFrame(*this);
}

void BakeAndAttacherScript::ShowBeforeServe(bool on) {
  if (engine::GameObject* b = gameObject()->Find(item_names::kBeforeServe)) b->SetActive(on);
}

void BakeAndAttacherScript::OnMouseDown() {
  // A raw portion cannot be picked up. A burnt one can, although OnMouseUp does not offer it to
  // the trays.
  if (!Carriable() || isPlacedToPanel) return;
  SetLayerOfShownSprites(*gameObject(), layers::kDraggableItem);
  stop = true;
  ShowBeforeServe(false);
  if (myAudioSource) myAudioSource->Stop();
  // The offset keeps the grabbed point under the pointer: with the portion at x 2.0 and the press
  // at 2.3 it is -0.3, so a pointer at 5.0 puts the portion at 4.7.
  offset = gameObject()->position() - PointerWorldPoint(myCamera.get());
  // The enlargement is added to the resting scale, not multiplied: 1 with a factor of 0.1 becomes
  // 1.1. ReturnToRest restores originalScale, so repeated carries do not add up.
  gameObject()->SetLocalScale(originalScale +
                              engine::Vec3{scalingFactor, scalingFactor, scalingFactor});
  SoundManager::Effect(*this, &SoundManager::buttonClick);
}

void BakeAndAttacherScript::OnMouseDrag() {
  if (!Carriable() || isPlacedToPanel) return;
  engine::Vec2 p = engine::Input::PointerPosition();
  curScreenPoint = {p.x, p.y, 0};
  curPosition = PointerWorldPoint(myCamera.get()) + offset;
  gameObject()->SetPosition(curPosition);
}

void BakeAndAttacherScript::OnMouseUp() {
  if (!Carriable() || isPlacedToPanel) return;
  engine::GameObject* self = gameObject();
  if (baked && mySpriteRenderer) {
    const std::string name = self->name;
    DropOnTrays(arrayOfObjectsArea, kFryerItemDrop, name, mySpriteRenderer->bounds(),
                [&](TrayDrop& drop) {
                  // Set inside the callback, so after DropOnTrays it tells whether a tray took the
                  // portion. It also keeps Update and the mouse handlers from acting on it again.
                  isPlacedToPanel = true;
                  if (myAudioSource) myAudioSource->Stop();
                  drop.tray.tag = tags::kCooked;
                  ServeOnTray(drop, name, name, GetComponent<ProductDetails>());
                  engine::Destroy(self);
                });
    // A served portion must skip ReturnToRest, which would move it back and start its sound again.
    if (isPlacedToPanel) return;
  }
  ReturnToRest();
}

void BakeAndAttacherScript::ReturnToRest() {
  gameObject()->SetPosition({previousPosition.x, previousPosition.y, 0});
  gameObject()->SetLocalScale(originalScale);
  // Cooking goes on from where it paused, as remainingTime is untouched by the carry: picked up
  // with 1.2 s left, it still has 1.2 s.
  stop = false;
  ShowBeforeServe(true);
  if (myAudioSource) myAudioSource->Play();
  SetLayerOfShownSprites(*gameObject(), layers::kTableAndItem);
}

}  // namespace coalside
