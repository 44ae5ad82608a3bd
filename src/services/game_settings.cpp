/*
 * Turns saved integers into what the player hears and reads. Every getter reads the save again, so
 * a changed key is seen at the next call, and the two Apply methods push the current values to the
 * engine. The language goes from the saved choice, or from the system locale when that choice is
 * 0, to the name of a string table.
 */
#include "services/game_settings.hpp"

#include <cctype>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/data/string_table.hpp"
#include "platform/sys/application.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

namespace {
// The array is indexed by the Language value, so a new language needs its row at the same position
// as in the enum.
struct LanguageInfo {
  const char* table;
  const char* ownName;
};
// By saved value; 0 (the system's) has no table of its own.
constexpr LanguageInfo kLanguages[GameSettings::kLanguageCount] = {
    {"", ""},
    {"en", engine::PlayerText("English")},
    {"es", engine::PlayerText("Español")},
    {"de", engine::PlayerText("Deutsch")},
    {"fr", engine::PlayerText("Français")},
    {"pt-BR", engine::PlayerText("Português (Brasil)")},
};
}  // namespace

bool GameSettings::SoundOn() {
  return SavedProgress::Get(keys::kSoundStatus) != 0;
}
bool GameSettings::MusicOn() {
  return SavedProgress::Get(keys::kMusicStatus) != 0;
}
bool GameSettings::EffectsOn() {
  return SavedProgress::Get(keys::kEffectsStatus) != 0;
}
bool GameSettings::AssistOn() {
  return SavedProgress::IsSet(keys::kAssistMode);
}

int32_t GameSettings::LanguageChoice() {
  int32_t v = SavedProgress::Get(keys::kLanguage);
  // This check lets ShownLanguage cast the number to the enum: a saved 9 or -1 becomes System.
  return v >= 0 && v < kLanguageCount ? v : System;
}

GameSettings::Language GameSettings::ShownLanguage() {
  int32_t choice = LanguageChoice();
  if (choice != System) return static_cast<Language>(choice);
  return FromLocale(engine::Application::SystemLocale());
}

const char* GameSettings::TableName(Language language) {
  // System's row is empty, so it takes the English name here, as an out-of-range value does.
  return language > System && language < kLanguageCount ? kLanguages[language].table : "en";
}

const char* GameSettings::OwnName(Language language) {
  return language > System && language < kLanguageCount ? kLanguages[language].ownName
                                                        : kLanguages[English].ownName;
}

GameSettings::Language GameSettings::FromLocale(const std::string& locale) {
  // "pt_BR.UTF-8@euro" and "pt-BR" both start with the language's two letters.
  std::string lang;
  // Reading stops at the first non-letter; an empty locale or "C" matches nothing below and ends
  // as English.
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (lang == "es") return Spanish;
  if (lang == "de") return German;
  if (lang == "fr") return French;
  // Portuguese is written as in Brazil, for Portugal too: closer than English.
  if (lang == "pt") return PortugueseBrazil;
  return English;
}

void GameSettings::ApplySound() {
  engine::AudioListener::SetVolume(SoundOn() ? 1.0f : 0.0f);
  engine::AudioSource::SetGroupVolume("music", MusicOn() ? 1.0f : 0.0f);
  engine::AudioSource::SetGroupVolume("effects", EffectsOn() ? 1.0f : 0.0f);
}

void GameSettings::ApplyLanguage() {
  const Language shown = ShownLanguage();
  if (shown == English) {
    // English is shown with no table loaded, so a return to it must drop the previous language's
    // table.
    engine::StringTable::Clear();
    return;
  }
  const char* table = TableName(shown);
  if (engine::StringTable::name() != table) engine::StringTable::Load(table);
}

}  // namespace coalside
