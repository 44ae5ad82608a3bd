#include "frontend/exit_pop_up.hpp"

#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "services/pop_up_stack.hpp"

namespace coalside {

ENGINE_REGISTER(ExitPopUp) {
  using E = ExitPopUp;
  f.Field("ExitPopBg", &E::ExitPopBg)
      .Field("blackTexture", &E::blackTexture)
      .Field("arrayOfObjectsToHide", &E::arrayOfObjectsToHide)
      .Field("privacyPolicyObject", &E::privacyPolicyObject)
      .Field("buttonAudioSource", &E::buttonAudioSource)
      .Field("buttonClickSound", &E::buttonClickSound)
      .Method("YesButton", &E::YesButton)
      .Method("NoButton", &E::NoButton);
}

void ExitPopUp::Start() {
  if (ExitPopBg) ExitPopBg->SetActive(false);
  if (blackTexture) blackTexture->SetActive(false);
}

void ExitPopUp::Update() {
  // Asked every frame, so that Back closes whatever pop-up is up first (this one included).
  const bool free = PopUpStack::BackReachesScreen();
  if (!engine::Input::BackHeld() || !free || !ExitPopBg) return;
  // Held, not newly pressed: the pop-up, once up, keeps a held key from opening it again.
  if (ExitPopBg->activeSelf()) return;
  if (privacyPolicyObject && privacyPolicyObject->activeSelf()) return;
  engine::Log::Info("Exit Button Pressed");
  // The press that opened it must not close it again this frame.
  PopUpStack::SpendBack();
  SetShown(true);
  PopUpStack::Opened(this, ExitPopBg.get(), [this] { NoButton(); });
}

void ExitPopUp::SetShown(bool open) {
  ExitPopBg->SetActive(open);
  if (blackTexture) blackTexture->SetActive(open);
  for (auto& o : arrayOfObjectsToHide)
    if (o) o->SetActive(!open);
}

void ExitPopUp::Click() {
  if (buttonAudioSource && buttonClickSound) buttonAudioSource->PlayOneShot(buttonClickSound);
}

void ExitPopUp::YesButton() {
  Click();
  // Every write is on disk already; one that failed earlier gets its last try before the end.
  engine::Store::Instance().Save();
  engine::Application::Quit();
}

void ExitPopUp::NoButton() {
  Click();
  if (!ExitPopBg) return;
  SetShown(false);
  PopUpStack::Closed(ExitPopBg.get());
}

}  // namespace coalside
