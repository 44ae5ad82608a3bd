/*
 * Moves a piece of meat from its tray to a burner and back, cooking it in between. Update first
 * handles a lost tray, then cooking, then touch input through DispatchTouch. The flags
 * isPlacedToBurner, baked, overBaked and isPlacedToPanel mark the stage, and OnTouchEnded chooses
 * what a release means from them. Meanwhile previousPosition holds the spot an unsuccessful drop
 * returns to: the tray at first, the burner place later. ComeBackRaw resets all of this for
 * another round.
 */
#include "kitchen/grill/bbq_baker_and_attacher.hpp"

#include "kitchen/items/cooking.hpp"
#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "level/main_script.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(BBQBakerAndAttacher) {
  using B = BBQBakerAndAttacher;
  f.Field("uncookedShape", &B::uncookedShape)
      .Field("bakedShape", &B::bakedShape)
      .Field("overcookedShape", &B::overcookedShape)
      .Field("timeOfBaking", &B::timeOfBaking, engine::limits::kSeconds)
      .Field("timeOfBurning", &B::timeOfBurning, engine::limits::kSeconds)
      .State("isBurnWarningOn", &B::isBurnWarningOn)
      .State("remainingTime", &B::remainingTime)
      .Field("arrayOfCookingArea", &B::arrayOfCookingArea)
      .State("isPlacedToBurner", &B::isPlacedToBurner)
      .Field("arrayOfPlacingArea", &B::arrayOfPlacingArea)
      .State("isPlacedToPanel", &B::isPlacedToPanel)
      .State("stop", &B::stop)
      .State("allWorkDone", &B::allWorkDone)
      .State("baked", &B::baked)
      .State("overBaked", &B::overBaked)
      .Field("scalingFactor", &B::scalingFactor)
      .Field("myAudioSource", &B::myAudioSource)
      .State("selectedItem", &B::selectedItem)
      .State("previousPosition", &B::previousPosition)
      .State("mainOriginalPosition", &B::mainOriginalPosition)
      .State("isBurnProofOn", &B::isBurnProofOn);
}

void BBQBakerAndAttacher::Awake() {
  remainingTime = timeOfBaking;
}

void BBQBakerAndAttacher::OnEnable() {
  // With stop cleared a raw item still does not cook, because Update also asks for
  // isPlacedToBurner.
  stop = false;
  // The burn-proof upgrade keeps grill items from burning as it does fryer items.
  if (MainScript::instance) isBurnProofOn = MainScript::instance->isBurnProoferUse;
}

void BBQBakerAndAttacher::Start() {
  myCamera = engine::Camera::main();
  mySpriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!mySpriteRenderer) ReportMissing(gameObject(), "a SpriteRenderer");
  // Holder, order type, tray.
  engine::GameObject* holder = gameObject()->parent();
  // Each level is checked before the next is read, so an item placed higher in the scene ends up
  // with no tray and a report.
  engine::GameObject* tray = holder && holder->parent() ? holder->parent()->parent() : nullptr;
  if (tray) myTray = tray->GetComponent<engine::PolygonCollider2D>();
  if (!myTray) ReportMissing(gameObject(), "a tray with a PolygonCollider2D three levels up");
  // Remembers that there was a tray, so that Update can tell one that has gone from one that was
  // never found.
  trayWasSet_ = static_cast<bool>(myTray);
  // mainOriginalPosition stays the spot on the tray, while previousPosition changes once the item
  // lies on a burner. Both are taken before the item can be moved.
  previousPosition = mainOriginalPosition = gameObject()->position();
  originalScale = gameObject()->localScale();
  holder_ = holder;
}

