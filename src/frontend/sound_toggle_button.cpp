#include "frontend/sound_toggle_button.hpp"

#include "platform/audio/audio_listener.hpp"
#include "platform/data/reflect.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(SoundToggleButton) {
  f.Field("onSprite", &SoundToggleButton::onSprite)
      .Field("offSprite", &SoundToggleButton::offSprite)
      .Method("Toggle", &SoundToggleButton::Toggle);
}

// Any non-zero value means on, as everywhere the setting is read.
bool SoundToggleButton::SoundOn() {
  return SavedProgress::Get(keys::kSoundStatus) != 0;
}

void SoundToggleButton::Start() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(this, [this] { Toggle(); });
  Apply();
}

void SoundToggleButton::Toggle() {
  SavedProgress::Set(keys::kSoundStatus, SoundOn() ? 0 : 1);
  Apply();
}

void SoundToggleButton::Apply() {
  bool on = SoundOn();
  engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
  if (auto* image = GetComponent<engine::Image>()) image->sprite = on ? onSprite : offSprite;
}

}  // namespace coalside
