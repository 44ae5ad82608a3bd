#pragma once
#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

// The settings pop-up of the main menu and the pause page, opened by their gear buttons: music,
// effects and the assist mode switched on and off, and the language of the texts. Every change
// is saved at once and heard or read at once; the close button or Back closes it.
class SettingsPage : public engine::Behaviour {
  ENGINE_COMPONENT(SettingsPage)
 public:
  // Dims what is behind it and catches every press while open.
  engine::Ref<engine::GameObject> page;
  // Each switch: its button's image (onSprite or offSprite) and its label ("On" or "Off").
  engine::Ref<engine::Image> musicImage, effectsImage, assistImage;
  engine::Ref<engine::Text> musicText, effectsText, assistText;
  engine::Ref<engine::Text> languageText;
  engine::Sprite onSprite;
  engine::Sprite offSprite;

  void Start() override;
  void Open();
  void Close();
  void ToggleMusic();
  void ToggleEffects();
  void ToggleAssist();
  // The next language of the list, after the last the system's again.
  void NextLanguage();

  // What the language button says for a saved choice.
  static std::string LanguageLabel(int32_t choice);

 private:
  void Show();
  void ShowSwitch(const engine::Ref<engine::Image>& image, const engine::Ref<engine::Text>& text,
                  bool on);
};

}  // namespace coalside
