#include "platform/ui/ui_pointer_service.hpp"

#include "platform/input/input.hpp"
#include "platform/input/pointer_capture.hpp"

namespace engine {

[[maybe_unused]] static const bool registered =
    (World::RegisterService<UIPointerService>(UIPointerService::kOrder), true);

UIPointerService::UIPointerService() {
  PointerCapture::uiOwnsPress = false;
}

Button* UIPointerService::ButtonUnder(World& world, Vec2 screen) {
  UI::Collect(world, items_, nullptr, false);
  return UI::ButtonFor(UI::Raycast(items_, screen));
}

void UIPointerService::OnPhase(Phase phase, World& world) {
  // Who owns the press is judged against what the player saw, the screen of the last frame,
  // before any handler of this frame reads the pointer.
  if (phase == Phase::BeginFrame) {
    if (Input::PointerDown()) {
      UI::Collect(world, items_, nullptr, false);
      PointerCapture::uiOwnsPress = UI::Raycast(items_, Input::PointerPosition()) != nullptr;
    } else if (!Input::PointerHeld() && !Input::PointerUp()) {
      PointerCapture::uiOwnsPress = false;
    }
    return;
  }
  if (phase != Phase::Pointer) return;
  // The button the press goes to is picked after the frame's handlers, so a control that a
  // handler made ready in this frame takes the press, as it did before.
  Vec2 at = Input::PointerPosition();
  bool fresh = false;  // items_ already collected this phase
  if (Input::PointerDown()) {
    fresh = true;
    if (Button* old = pressed_.get()) old->SetPressed(false);
    pressed_ = nullptr;
    UI::Collect(world, items_, nullptr, false);
    Graphic* hit = UI::Raycast(items_, at);
    if (hit) PointerCapture::uiOwnsPress = true;
    Button* b = UI::ButtonFor(hit);
    if (b && b->IsInteractable()) pressed_ = b;
  }
  Button* b = pressed_.get();
  if (!b) return;
  bool over = (fresh ? UI::ButtonFor(UI::Raycast(items_, at)) : ButtonUnder(world, at)) == b;
  if (Input::PointerUp()) {
    b->SetPressed(false);
    pressed_ = nullptr;
    if (over && b->IsInteractable()) b->onClick.Invoke();
    return;
  }
  b->SetPressed(over && Input::PointerHeld() && b->IsInteractable());
}

void UIPointerService::OnComponentDestroyed(Component* c) {
  if (pressed_.get() == c) pressed_ = nullptr;
}

}  // namespace engine
