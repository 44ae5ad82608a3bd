#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Orthographic camera looking down -z at the drawing plane. `orthographicSize` is half the
// visible height in world units; `aspect` is width over height.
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
  // The camera tagged "MainCamera" that is active, else the first active camera.
  static Camera* main();
};

}  // namespace engine
