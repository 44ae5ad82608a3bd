/*
 * Takes a juice glass from filling to its return, and swaps a dish's finished parts for one
 * combined look. The glass waits in Update until its elements are shown, then the mouse handlers
 * carry it; dropped on a free juicer it runs StartJuicing and JuiceStep1 to JuiceStep3, each
 * started by the end of the one before. The stop flag bars dragging during that chain and again
 * after the glass is back on its tray.
 */
#include "kitchen/juice/glass_item_handler.hpp"

#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "platform/data/reflect.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/input/input.hpp"
#include "platform/tween/tweens.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(GlassItemHandler) {
  using G = GlassItemHandler;
  f.Field("arrayOfGlassElements", &G::arrayOfGlassElements)
      .Field("juiceLayer", &G::juiceLayer)
      .Field("arrayOfArea", &G::arrayOfArea)
      .Field("juiceColor", &G::juiceColor)
      .State("stop", &G::stop)
      .State("isGlassFiled", &G::isGlassFiled)
      .State("isGlassJuiceDone", &G::isGlassJuiceDone)
      .State("isBackToTray", &G::isBackToTray)
      .State("originalPosition", &G::originalPosition)
      .State("mainOriginalPosition", &G::mainOriginalPosition);
}

ENGINE_REGISTER(BBQMixerChecker) {
  f.Field("arrayOfMixtures", &BBQMixerChecker::arrayOfMixtures)
      .State("isMixureDone", &BBQMixerChecker::isMixureDone);
}

namespace {
// Shown objects of a set, and whether every one is shown (a missing entry never is).
bool AllShown(const std::vector<engine::Ref<engine::GameObject>>& set) {
  // An empty set passes as complete, so a glass with no listed elements counts as filled at its
  // first check.
  for (const auto& o : set)
    if (!o || !o->activeSelf()) return false;
  return true;
}
}  // namespace

void GlassItemHandler::Start() {
  myCamera = engine::Camera::main();
  // Two resting places start out equal: originalPosition later moves to the juicer's spout, while
  // mainOriginalPosition keeps the place on the tray.
  originalPosition = mainOriginalPosition = gameObject()->position();
  // Order type, tray.
  engine::GameObject* order = gameObject()->parent();
  engine::GameObject* tray = order ? order->parent() : nullptr;
  // The tray is remembered here because the parent chain no longer leads to it once the glass
  // hangs under a juicer.
  if (tray) myTray = tray->GetComponent<engine::PolygonCollider2D>();
  if (!myTray) ReportMissing(gameObject(), "a tray with a PolygonCollider2D two levels up");
}

void GlassItemHandler::Update() {
  // Once set, the flag stays set; JuiceStep1 hides elements again, and a fresh check would then
  // call the glass unfilled.
  if (!isGlassFiled) CheckIsGlassFilled();
}

void GlassItemHandler::CheckIsGlassFilled() {
  if (AllShown(arrayOfGlassElements)) isGlassFiled = true;
}

void GlassItemHandler::OnMouseDown() {
  if (!Carriable()) return;
  SoundManager::Effect(*this, &SoundManager::buttonClick);
  ShiftSortingOrder(*gameObject(), 100);
  offset = gameObject()->position() - PointerWorldPoint(myCamera.get());
}

void GlassItemHandler::OnMouseDrag() {
  if (!Carriable()) return;
  engine::Vec2 p = engine::Input::PointerPosition();
  curScreenPoint = {p.x, p.y, 0};
  curPosition = PointerWorldPoint(myCamera.get()) + offset;
  gameObject()->SetPosition(curPosition);
}

// Returns the first juicer in list order that is active, free and touched by the glass's sprite
// box, or null.
engine::GameObject* GlassItemHandler::FreeJuicerUnder() const {
  const engine::Bounds glass = SpriteBox(*gameObject());
  for (const auto& area : arrayOfArea) {
    engine::SpriteRenderer* sprite = area.get();
    if (!sprite) continue;
    engine::GameObject* juicer = sprite->gameObject();
    // Spout point and pouring particles; a third child is a glass being juiced.
    if (juicer->childCount() != 2 || !juicer->activeInHierarchy()) continue;
    if (BoxesOverlap(sprite->bounds(), glass)) return juicer;
  }
  return nullptr;
}

// A filled glass goes to a free juicer, and a juiced one dropped over its tray settles there.
// Otherwise it returns to originalPosition: its tray place before juicing, the spout afterwards.
void GlassItemHandler::OnMouseUp() {
  if (!Carriable()) return;
  engine::GameObject* self = gameObject();
  if (!isGlassJuiceDone) {
    if (engine::GameObject* juicer = FreeJuicerUnder()) {
      StartJuicing(*juicer);
      return;
    }
  } else if (!isBackToTray && myTray && BoxesOverlap(myTray->bounds(), SpriteBox(*self))) {
    // Final this time: JuiceStep3, which clears the flag, has already run, so the glass can no
    // longer be dragged.
    stop = true;
    isBackToTray = true;
    auto* tray = myTray->GetComponent<TrayManager>();
    if (tray && tray->activeObject) self->SetParent(tray->activeObject.get(), true);
    self->SetPosition(mainOriginalPosition);
    originalPosition = mainOriginalPosition;
    // The new name lets a lookup for kStrawObject, such as the slot search in DropOnTrays, find
    // the straw slot.
    if (engine::GameObject* straw = self->Find(item_names::kLockedStrawObject))
      straw->name = item_names::kStrawObject;
  }
  ShiftSortingOrder(*self, -100);
  self->SetPosition(originalPosition);
}

