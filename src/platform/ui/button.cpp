/*
 * Registers a button's fields and answers what state it is in. Click and the tint judge
 * differently: Click needs the button enabled and active in the hierarchy too, while CurrentTint
 * looks only at the interactable flag and pressed_.
 */
#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/data/reflect.hpp"

namespace engine {

ENGINE_REGISTER(Button) {
  f.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("pressedScale", &Button::pressedScale, limits::kScaleFactor)
      .Field("onClick", &Button::onClick)
      .Show("pressed", [](const Button& b) { return b.pressed(); })
      .Kinds(kButton);
}

bool Button::IsInteractable() const {
  return interactable && enabled() && gameObject() && gameObject()->activeInHierarchy();
}

Graphic* Button::TintTarget() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

Color Button::CurrentTint() const {
  // Tested first, so the disabled colour wins over a press still held.
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
