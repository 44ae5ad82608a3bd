/*
 * Makes a draggable copy of an ingredient on a press and offers it to the trays on release. Update
 * passes the component to DispatchTouch, which drives the three touch handlers. They share
 * selectedItem, the copy being carried, and stop, which stays true from the press to the release.
 */
#include "kitchen/dispensers/item_generator_and_attacher.hpp"

#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(ItemGeneratorAndAttacher) {
  using D = ItemGeneratorAndAttacher;
  f.Field("objectLook", &D::objectLook)
      .Field("nameToAttachWith", &D::nameToAttachWith)
      .Field("productNameChangeTo", &D::productNameChangeTo)
      .Field("arrayOfObjectsArea", &D::arrayOfObjectsArea)
      .State("selectedItem", &D::selectedItem)
      .State("stop", &D::stop);
}

void ItemGeneratorAndAttacher::Start() {
  myCamera = engine::Camera::main();
  if (!GetComponent<engine::SpriteRenderer>()) ReportMissing(gameObject(), "a SpriteRenderer");
}

void ItemGeneratorAndAttacher::Update() {
  DispatchTouch(*this);
}

void ItemGeneratorAndAttacher::OnTouchBegin() {
  location = PointerWorldPoint(myCamera.get());
  // While a copy is being carried, stop blocks a second one; a press outside the touch box does
  // nothing.
  if (stop || !TouchBoxContains(*gameObject(), location)) return;
  engine::GameObject* copy = engine::World::Current().CreateObject(nameToAttachWith);
  copy->SetPosition(location);
  auto* look = copy->AddComponent<engine::SpriteRenderer>();
  look->sprite = objectLook;
  // The carried copy gets the draggable layer by name, since its new renderer has no layer set by
  // the content.
  look->sortingLayerName = layers::kDraggableItem;
  selectedItem = copy;
  // Kept apart from selectedItem, because that reference can become empty during the carry while
  // the release still has to be handled.
  stop = true;
  SoundManager::Effect(*this, &SoundManager::buttonClick);
}

void ItemGeneratorAndAttacher::OnTouchMoved() {
  if (!selectedItem) return;
  location = PointerWorldPoint(myCamera.get());
  selectedItem->SetPosition(location);
}

void ItemGeneratorAndAttacher::OnTouchEnded() {
  // A copy lost meanwhile still ends the carry.
  if (!stop) return;
  if (engine::GameObject* copy = selectedItem.get()) {
    const ProductDetails* product = GetComponent<ProductDetails>();
    // The sprite's box, not the pointer position, is tested against the trays. The callback serves
    // under nameToAttachWith and also passes productNameChangeTo and this dispenser's
    // ProductDetails, which is null if it has none.
    DropOnTrays(
        arrayOfObjectsArea, kDispenserDrop, nameToAttachWith, SpriteBox(*copy),
        [&](TrayDrop& drop) { ServeOnTray(drop, nameToAttachWith, productNameChangeTo, product); });
    engine::Destroy(copy);
  }
  // Both are reset together, even if the copy was lost, so that the next press can make a new one.
  selectedItem = nullptr;
  stop = false;
}

}  // namespace coalside
