#pragma once
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace engine {

class World;
class Graphic;
class Button;

// Geometry of the screen-space UI. Canvas pixels have their origin at the canvas centre, y up;
// a UI object's local position is in pixels from its parent. For dumps and world-space
// comparisons a UI point maps to world units as camera.xy + canvasPixels * 0.01.
class UI {
 public:
  // One graphic to draw, in drawing order, with its object's transform to canvas pixels.
  struct Item {
    Graphic* graphic;
    Affine2D toCanvas;
    Rect local;  // the graphic's rectangle in its object's local pixels
  };

  // The canvas object whose subtree holds `object` (the outermost one), or null.
  static GameObject* CanvasOf(GameObject* object);
  // The object's local pixels to canvas pixels; false (identity) when not under a canvas.
  static bool ToCanvas(GameObject* object, Affine2D& out);
  // The object's rectangle in its local pixels: its UIRect, else its graphic's natural size
  // centred on it, else empty.
  static Rect LocalRect(GameObject* object);
  // Screen pixels (origin bottom left, y up) of the box around the object's rectangle; empty
  // for objects outside any canvas.
  static Rect ScreenRect(GameObject* object);
  // The middle of the object's rectangle in world units (z of its canvas); the position for
  // objects outside any canvas.
  static Vec3 WorldCenter(GameObject* object);
  // Is the screen point inside the item's rectangle (edges included)?
  static bool Hits(const Item& item, Vec2 screen);

  // Every shown, enabled graphic of every canvas, in drawing order (canvases by sortingOrder,
  // then hierarchy order; inside a canvas, hierarchy order). With `pressVisual` the pressed
  // buttons' subtrees are shrunk as drawn. Buttons met on the way go to `buttons` if given.
  static void Collect(World& world, std::vector<Item>& out, std::vector<Button*>* buttons,
                      bool pressVisual);
  // The top-most visible item under the point that catches the pointer, or null.
  static Graphic* Raycast(const std::vector<Item>& items, Vec2 screen);
  // The button a press on this graphic goes to: on its object or the nearest one above it
  // inside the canvas. Null when none.
  static Button* ButtonFor(Graphic* graphic);
  // Puts every outermost canvas on the main camera at 0.01 world units per pixel.
  static void FollowCamera(World& world);
};

}  // namespace engine
