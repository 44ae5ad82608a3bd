/*
 * Shows the settings page and turns each button press into a saved value. A toggle or language
 * change writes to SavedProgress, has GameSettings apply the change where sound or language is
 * concerned, then calls Show, which reads the settings back and redraws all the labels and switch
 * pictures. No setting is held in the component itself, so the display follows what GameSettings
 * reports. Open and Close keep PopUpStack in step with the page's visibility.
 */
#include "frontend/settings_page.hpp"

#include "platform/data/reflect.hpp"
#include "platform/data/string_table.hpp"
#include "services/game_settings.hpp"
#include "services/pop_up_stack.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(SettingsPage) {
  using S = SettingsPage;
  f.Field("page", &S::page)
      .Field("musicImage", &S::musicImage)
      .Field("effectsImage", &S::effectsImage)
      .Field("assistImage", &S::assistImage)
      .Field("musicText", &S::musicText)
      .Field("effectsText", &S::effectsText)
      .Field("assistText", &S::assistText)
      .Field("languageText", &S::languageText)
      .Field("onSprite", &S::onSprite)
      .Field("offSprite", &S::offSprite)
      .Method("Open", &S::Open)
      .Method("Close", &S::Close)
      .Method("ToggleMusic", &S::ToggleMusic)
      .Method("ToggleEffects", &S::ToggleEffects)
      .Method("ToggleAssist", &S::ToggleAssist)
      .Method("NextLanguage", &S::NextLanguage);
}

namespace {
// Any non-zero value counts as on: a stored 2 becomes 0, and a stored 0 becomes 1.
void Flip(const SavedKey& key) {
  SavedProgress::Set(key, SavedProgress::Get(key) != 0 ? 0 : 1);
}
}  // namespace

void SettingsPage::Start() {
  // A page that the stack already lists as open stays visible, so an Open that ran before Start is
  // not undone.
  if (page && !PopUpStack::IsOpen(page.get())) page->SetActive(false);
}

void SettingsPage::Open() {
  if (!RequireRef(page, "a page")) return;
  page->SetActive(true);
  // The stack gets a way to close this page itself; Close then reports back with the same page
  // object, so both calls must name the same one.
  PopUpStack::Opened(this, page.get(), [this] { Close(); });
  Show();
}

void SettingsPage::Close() {
  if (!page) return;
  page->SetActive(false);
  PopUpStack::Closed(page.get());
}

void SettingsPage::ToggleMusic() {
  Flip(keys::kMusicStatus);
  GameSettings::ApplySound();
  Show();
}

void SettingsPage::ToggleEffects() {
  Flip(keys::kEffectsStatus);
  GameSettings::ApplySound();
  Show();
}

void SettingsPage::ToggleAssist() {
  // The new value is the opposite of what AssistOn reports, which is also what Show draws, so a
  // press always asks for the opposite of the state on screen.
  SavedProgress::Set(keys::kAssistMode, GameSettings::AssistOn() ? 0 : 1);
  Show();
}

void SettingsPage::NextLanguage() {
  // The remainder wraps the list: from the last choice, kLanguageCount - 1, the sum equals the
  // count and gives 0.
  SavedProgress::Set(keys::kLanguage,
                     (GameSettings::LanguageChoice() + 1) % GameSettings::kLanguageCount);
  // The language is applied before Show, because Show looks up its texts again through PlayerText.
  GameSettings::ApplyLanguage();
  Show();
}

std::string SettingsPage::LanguageLabel(int32_t choice) {
  const char* own = GameSettings::OwnName(GameSettings::ShownLanguage());
  // The automatic choice has no name of its own, so the label adds the language now shown: if that
  // one calls itself Deutsch, {0} is replaced by Deutsch.
  if (choice == GameSettings::System)
    return engine::StringTable::Fill(engine::PlayerText("Automatic: {0}"), {own});
  // The cast has no range check, so a choice other than System must be a valid Language value.
  return GameSettings::OwnName(static_cast<GameSettings::Language>(choice));
}

void SettingsPage::ShowSwitch(const engine::Ref<engine::Image>& image,
                              const engine::Ref<engine::Text>& text, bool on) {
  // Image and label are checked separately, so a switch with one of them unset still updates the
  // other.
  if (image) image->sprite = on ? onSprite : offSprite;
  if (text) text->text = on ? engine::PlayerText("On") : engine::PlayerText("Off");
}

void SettingsPage::Show() {
  ShowSwitch(musicImage, musicText, GameSettings::MusicOn());
  ShowSwitch(effectsImage, effectsText, GameSettings::EffectsOn());
  ShowSwitch(assistImage, assistText, GameSettings::AssistOn());
  if (languageText) languageText->text = LanguageLabel(GameSettings::LanguageChoice());
}

}  // namespace coalside
