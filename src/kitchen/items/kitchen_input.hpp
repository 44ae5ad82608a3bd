#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/input.hpp"
#include "platform/input/pointer_capture.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace coalside {

class ProductDetails;
class TrayManager;

// The pointer handlers of a polling kitchen object for this frame: a press that began wins
// over a release, a release over a drag. A tap whose press and release fall in the same frame
// is a press and then a release, so nothing stays in the hand after the finger has lifted.
// A gesture that began on a page, pop-up or panel over the kitchen is not the kitchen's.
template <class T>
void DispatchTouch(T& object) {
  using engine::WorldPointer;
  if (WorldPointer::Down()) {
    object.OnTouchBegin();
    if (WorldPointer::Up()) object.OnTouchEnded();
  } else if (WorldPointer::Up()) {
    object.OnTouchEnded();
  } else if (WorldPointer::Held()) {
    object.OnTouchMoved();
  }
}

// The pointer's world point at depth 0, through the given camera (none: the main camera).
engine::Vec3 PointerWorldPoint(const engine::Camera* camera);

// A fingertip: everything a finger picks up or taps in a level answers within a box at least
// this wide and tall, in world units (about 46 CSS px on a phone 390 px tall).
inline constexpr float kMinTouchSide = 0.75f;

// Marks a behaviour that reads the pointer itself every frame (DispatchTouch) and tests the
// press against its object's drawn sprite, whatever colliders the object has.
class ReadsPointerItself {
 public:
  virtual ~ReadsPointerItself() = default;
};

// The box in which a press takes the object: the box of the shape its press is tested against
// (the drawn sprite of an object with a behaviour that reads the pointer itself, otherwise its
// collider, otherwise its sprite), grown about its middle to at least kMinTouchSide on each side.
// The box sits at the shape's depth. Everything that aims at a thing (the bot too) uses this box.
engine::Bounds TouchBox(const engine::GameObject& object);

// Hit test of a polling object: the point lies in its touch box, edges included. The box sits
// at the sprite's depth, so only objects in the depth-0 plane can be hit.
bool TouchBoxContains(const engine::GameObject& object, engine::Vec3 point);
// "Over": two world boxes overlap, touching included.
bool BoxesOverlap(const engine::Bounds& a, const engine::Bounds& b);
engine::Bounds SpriteBox(const engine::GameObject& object);

// Every shown sprite of the object and its shown children moves to the drawing layer.
void SetLayerOfShownSprites(engine::GameObject& root, const std::string& layer);
// Every sprite of the object and its children, hidden ones included, shifts its drawing order.
void ShiftSortingOrder(engine::GameObject& root, int by);

// What a carrier does on finding a tray under it. A fryer item needs a hidden direct child of
// its name and stops at the first tray; a bottle seasons every tray under it and takes a shown
// slot too; a drag-out dispenser stops at the first tray and takes a shown slot too.
struct TrayDropRule {
  bool slotIsDirectChild;
  bool skipShownSlot;
  bool stopAtFirstTray;
};
inline constexpr TrayDropRule kFryerItemDrop{true, true, true};
inline constexpr TrayDropRule kBottleDrop{false, false, false};
inline constexpr TrayDropRule kDispenserDrop{false, false, true};

struct TrayDrop {
  engine::GameObject& tray;
  TrayManager& manager;
  engine::GameObject& slot;
  bool slotWasHidden;
};

// Goes through the target areas in order: an area counts while it has a child, its first
// child being the tray; the tray needs a taken order, a slot named `slotName` in it, and its
// collider's box over `carried`. Calls `take` for each tray that takes the product and returns
// how many did. The caller reports the item and shows the slot.
int DropOnTrays(const std::vector<engine::Ref<engine::GameObject>>& areas, const TrayDropRule& rule,
                const std::string& slotName, const engine::Bounds& carried,
                const std::function<void(TrayDrop&)>& take);

// The shared placement of a fryer item, bottle or dispenser product: a product new on the tray
// is recorded in its name ("T" becomes "T_product") and its price and identifier are added to
// the tray's; then the name is reported and the slot shown.
void ServeOnTray(TrayDrop& drop, const std::string& reportName, const std::string& productName,
                 const ProductDetails* carrier);

// Whether a countdown run down by frame times is over: on the first frame at which its whole
// time has passed. Frame times are floats whose sums may fall a hair short (fifty frames of
// 1/50 s make a little less than a second), so what is left is kept in double and compared
// with a margin far below any frame's time.
inline bool TimeIsUp(double remaining) {
  return remaining <= 1e-5;
}

}  // namespace coalside
