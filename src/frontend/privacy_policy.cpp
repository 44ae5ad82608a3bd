/*
 * Opens and closes the privacy panel, swapping its visibility with that of the listed buttons and
 * keeping the pop-up stack informed.
 */
#include "frontend/privacy_policy.hpp"

#include "platform/data/reflect.hpp"
#include "services/pop_up_stack.hpp"

namespace coalside {

ENGINE_REGISTER(PrivacyPolicy) {
  f.Field("arrayOfButtonsToHide", &PrivacyPolicy::arrayOfButtonsToHide)
      .Method("OnEnablePolicy", &PrivacyPolicy::OnEnablePolicy)
      .Method("OnDisablePolicy", &PrivacyPolicy::OnDisablePolicy);
}

void PrivacyPolicy::OnEnablePolicy() {
  for (auto& b : arrayOfButtonsToHide)
    if (b) b->SetActive(false);
  gameObject()->SetActive(true);
  // Back is given the same closing path as the button, so the hidden buttons return either way.
  PopUpStack::Opened(this, gameObject(), [this] { OnDisablePolicy(); });
}

void PrivacyPolicy::OnDisablePolicy() {
  for (auto& b : arrayOfButtonsToHide)
    if (b) b->SetActive(true);
  gameObject()->SetActive(false);
  PopUpStack::Closed(gameObject());
}

}  // namespace coalside
