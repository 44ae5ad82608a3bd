/*
 * Turns pointer input into mouse callbacks on the object whose collider was pressed. On a press,
 * the main camera maps the pointer to a world point and FrontMostAt picks the collider there; its
 * object is then held in pressed_ until release, the next press, or its loss. Drag and release go
 * to that held object without another hit test.
 */
#include "platform/physics/press_callbacks.hpp"

#include <algorithm>
#include <tuple>

#include "platform/input/input.hpp"
#include "platform/input/pointer_capture.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace engine {

// After the UI's pointer dispatch, which decides whether the UI owns the press.
[[maybe_unused]] static const bool registered = (World::RegisterService<PressCallbacks>(10), true);

Bounds PressCallbacks::TouchBox(const Bounds& shape) {
  Bounds box = shape;
  // Extents are half sizes: with minTouchSide 1, a 0.4 by 2 shape has extents 0.2 and 1, which
  // become 0.5 and 1, a box of 1 by 2.
  box.extents.x = std::max(box.extents.x, minTouchSide / 2);
  box.extents.y = std::max(box.extents.y, minTouchSide / 2);
  return box;
}

Collider2D* PressCallbacks::FrontMostAt(World& world, Vec2 worldPoint) {
  Scene* scene = world.activeScene();
  const int defaultLayer = scene ? scene->SortingLayerIndex("Default") : 0;
  Collider2D* best = nullptr;
  // (layer, order, -z): larger is nearer the viewer.
  std::tuple<int, int, float> bestRank{};
  for (GameObject* o : world.ActiveWith(kCollider)) {
    Collider2D* hit = nullptr;
    for (auto& c : o->components()) {
      if (!(c->kinds() & kCollider) || !c->enabled()) continue;
      auto* collider = static_cast<Collider2D*>(c.get());
      const Bounds touch = TouchBox(collider->bounds());
      const Vec3 lo = touch.min(), hi = touch.max();
      // At 0 the touch box equals the shape's bounds, whose corners can lie outside a turned
      // shape, so it must not count as a hit.
      const bool inTouchBox = minTouchSide > 0 && worldPoint.x >= lo.x && worldPoint.x <= hi.x &&
                              worldPoint.y >= lo.y && worldPoint.y <= hi.y;
      if (inTouchBox || collider->OverlapPoint(worldPoint)) {
        hit = collider;
        // One hit is enough, since the rank below depends on the object and not on which of its
        // colliders was hit.
        break;
      }
    }
    if (!hit) continue;
    int layer = defaultLayer, order = 0;
    if (o->componentKinds() & kSpriteRenderer)
      if (auto* renderer = o->GetComponent<SpriteRenderer>()) {
        layer = scene ? scene->SortingLayerIndex(renderer->sortingLayerName) : 0;
        order = renderer->sortingOrder;
      }
    // Compared left to right: layer 1, order 0 beats layer 0, order 9, and z counts only when both
    // are equal.
    std::tuple<int, int, float> rank{layer, order, -o->LocalToWorld().tz};
    // Later objects win ties, as they are drawn later.
    if (!best || rank >= bestRank) {
      best = hit;
      bestRank = rank;
    }
  }
  return best;
}

void PressCallbacks::OnPhase(Phase phase, World& world) {
  if (phase != Phase::Pointer) return;

  if (Input::PointerDown()) {
    // Cleared before the UI check, so a press the UI owns leaves no earlier target to drag or
    // release.
    pressed_.Reset();
    if (!PointerCapture::uiOwnsPress)
      if (Camera* camera = Camera::main()) {
        Vec2 screen = Input::PointerPosition();
        Vec2 at = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
        if (Collider2D* target = FrontMostAt(world, at)) {
          // Set before the handlers run, so pressed() already names the object inside OnMouseDown.
          pressed_ = target->gameObject();
          pressFrame_ = world.frame();
          world.SendToBehaviours(target->gameObject(), "OnMouseDown",
                                 [](Behaviour& b) { b.OnMouseDown(); });
        }
      }
  }

  // A press target that died or was hidden drops out of the gesture.
  GameObject* target = pressed_.get();
  if (target && !target->activeInHierarchy()) {
    pressed_.Reset();
    target = nullptr;
  }

  if (target && Input::PointerHeld() && world.frame() > pressFrame_)
    world.SendToBehaviours(target, "OnMouseDrag", [](Behaviour& b) { b.OnMouseDrag(); });

  if (Input::PointerUp()) {
    // Fetched again because a drag handler may have destroyed the object.
    target = pressed_.get();
    pressed_.Reset();
    if (target && target->activeInHierarchy())
      world.SendToBehaviours(target, "OnMouseUp", [](Behaviour& b) { b.OnMouseUp(); });
    PointerCapture::uiOwnsPress = false;
  }
}

}  // namespace engine
