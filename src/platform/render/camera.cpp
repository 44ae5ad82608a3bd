/*
 * Converts between logical screen pixels and world units for an orthographic camera, and picks the
 * camera in use. Both conversions start from the object's position and the units per pixel; the
 * object's rotation and scale play no part.
 */
#include "platform/render/camera.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"

namespace engine {

ENGINE_REGISTER(Camera) {
  f.Field("orthographicSize", &Camera::orthographicSize, limits::kCameraSize)
      .Field("aspect", &Camera::aspect, limits::kCameraSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Kinds(kCamera);
}

Vec2 Camera::UnitsPerPixel() const {
  Vec2 view = ViewSize();
  // With the default size 3.2 and aspect 1.5 the view is 9.6 by 6.4, so a 960 by 640 screen gives
  // 0.01 units per pixel.
  return {view.x / Screen::width, view.y / Screen::height};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 eye = gameObject() ? gameObject()->position() : Vec3{};
  Vec2 upp = UnitsPerPixel();
  return {eye.x + (screen.x - Screen::width * 0.5f) * upp.x,
          eye.y + (screen.y - Screen::height * 0.5f) * upp.y, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 eye = gameObject() ? gameObject()->position() : Vec3{};
  Vec2 upp = UnitsPerPixel();
  // A view of zero size maps points to the screen's centre instead of dividing by zero.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {Screen::width * 0.5f + div(world.x - eye.x, upp.x),
          Screen::height * 0.5f + div(world.y - eye.y, upp.y), world.z - eye.z};
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  Camera* first = nullptr;
  for (GameObject* o : World::Current().ActiveWith(kCamera)) {
    for (auto& c : o->components()) {
      if (!(c->kinds() & kCamera) || !c->enabled()) continue;
      auto* cam = static_cast<Camera*>(c.get());
      if (o->tag == "MainCamera") return cam;
      // Remembered only as a fallback, as a tagged camera may still follow.
      if (!first) first = cam;
    }
  }
  return first;
}

}  // namespace engine