// Undoes the whole round: parent, position, look, tag, timer and flags. Without the holder it
// changes nothing, since there would be no place to put the item.
void BBQBakerAndAttacher::ComeBackRaw() {
  engine::GameObject* self = gameObject();
  if (!RequireRef(holder_, "the place on its tray it came from")) return;
  // This collider was added when the item burnt. Left in place, it would be joined by a second one
  // if the item burnt again.
  if (auto* box = GetComponent<engine::BoxCollider2D>()) engine::Destroy(box);
  self->SetParent(holder_.get(), true);
  self->SetPosition(mainOriginalPosition);
  previousPosition = mainOriginalPosition;
  self->SetLocalScale(originalScale);
  self->tag = tags::kUntagged;
  if (mySpriteRenderer) mySpriteRenderer->sprite = uncookedShape;
  ShowBurnWarning(*this, false);
  remainingTime = timeOfBaking;
  baked = overBaked = isPlacedToBurner = isPlacedToPanel = allWorkDone = false;
  // The item can be picked up again at once, but its timer waits until it lies on a burner.
  stop = false;
  selectedItem = nullptr;
  if (myAudioSource) myAudioSource->Stop();
  ShowBeforeServe(false);
  SetLayerOfShownSprites(*self, layers::kTableAndItem);
}

void BBQBakerAndAttacher::Update() {
  // The tray went with its customer while the item was away from it: the item goes too, and
  // its burner place is free again.
  if (trayWasSet_ && !myTray) {
    engine::Destroy(gameObject());
    // Cleared so that this branch does not run again for the same item.
    trayWasSet_ = false;
    return;
  }
  // Cooking needs the item to lie on a burner and not be carried; in the other states a warning
  // still showing is switched off, as no cooking step would do it.
  if (!stop && isPlacedToBurner && !isPlacedToPanel)
    Cook();
  else if (isBurnWarningOn)
    ShowBurnWarning(*this, false);
  // After serving, touches are no longer handled. The check also means that the touch handlers
  // called from here can rely on mySpriteRenderer.
  if (allWorkDone || !mySpriteRenderer) return;
  DispatchTouch(*this);
}

void BBQBakerAndAttacher::Cook() {
  const Doneness now = CookOneFrame(*this);
  // With a collider of its own the burnt item can be thrown into the dustbin.
  if (now == Doneness::Burnt) gameObject()->AddComponent<engine::BoxCollider2D>();
  // One call covers both changes: turning cooked sets baked and shows the pepper, turning burnt
  // clears baked and hides it.
  if (now != Doneness::Unchanged) ShowPepper(true);
}

// The pepper is the cooked leg's seasoning: a raw or burnt leg never wears it, and a carried
// one puts it down until it is released.
void BBQBakerAndAttacher::ShowPepper(bool on) {
  if (gameObject()->name != item_names::kChickenLeg) return;
  if (engine::GameObject* pepper = gameObject()->Find(item_names::kPepperOnPlate))
    pepper->SetActive(on && baked);
}

void BBQBakerAndAttacher::ShowBeforeServe(bool on) {
  if (engine::GameObject* b = gameObject()->Find(item_names::kBeforeServe)) b->SetActive(on);
}

void BBQBakerAndAttacher::OnTouchBegin() {
  location = PointerWorldPoint(myCamera.get());
  // A raw item can be lifted from its tray but not from a burner; once cooked or burnt it can be
  // lifted again.
  if (RawOnBurner()) return;
  if (!TouchBoxContains(*gameObject(), location)) return;
  SetLayerOfShownSprites(*gameObject(), layers::kDraggableItem);
  stop = true;
  if (myAudioSource) myAudioSource->Stop();
  selectedItem = gameObject();
  ShowBeforeServe(false);
  ShowPepper(false);
  // Keeps the grabbed point under the pointer: an item at x 1.0 pressed at 1.2 gets -0.2, so a
  // pointer at 3.0 puts it at 2.8.
  offset = gameObject()->position() - location;
  gameObject()->SetLocalScale(originalScale +
                              engine::Vec3{scalingFactor, scalingFactor, scalingFactor});
  SoundManager::Effect(*this, &SoundManager::buttonClick);
}

