/*
 * Shared helpers for kitchen objects that the finger picks up and drops. They turn the pointer
 * into a world point, work out the box in which a press counts, and restyle sprites while
 * something is carried. A drop runs in two halves: DropOnTrays finds the trays that accept the
 * carried box and passes each to the caller's callback, and ServeOnTray, given that TrayDrop,
 * records, ticks and shows the product.
 */
#include "kitchen/items/kitchen_input.hpp"

#include "kitchen/items/product_details.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/physics/press_callbacks.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/sys/log.hpp"

namespace coalside {

namespace {
// The tray-placement rules run for a station; their message names the tray the content got wrong.
void LogMissing(const engine::GameObject* tray, const std::string& what) {
  engine::Log::Error(tray->Path() + ": the kitchen needs " + what);
}

// The name is extended before the checks, so a tray without ProductDetails or a product without a
// carrier is still recorded there. With both present the numbers add up: a tray at price 10 taking
// a carrier of 5 stands at 15.
void AddProductToTray(engine::GameObject& tray, const std::string& productName,
                      const ProductDetails* carrier) {
  tray.name += "_" + productName;
  auto* values = tray.GetComponent<ProductDetails>();
  if (!values) {
    LogMissing(&tray, "a ProductDetails to add the product's price to");
    return;
  }
  if (!carrier) return;
  values->ProductID += carrier->ProductID;
  values->ProductPrice += carrier->ProductPrice;
}

}  // namespace

engine::Vec3 PointerWorldPoint(const engine::Camera* camera) {
  if (!camera) camera = engine::Camera::main();
  engine::Vec2 p = engine::Input::PointerPosition();
  // With no camera at all, the raw screen coordinates stand in for the world point.
  engine::Vec3 w = camera ? camera->ScreenToWorldPoint({p.x, p.y, 0}) : engine::Vec3{p.x, p.y, 0};
  w.z = 0;
  return w;
}

// Colliders catch presses within a fingertip's box too.
[[maybe_unused]] static const bool kFingertipSet =
    (engine::PressCallbacks::minTouchSide = kMinTouchSide, true);

engine::Bounds TouchBox(const engine::GameObject& object) {
  bool readsPointer = false;
  for (const auto& c : object.components())
    readsPointer = readsPointer || dynamic_cast<const ReadsPointerItself*>(c.get()) != nullptr;
  const engine::Collider2D* collider = nullptr;
  // A pointer-reading object skips the collider search, so its sprite decides; for others the
  // first enabled collider wins.
  if (!readsPointer)
    for (auto* c : object.GetComponents<engine::Collider2D>())
      if (c->enabled()) {
        collider = c;
        break;
      }
  return engine::PressCallbacks::TouchBox(collider ? collider->bounds() : SpriteBox(object));
}

bool TouchBoxContains(const engine::GameObject& object, engine::Vec3 point) {
  return TouchBox(object).Contains(point);
}

bool BoxesOverlap(const engine::Bounds& a, const engine::Bounds& b) {
  return a.Intersects(b);
}

engine::Bounds SpriteBox(const engine::GameObject& object) {
  if (auto* r = object.GetComponent<engine::SpriteRenderer>()) return r->bounds();
  // Without a sprite the box has no size, but TouchBox still grows it into a pressable one.
  return {object.position(), {0, 0, 0}};
}

void SetLayerOfShownSprites(engine::GameObject& root, const std::string& layer) {
  // A hidden object ends the descent, so shown flags further down do not matter and that whole
  // branch keeps its layer.
  if (!root.activeSelf()) return;
  for (auto* r : root.GetComponents<engine::SpriteRenderer>()) r->sortingLayerName = layer;
  for (auto& child : root.children()) SetLayerOfShownSprites(*child, layer);
}

// A relative shift keeps the order of the parts among themselves, and the opposite shift undoes
// it.
void ShiftSortingOrder(engine::GameObject& root, int by) {
  for (auto* r : root.GetComponents<engine::SpriteRenderer>()) r->sortingOrder += by;
  for (auto& child : root.children()) ShiftSortingOrder(*child, by);
}

int DropOnTrays(const std::vector<engine::Ref<engine::GameObject>>& areas, const TrayDropRule& rule,
                const std::string& slotName, const engine::Bounds& carried,
                const std::function<void(TrayDrop&)>& take) {
  int taken = 0;
  for (const auto& areaRef : areas) {
    engine::GameObject* area = areaRef.get();
    if (!area || area->childCount() == 0) continue;
    engine::GameObject* tray = area->GetChild(0);
    auto* manager = tray->GetComponent<TrayManager>();
    if (!manager) {
      LogMissing(tray, "a TrayManager (the first child of a target area is a tray)");
      continue;
    }
    engine::GameObject* order = manager->activeObject.get();
    if (!order) continue;
    engine::GameObject* slot =
        rule.slotIsDirectChild ? order->Find(slotName) : order->FindInSubtree(slotName);
    if (!slot) continue;
    auto* collider = tray->GetComponent<engine::Collider2D>();
    if (!collider || !BoxesOverlap(collider->bounds(), carried)) continue;
    // Read before the callback runs, because ServeOnTray shows the slot and the earlier state
    // would be lost.
    const bool hidden = !slot->activeSelf();
    if (!hidden && rule.skipShownSlot) continue;
    TrayDrop drop{*tray, *manager, *slot, hidden};
    take(drop);
    ++taken;
    // Reached only after a tray has taken the product; trays passed over above do not end the
    // search.
    if (rule.stopAtFirstTray) break;
  }
  return taken;
}

void ServeOnTray(TrayDrop& drop, const std::string& reportName, const std::string& productName,
                 const ProductDetails* carrier) {
  // A slot already shown adds no second name or price, though the report below still goes out.
  if (drop.slotWasHidden) AddProductToTray(drop.tray, productName, carrier);
  drop.manager.ActiveTickOnServedThing(reportName);
  drop.slot.SetActive(true);
}

}  // namespace coalside
