#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Root of a screen-space UI: its subtree is drawn over the world, in hierarchy order, wherever
// the camera is. The reference screen is 960 x 640 pixels, the same as the logical screen.
// Canvases draw in `sortingOrder`, then in hierarchy order. To keep world positions meaningful,
// the canvas object follows the main camera with a scale of 0.01 (100 reference pixels per
// world unit), so a UI object's world position is camera.xy + canvasPixels * 0.01.
// A world-space canvas instead stays where its object is and moves with it (a patience bar
// over a customer); its pixels are its object's local units, so give it a scale of 0.01.
// World-space canvases draw before the screen-space ones.
class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  bool worldSpace = false;

  // Canvases from this order up are system overlays (adverts): they draw even over the
  // immediate-mode pass, so a scene's fade never covers them.
  static constexpr int kOverlayOrder = 30000;
  static constexpr Vec2 kReferenceSize{960, 640};
  static constexpr float kPixelsPerUnit = 100;
};

}  // namespace engine