void BBQBakerAndAttacher::OnTouchMoved() {
  if (RawOnBurner() || !selectedItem) return;
  engine::Vec2 p = engine::Input::PointerPosition();
  curScreenPoint = {p.x, p.y, 0};
  curPosition = PointerWorldPoint(myCamera.get()) + offset;
  gameObject()->SetPosition(curPosition);
}

// Returns the first place in array order that is free, has no inactive parent and whose box
// contains the item's pivot, or null. Overlapping a place with the sprite's edge is not enough.
engine::GameObject* BBQBakerAndAttacher::FreeBurnerPlaceUnder(engine::Vec3 pivot) const {
  for (const auto& placeRef : arrayOfCookingArea) {
    engine::GameObject* place = placeRef.get();
    if (!place || place->childCount() > 0) continue;
    if (place->parent() && !place->parent()->activeInHierarchy()) continue;
    auto* box = place->GetComponent<engine::BoxCollider2D>();
    if (box && box->bounds().Contains(pivot)) return place;
  }
  return nullptr;
}

void BBQBakerAndAttacher::OnTouchEnded() {
  if (!selectedItem) return;
  engine::GameObject* self = gameObject();
  if (!isPlacedToBurner) {
    if (engine::GameObject* place = FreeBurnerPlaceUnder(self->position())) {
      self->SetParent(place, true);
      self->SetLocalPosition({0, 0, 0});
      // It lies on the grill at its own size, among the other things on the table.
      self->SetLocalScale(originalScale);
      SetLayerOfShownSprites(*self, layers::kTableAndItem);
      // From now on a failed drop brings the item back to this burner place and no longer to the
      // tray.
      previousPosition = self->position();
      isPlacedToBurner = true;
      // Cooking starts with the next Update, as this frame's cooking step came before the touch
      // handling.
      stop = false;
      if (myAudioSource) myAudioSource->Play();
      ShowBeforeServe(true);
      ShowPepper(true);
    }
  } else if (!isPlacedToPanel && baked && myTray &&
             BoxesOverlap(myTray->bounds(), mySpriteRenderer->bounds())) {
    // Reached by a cooked item whose sprite box overlaps the box around its own tray's collider. A
    // burnt item has baked false, so it falls through and returns to the burner.
    isPlacedToPanel = true;
    stop = true;
    allWorkDone = true;
    if (myAudioSource) myAudioSource->Stop();
    self->SetPosition(mainOriginalPosition);
    // The common return step below moves the item to previousPosition, so this must be the tray
    // spot or the served item would jump back to the burner.
    previousPosition = mainOriginalPosition;
    auto* tray = myTray->GetComponent<TrayManager>();
    if (tray && tray->activeObject) {
      // Parented to the active order, the served item belongs to that order's object; the tick
      // then marks the grill line.
      self->SetParent(tray->activeObject.get(), true);
      tray->ActiveTickOnServedThing(item_names::kBurnerObject);
    } else {
      ReportMissing(myTray->gameObject(), "a TrayManager with a taken order");
    }
    ShowPepper(true);
  }
  // False just after a raw item was put on a burner, which the first branch has already placed and
  // set cooking. Other releases go through here: a raw item that missed the burners goes back to
  // its tray, an unserved cooked or burnt one to its burner, a served one to its tray spot.
  if (!RawOnBurner()) {
    self->SetPosition({previousPosition.x, previousPosition.y, 0});
    self->SetLocalScale(originalScale);
    stop = false;
    selectedItem = nullptr;
    // The sound resumes just for an item still on the burner; on the tray, raw or served, it stays
    // silent.
    if (isPlacedToBurner && !isPlacedToPanel) {
      ShowBeforeServe(true);
      if (myAudioSource) myAudioSource->Play();
    }
    ShowPepper(true);
    SetLayerOfShownSprites(*self, layers::kTableAndItem);
  }
  // Also needed for the raw item just put on a burner, which skipped the block above and would
  // otherwise still count as held.
  selectedItem = nullptr;
}

}  // namespace coalside