void GlassItemHandler::StartJuicing(engine::GameObject& juicer) {
  engine::GameObject* self = gameObject();
  stop = true;
  // The tray must be reached through the parents before SetParent below replaces them.
  if (engine::GameObject* order = self->parent())
    if (engine::GameObject* trayObject = order->parent())
      if (auto* tray = trayObject->GetComponent<TrayManager>()) tray->juiceGlassObject = self;
  self->SetParent(&juicer, true);
  originalPosition = juicer.GetChild(0)->position();
  engine::Ref<engine::GameObject> glass = self;
  engine::Ref<engine::GameObject> juicerRef = &juicer;
  engine::Tweens::Rotate(glass, {0, 0, 88.7f}, 1);
  engine::Ref<GlassItemHandler> handler = this;
  // The target is relative to the juicer, now the parent. The chain takes 1 second here, 2 in
  // JuiceStep1 (delay and move) and 2 in JuiceStep2, 5 in all.
  engine::Tweens::LocalMove(glass, {0.465f, 1.044f, 0}, 1).OnComplete([handler, juicerRef] {
    if (handler) handler->JuiceStep1(juicerRef);
  });
}

// The tweens belong to the glass: if it goes with its customer, the steps never come.
void GlassItemHandler::JuiceStep1(engine::Ref<engine::GameObject> juicer) {
  // Leaves the last element shown: of four, indexes 0 to 2 are hidden. Writing i + 1 on the left
  // also keeps an empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < arrayOfGlassElements.size(); ++i)
    if (arrayOfGlassElements[i]) arrayOfGlassElements[i]->SetActive(false);
  if (engine::GameObject* fruit = gameObject()->Find(item_names::kFruitPS))
    if (auto* ps = fruit->GetComponent<engine::ParticleSystem>()) ps->Play();
  engine::Ref<engine::GameObject> glass = gameObject();
  engine::Tweens::Rotate(glass, {0, 0, 0}, 1).SetDelay(1);
  engine::Ref<GlassItemHandler> handler = this;
  // Runs alongside the rotation with the same delay and length, so one completion callback serves
  // both.
  engine::Tweens::Move(glass, originalPosition, 1).SetDelay(1).OnComplete([handler, juicer] {
    if (handler) handler->JuiceStep2(juicer);
  });
}

void GlassItemHandler::JuiceStep2(engine::Ref<engine::GameObject> juicer) {
  if (engine::GameObject* fruit = gameObject()->Find(item_names::kFruitPS))
    if (auto* ps = fruit->GetComponent<engine::ParticleSystem>()) ps->Stop();
  if (juicer && juicer->childCount() > 1)
    if (auto* pour = juicer->GetChild(1)->GetComponent<engine::ParticleSystem>()) {
      // The particles belong to the juicer, which serves different glasses, so the colour is set
      // before each pour.
      pour->startColor = juiceColor;
      pour->Play();
    }
  SoundManager::Effect(*this, &SoundManager::juicerSound);
  if (!juiceLayer) {
    ReportMissing(gameObject(), "a juiceLayer");
    // Goes straight to the last step; otherwise stop would stay set and the glass could never be
    // picked up.
    JuiceStep3();
    return;
  }
  juiceLayer->SetActive(true);
  // Starts from nothing so that the tween shows the juice rising to full size.
  juiceLayer->SetLocalScale({0, 0, 0});
  engine::Ref<GlassItemHandler> handler = this;
  engine::Tweens::Scale(juiceLayer, {1, 1, 1}, 2).OnComplete([handler] {
    if (handler) handler->JuiceStep3();
  });
}

void GlassItemHandler::JuiceStep3() {
  stop = false;
  isGlassJuiceDone = true;
  // Reached through myTray, since the glass is still a child of the juicer at this point.
  auto* tray = myTray ? myTray->GetComponent<TrayManager>() : nullptr;
  if (tray)
    tray->ActiveTickOnServedThing(item_names::kJuicerObject);
  else
    ReportMissing(gameObject(), "a TrayManager on its tray");
}

void BBQMixerChecker::Update() {
  if (!isMixureDone) CheckIsGlassFilled();
}

void BBQMixerChecker::CheckIsGlassFilled() {
  if (!AllShown(arrayOfMixtures)) return;
  // Set before the parts are hidden, so Update does not test them again.
  isMixureDone = true;
  // No null test is needed, because AllShown has already refused a set with a missing entry.
  for (auto& part : arrayOfMixtures) part->SetActive(false);
  if (gameObject()->childCount() > 0)
    gameObject()->GetChild(0)->SetActive(true);
  else
    ReportMissing(gameObject(), "a first child to show as the combined look");
}

}  // namespace coalside
