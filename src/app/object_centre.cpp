/*
 * Finds the point that stands for an object, in world units or in screen pixels, with canvas
 * elements measured by their rectangle and other objects by their place in the world.
 */
#include "app/object_centre.hpp"

#include "app/input_script.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/ui.hpp"

namespace coalside {

engine::Vec3 WorldPositionOf(engine::GameObject* object) {
  if (engine::UI::CanvasOf(object)) return engine::UI::WorldCenter(object);
  return object->position();
}

// Leaves screen untouched when the path finds nothing, so callers must test the result.
bool ScreenCentreOfPath(const std::string& path, engine::Vec2& screen) {
  engine::GameObject* o = engine::World::Current().FindPath(path);
  if (!o) return false;
  if (engine::UI::CanvasOf(o)) {
    engine::Rect r = engine::UI::ScreenRect(o);
    screen = {r.x + r.w / 2, r.y + r.h / 2};
    return true;
  }
  engine::Vec3 world = o->position();
  // A collider's centre wins over a sprite's; with neither, the transform's position stands.
  if (auto* c = o->GetComponent<engine::Collider2D>())
    world = c->bounds().center;
  else if (auto* s = o->GetComponent<engine::SpriteRenderer>())
    world = s->bounds().center;
  engine::Camera* cam = engine::Camera::main();
  engine::Vec3 p = cam ? cam->WorldToScreenPoint(world) : world;
  screen = {p.x, p.y};
  return true;
}

}  // namespace coalside
