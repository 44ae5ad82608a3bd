/*
 * Finds where UI objects lie, what order they draw in and which one a pointer meets. Collect sorts
 * the outermost canvases and walks each one's tree, producing a flat list of graphics with their
 * transforms; drawing reads that list forwards and Raycast reads it backwards, so the top-most
 * graphic wins. The walk multiplies transforms downwards from the canvas, while ToCanvas builds
 * the same chain upwards from a single object, without the shrinking of pressed buttons.
 * Screen-space canvases start from the identity, and world-space ones first pass through the main
 * camera, so both end in the same pixels.
 */
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine {
namespace {

// An anchored object moves with its part of the screen.
Affine2D LocalTransform(const GameObject* o) {
  Vec3 at = o->localPosition();
  // The kind bits are a cheap test ahead of the component search. An anchor of 0.5, 0.5 is the
  // centre and needs no shift.
  if (o->componentKinds() & kUIRect)
    if (auto* r = o->GetComponent<UIRect>(); r && (r->anchor.x != 0.5f || r->anchor.y != 0.5f)) {
      Vec2 shift = Screen::AnchorShift(r->anchor);
      at.x += shift.x;
      at.y += shift.y;
    }
  return Affine2D::TRS(at, o->localEulerAngles().z, o->localScale());
}

Rect RectOf(GameObject* o, const Graphic* g) {
  if (o->componentKinds() & kUIRect)
    if (auto* r = o->GetComponent<UIRect>()) return r->LocalRect();
  // Centred on the object's origin: a natural size of 160 by 30 gives a rectangle starting at -80,
  // -15.
  Vec2 s = g->NativeSize();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// Visits an object before its children, so children come later in `out` and draw over their
// parent. `m` already includes the object's own transform.
void Walk(GameObject* o, const Affine2D& m, std::vector<UI::Item>& out,
          std::vector<Button*>* buttons, bool pressVisual) {
  uint32_t kinds = o->componentKinds();
  Affine2D here = m;
  if (kinds & kButton) {
    for (auto& c : o->components()) {
      if (!(c->kinds() & kButton) || !c->enabled()) continue;
      auto* b = static_cast<Button*>(c.get());
      if (buttons) buttons->push_back(b);
      // Applied before the graphics and children are visited, so the whole subtree shrinks around
      // the button's origin.
      if (pressVisual && b->pressed())
        here = here * Affine2D::TRS({}, 0, {b->pressedScale, b->pressedScale, 1});
    }
  }
  if (kinds & kGraphic) {
    for (auto& c : o->components()) {
      if (!(c->kinds() & kGraphic) || !c->enabled()) continue;
      auto* g = static_cast<Graphic*>(c.get());
      out.push_back({g, here, RectOf(o, g)});
    }
  }
  // An inactive child drops out with its whole subtree.
  for (auto& ch : o->children())
    if (ch->activeSelf())
      Walk(ch.get(), here * LocalTransform(ch.get()), out, buttons, pressVisual);
}

bool IsOutermostCanvas(const GameObject* o) {
  if (!(o->componentKinds() & kCanvas)) return false;
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (p->componentKinds() & kCanvas) return false;
  return true;
}

struct CanvasEntry {
  bool screenSpace;
  int order;
  GameObject* object;
};

bool IsWorldSpace(const GameObject* canvasObject) {
  auto* c = canvasObject->GetComponent<Canvas>();
  return c && c->worldSpace;
}

// A world-space canvas's pixels to screen-space canvas pixels, through the main camera.
Affine2D WorldCanvasToScreenCanvas(const GameObject* canvasObject) {
  Camera* cam = Camera::main();
  Vec3 eye = cam ? cam->gameObject()->position() : Vec3{};
  // Half the reference height covers orthographicSize world units: a height of 1000 and a size of
  // 5 would give 100 pixels per unit. Without a camera or a positive size the fixed scale is used.
  float k = cam && cam->orthographicSize > 0
                ? Canvas::kReferenceSize.y * 0.5f / cam->orthographicSize
                : Canvas::kPixelsPerUnit;
  Affine2D view{k, 0, 0, k, -eye.x * k, -eye.y * k, 0, 1};
  return view * canvasObject->LocalToWorld();
}

void Canvases(World& world, std::vector<CanvasEntry>& out) {
  out.clear();
  for (GameObject* o : world.ActiveWith(kCanvas)) {
    // Nested canvases get no entry of their own, since the walk from the outermost one reaches
    // them and would otherwise list their graphics twice.
    if (!IsOutermostCanvas(o)) continue;
    auto* c = o->GetComponent<Canvas>();
    if (c && c->enabled()) out.push_back({!c->worldSpace, c->sortingOrder, o});
  }
  // World-space canvases go first whatever their order, so screen-space ones cover them. The
  // stable sort keeps canvases of equal order in the sequence the world returned them.
  std::stable_sort(out.begin(), out.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.screenSpace != b.screenSpace) return !a.screenSpace;
    return a.order < b.order;
  });
}

}  // namespace

GameObject* UI::CanvasOf(GameObject* object) {
  GameObject* found = nullptr;
  // Keeps climbing after a match, so the last canvas found is the outermost.
  for (GameObject* p = object; p; p = p->parent())
    if (p->componentKinds() & kCanvas) found = p;
  return found;
}

