/*
 * Lets a seasoning bottle be picked up, tilted and dropped over trays. Update polls the pointer
 * through DispatchTouch, and a press inside the touch box sets selectedItem, without which the
 * move and end handlers do nothing. On release the bottle serves the trays under it, then returns
 * to the rotation, position and layer saved in Start.
 */
#include "kitchen/seasoning/sause_bottle_script.hpp"

#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "platform/data/reflect.hpp"
#include "platform/physics/polygon_collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(SauseBottleScript) {
  using S = SauseBottleScript;
  f.Field("nameOfItemToActive", &S::nameOfItemToActive)
      .Field("productNameChangeTo", &S::productNameChangeTo)
      .Field("arrayOfObjectsArea", &S::arrayOfObjectsArea)
      .Field("angleToRotateAt", &S::angleToRotateAt)
      .Field("itemAudioSource", &S::itemAudioSource)
      .Field("itemSound", &S::itemSound)
      .State("selectedItem", &S::selectedItem)
      .State("stop", &S::stop)
      .State("previousPosition", &S::previousPosition)
      .State("defaultSortingLayer", &S::defaultSortingLayer);
}

void SauseBottleScript::Start() {
  myCamera = engine::Camera::main();
  defaultRotation = gameObject()->eulerAngles();
  previousPosition = gameObject()->position();
  if (auto* sprite = GetComponent<engine::SpriteRenderer>())
    defaultSortingLayer = sprite->sortingLayerName;
  else
    ReportMissing(gameObject(), "a SpriteRenderer");
  if (!GetComponent<engine::PolygonCollider2D>())
    ReportMissing(gameObject(), "a PolygonCollider2D");
}

void SauseBottleScript::Update() {
  DispatchTouch(*this);
}

void SauseBottleScript::OnTouchBegin() {
  location = PointerWorldPoint(myCamera.get());
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  // Each bottle sees the same press, so the touch box decides whether it is meant for this one.
  if (stop || !sprite || !TouchBoxContains(*gameObject(), location)) return;
  // The bottle jumps to the pointer itself, so no grip offset is kept for the moves.
  gameObject()->SetPosition(location);
  gameObject()->SetEulerAngles({0, 0, angleToRotateAt});
  sprite->sortingLayerName = layers::kDraggableItem;
  selectedItem = gameObject();
  stop = true;
  SoundManager::Effect(*this, &SoundManager::buttonClick);
}

void SauseBottleScript::OnTouchMoved() {
  if (!selectedItem) return;
  location = PointerWorldPoint(myCamera.get());
  gameObject()->SetPosition(location);
}

void SauseBottleScript::OnTouchEnded() {
  if (!selectedItem) return;
  auto* collider = GetComponent<engine::PolygonCollider2D>();
  if (collider) {
    const ProductDetails* product = GetComponent<ProductDetails>();
    // The collider's box is taken while the bottle is still tilted at the drop point; restoring
    // the pose first would test its resting place.
    DropOnTrays(arrayOfObjectsArea, kBottleDrop, nameOfItemToActive, collider->bounds(),
                [&](TrayDrop& drop) {
                  // The sound marks newly added seasoning; a repeat on a shown slot is silent and
                  // adds no price.
                  if (drop.slotWasHidden && itemAudioSource && itemSound)
                    itemAudioSource->PlayOneShot(itemSound);
                  ServeOnTray(drop, nameOfItemToActive, productNameChangeTo, product);
                });
  }
  // Runs whether or not a tray took the seasoning, so a missed drop also sends the bottle home.
  gameObject()->SetEulerAngles(defaultRotation);
  gameObject()->SetPosition(previousPosition);
  if (auto* sprite = GetComponent<engine::SpriteRenderer>())
    sprite->sortingLayerName = defaultSortingLayer;
  selectedItem = nullptr;
  stop = false;
}

}  // namespace coalside
