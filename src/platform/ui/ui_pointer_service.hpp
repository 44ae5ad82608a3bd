#pragma once
#include <vector>

#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui.hpp"

namespace engine {

// Pointer over the UI, before the world sees it. At the start of the frame a press on a graphic
// that catches the pointer makes the gesture the UI's: PointerCapture::uiOwnsPress stays set
// until the frame after the release, so that neither colliders nor the objects that poll the
// pointer take it. The button the press goes to is picked after the frame's handlers (a control
// made ready in that frame still takes it). A button clicks when the press and the release are
// both over it and it is interactable at both moments.
class UIPointerService : public WorldService {
 public:
  UIPointerService();
  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override {
    return PhaseBit(Phase::BeginFrame) | PhaseBit(Phase::Pointer);
  }
  void OnComponentDestroyed(Component* c) override;

  // The button held down by the current gesture, or null.
  Button* pressedButton() const { return pressed_.get(); }

  static constexpr int kOrder = -90;

 private:
  Button* ButtonUnder(World& world, Vec2 screen);
  Ref<Button> pressed_;
  std::vector<UI::Item> items_;
};

}  // namespace engine