bool UI::ToCanvas(GameObject* object, Affine2D& out) {
  out = Affine2D{};
  GameObject* canvas = CanvasOf(object);
  if (!canvas) return false;
  // Each parent is multiplied on the left, so the object's own transform applies first. The
  // canvas's own transform is left out, which makes its centre the origin.
  for (GameObject* o = object; o != canvas; o = o->parent()) out = LocalTransform(o) * out;
  if (IsWorldSpace(canvas)) out = WorldCanvasToScreenCanvas(canvas) * out;
  return true;
}

Rect UI::LocalRect(GameObject* object) {
  if (!object) return {};
  if (auto* r = object->GetComponent<UIRect>()) return r->LocalRect();
  if (auto* g = object->GetComponent<Graphic>()) return RectOf(object, g);
  return {};
}

Rect UI::ScreenRect(GameObject* object) {
  Affine2D m;
  if (!object || !ToCanvas(object, m)) return {};
  Rect r = LocalRect(object);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 p :
       {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
    // Boxes the transformed corners, so a rotated object reports the upright rectangle around it.
    Vec3 q = m.Apply({p, 0});
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  // Adding half the reference size moves the origin from the canvas centre to the bottom left
  // corner.
  return {lo.x + Canvas::kReferenceSize.x * 0.5f, lo.y + Canvas::kReferenceSize.y * 0.5f,
          hi.x - lo.x, hi.y - lo.y};
}

Vec3 UI::WorldCenter(GameObject* object) {
  if (!object) return {};
  Affine2D m;
  if (!ToCanvas(object, m)) return object->position();
  Rect r = LocalRect(object);
  GameObject* canvas = CanvasOf(object);
  // Goes straight through the canvas's world matrix. Using `m` here would bring in the camera's
  // view.
  if (IsWorldSpace(canvas)) {
    Affine2D chain;
    for (GameObject* o = object; o != canvas; o = o->parent()) chain = LocalTransform(o) * chain;
    return canvas->LocalToWorld().Apply(chain.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0}));
  }
  Vec3 centre = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});
  Camera* cam = Camera::main();
  Vec3 eye = cam ? cam->gameObject()->position() : Vec3{};
  // A centre 50 pixels right of the canvas centre lies 0.5 units right of the camera.
  return {eye.x + centre.x / Canvas::kPixelsPerUnit, eye.y + centre.y / Canvas::kPixelsPerUnit,
          CanvasOf(object)->position().z};
}

bool UI::Hits(const Item& item, Vec2 screen) {
  // A graphic shrunk to nothing (a page tweened to scale 0) has no area to catch anything.
  const Affine2D& m = item.toCanvas;
  // This also keeps Inverse below from being asked for a matrix that has none.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
  Vec2 canvas{screen.x - Canvas::kReferenceSize.x * 0.5f,
              screen.y - Canvas::kReferenceSize.y * 0.5f};
  // Testing in the item's local pixels lets a plain rectangle check work for rotated and scaled
  // items.
  Vec3 p = item.toCanvas.Inverse().Apply({canvas, 0});
  const Rect& r = item.local;
  // A little slack so that a point on an edge stays inside after the round trip.
  constexpr float e = 1e-3f;
  return p.x >= r.x - e && p.x <= r.x + r.w + e && p.y >= r.y - e && p.y <= r.y + r.h + e;
}

void UI::Collect(World& world, std::vector<Item>& out, std::vector<Button*>* buttons,
                 bool pressVisual) {
  out.clear();
  if (buttons) buttons->clear();
  // Not reset: scratch, filled again at each call.
  static thread_local std::vector<CanvasEntry> canvases;
  Canvases(world, canvases);
  for (auto& c : canvases)
    Walk(c.object, c.screenSpace ? Affine2D{} : WorldCanvasToScreenCanvas(c.object), out, buttons,
         pressVisual);
}

Graphic* UI::Raycast(const std::vector<Item>& items, Vec2 screen) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    // A fully transparent graphic (a dimming overlay while nothing is up) catches nothing.
    if (it->graphic->raycastTarget &&
        (it->graphic->DrawColor().a > 0 || it->graphic->raycastWhenClear) && Hits(*it, screen))
      return it->graphic;
  return nullptr;
}

Button* UI::ButtonFor(Graphic* graphic) {
  if (!graphic) return nullptr;
  for (GameObject* o = graphic->gameObject(); o; o = o->parent()) {
    if (o->componentKinds() & kButton)
      for (auto& c : o->components())
        if ((c->kinds() & kButton) && c->enabled()) return static_cast<Button*>(c.get());
    // Tested after the buttons, so a button on the canvas object itself still counts. The climb
    // ends at the nearest canvas, even a nested one.
    if (o->componentKinds() & kCanvas) break;
  }
  return nullptr;
}

void UI::FollowCamera(World& world) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 eye = cam->gameObject()->position();
  constexpr float k = 1 / Canvas::kPixelsPerUnit;
  // The world keeps its canvases from frame to frame while the hierarchy stays as it is: twice
  // a frame, a walk over every object would find the same few.
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    GameObject* o = canvas->gameObject();
    // World-space canvases stay where they were placed, and nested ones move with their parent.
    if (!IsOutermostCanvas(o) || IsWorldSpace(o)) continue;
    Vec3 p = o->position();
    // Position and scale are written only when they differ, so a still camera causes no changes.
    // The canvas keeps its own z.
    if (p.x != eye.x || p.y != eye.y) o->SetPosition({eye.x, eye.y, p.z});
    Vec3 want{k, k, 1};
    if (o->localScale() != want) o->SetLocalScale(want);
  }
}

}  // namespace engine
