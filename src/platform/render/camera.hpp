#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Orthographic camera looking along +z at the drawing plane: what lies in front of it has a
// larger z (a camera at z = -10 sees sprites at z = 0 at a distance of 10). `orthographicSize`
// is half the visible height in world units; `aspect` is width over height. The whole logical
// screen (Screen::width x Screen::height) shows the camera's view, whatever the aspect.
class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float orthographicSize = 3.2f;
  float aspect = 1.5f;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  // Screen point (logical pixels, origin bottom left; z = distance in front of the camera) to
  // world point, and back.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Visible world size (width, height) and world units per screen pixel on each axis.
  Vec2 ViewSize() const { return {2 * orthographicSize * aspect, 2 * orthographicSize}; }
  Vec2 UnitsPerPixel() const;
  // The camera tagged "MainCamera" that is active, else the first active camera.
  static Camera* main();
};

}  // namespace engine
