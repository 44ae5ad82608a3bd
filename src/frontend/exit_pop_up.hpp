#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"

namespace coalside {

// The main menu's "leave the game?" pop-up. Holding the Back key opens it, unless the privacy
// panel or another pop-up is up, or this press of the key has just closed one. Yes saves and
// quits; no (or Back again) closes it and shows the hidden objects again.
class ExitPopUp : public engine::Behaviour {
  ENGINE_COMPONENT(ExitPopUp)
 public:
  engine::Ref<engine::GameObject> ExitPopBg;
  engine::Ref<engine::GameObject> blackTexture;
  std::vector<engine::Ref<engine::GameObject>> arrayOfObjectsToHide;
  engine::Ref<engine::GameObject> privacyPolicyObject;
  engine::Ref<engine::AudioSource> buttonAudioSource;
  std::shared_ptr<engine::AudioClip> buttonClickSound;

  void Start() override;
  void Update() override;
  void YesButton();
  void NoButton();

 private:
  void Click();
  void SetShown(bool open);
};

}  // namespace coalside
