/*
 * Keeps a button's picture and the game's sound in line with the saved sound setting. Start hooks
 * Toggle to the Button on the same object, if there is one, and both Start and Toggle end in
 * Apply, which reads the setting afresh.
 */
#include "frontend/sound_toggle_button.hpp"

#include "platform/data/reflect.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "services/game_settings.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(SoundToggleButton) {
  f.Field("onSprite", &SoundToggleButton::onSprite)
      .Field("offSprite", &SoundToggleButton::offSprite)
      .Method("Toggle", &SoundToggleButton::Toggle);
}

// Any non-zero value means on, as everywhere the setting is read.
bool SoundToggleButton::SoundOn() {
  return GameSettings::SoundOn();
}

void SoundToggleButton::Start() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(this, [this] { Toggle(); });
  Apply();
}

void SoundToggleButton::Toggle() {
  // The value must be saved before Apply runs, since Apply takes the state from the setting and
  // not from an argument.
  SavedProgress::Set(keys::kSoundStatus, SoundOn() ? 0 : 1);
  Apply();
}

void SoundToggleButton::Apply() {
  bool on = SoundOn();
  GameSettings::ApplySound();
  if (auto* image = GetComponent<engine::Image>()) image->sprite = on ? onSprite : offSprite;
}

}  // namespace coalside
