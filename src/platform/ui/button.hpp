#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/click_event.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

// A control clicked by a press and a release over it. The press needs a graphic that catches
// the pointer on this object or below it. Its target graphic (by default the graphic on this
// object) is tinted by state, and the button shrinks a little while held down.
class Button : public Component {
  ENGINE_COMPONENT(Button)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  ClickEvent onClick;

  // Interactable, enabled and shown.
  bool IsInteractable() const;
  // Held down with the pointer over it (set by the UI pointer pass).
  bool pressed() const { return pressed_; }
  void SetPressed(bool on) { pressed_ = on; }
  // The graphic the tint goes to: targetGraphic, else the one on this object.
  Graphic* TintTarget() const;
  Color CurrentTint() const;
  // Runs onClick when interactable (what a completed press and release does).
  void Click();

 private:
  bool pressed_ = false;
};

}  // namespace engine
