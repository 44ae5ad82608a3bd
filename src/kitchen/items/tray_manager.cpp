/*
 * Runs a serving tray from its first served item to the drag to its customer. Served names arrive
 * through ActiveTickOnServedThing, which ticks the pop-up line and strikes the name off the list;
 * the emptied list starts turnOffTheLid, which sets isTrayDone at its end. The mouse handlers
 * ignore the tray until that flag is set.
 */
#include "kitchen/items/tray_manager.hpp"

#include <algorithm>

#include "customers/character_controller.hpp"
#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(TrayManager) {
  using T = TrayManager;
  f.Field("arrayOfOrderType", &T::arrayOfOrderType)
      .State("activeObject", &T::activeObject)
      .State("currentCharacterPopUp", &T::currentCharacterPopUp)
      .State("arrayOfPopUpOrderList", &T::arrayOfPopUpOrderList)
      .State("isTrayDone", &T::isTrayDone)
      .State("originalPosition", &T::originalPosition)
      .State("juiceGlassObject", &T::juiceGlassObject)
      .Method("ActiveTickOnServedThing", &T::ActiveTickOnServedThing);
}

void TrayManager::Start() {
  myCamera = engine::Camera::main();
  RequireRef(myCamera, "a main camera");
  originalPosition = gameObject()->position();
  myAnimator = GetComponent<engine::Animator>();
}

void TrayManager::ActiveTickOnServedThing(const std::string& name) {
  engine::GameObject* line = currentCharacterPopUp ? currentCharacterPopUp->Find(name) : nullptr;
  if (!line) return;
  if (line->childCount() > 0) line->GetChild(0)->SetActive(true);
  // Strikes off one entry per report, so a name listed twice needs two reports. A name no longer
  // listed returns below, which keeps a late repeat from starting the lid again on an empty list.
  auto it = std::find(arrayOfPopUpOrderList.begin(), arrayOfPopUpOrderList.end(), name);
  if (it == arrayOfPopUpOrderList.end()) return;
  arrayOfPopUpOrderList.erase(it);
  if (arrayOfPopUpOrderList.empty()) StartCoroutine(turnOffTheLid());
}

void TrayManager::MarkCustomerServed() {
  // Entry, pop-up, customer.
  engine::GameObject* entry = currentCharacterPopUp.get();
  engine::GameObject* popup = entry ? entry->parent() : nullptr;
  CharacterController* customer =
      popup && popup->parent() ? popup->parent()->GetComponent<CharacterController>() : nullptr;
  if (customer)
    customer->isCustomerServed = true;
  else
    ReportMissing(gameObject(), "a customer (a CharacterController above its order entry)");
}

// The customer is marked before the one-second wait, while isTrayDone follows it, so the tray
// cannot be dragged while the lid closes.
engine::Routine TrayManager::turnOffTheLid() {
  MarkCustomerServed();
  if (myAnimator) myAnimator->Play("TrayAnimation_Closing");
  if (activeObject) activeObject->SetActive(false);
  co_await engine::Wait(1.0);
  isTrayDone = true;
  gameObject()->tag = tags::kUntagged;
}

// Uses myCamera unchecked, so callers test it first.
engine::Vec3 TrayManager::PointerWorld() const {
  engine::Vec2 p = engine::Input::PointerPosition();
  return myCamera->ScreenToWorldPoint({p.x, p.y, 0});
}

void TrayManager::OnMouseDown() {
  if (!isTrayDone || !myCamera) return;
  SoundManager::Effect(*this, &SoundManager::buttonClick);
  SetLayerOfShownSprites(*gameObject(), layers::kDraggableItem);
  // Keeps the grip point under the finger: a tray at x 2 pressed at x 1.5 stores 0.5, and a
  // pointer moved to x 3 puts it at 3.5.
  offset = gameObject()->position() - PointerWorld();
}

void TrayManager::OnMouseDrag() {
  if (!isTrayDone || !myCamera || handedOver_) return;
  engine::Vec2 p = engine::Input::PointerPosition();
  curScreenPoint = {p.x, p.y, 0};
  curPosition = myCamera->ScreenToWorldPoint(curScreenPoint) + offset;
  gameObject()->SetPosition(curPosition);
}

void TrayManager::OnMouseUp() {
  // After the hand-over the tray stays where it is instead of jumping back to its starting place.
  if (!isTrayDone || handedOver_) return;
  SetLayerOfShownSprites(*gameObject(), layers::kTableAndItem);
  gameObject()->SetPosition(originalPosition);
}

}  // namespace coalside
