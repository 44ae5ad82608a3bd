#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace coalside {

// What the settings page changes, read from the saved keys wherever the game needs it: the
// sound switches, the assist mode and the language of the texts.
class GameSettings {
 public:
  // The saved "Language" values. 0 follows the system's language, English when it is none of
  // ours.
  enum Language : int32_t { System = 0, English, Spanish, German, French, PortugueseBrazil };
  static constexpr int32_t kLanguageCount = 6;

  // Customers wait longer, food never burns and levels last longer while assist is on; a win
  // earns at most one star so that stars still count skill.
  static constexpr float kAssistPatience = 1.5f;
  static constexpr float kAssistLevelTime = 1.3f;
  static constexpr int kAssistMaxStars = 1;

  static bool SoundOn();
  static bool MusicOn();
  static bool EffectsOn();
  static bool AssistOn();
  static float PatienceFactor() { return AssistOn() ? kAssistPatience : 1.f; }
  static float LevelTimeFactor() { return AssistOn() ? kAssistLevelTime : 1.f; }

  // The saved choice, 0 when out of range.
  static int32_t LanguageChoice();
  // The language shown: the choice, or the system's for 0.
  static Language ShownLanguage();
  // The table name of a language ("en", "es", "de", "fr", "pt-BR").
  static const char* TableName(Language language);
  // A language in its own words, as the settings page names it.
  static const char* OwnName(Language language);
  // The closest of our languages to a system locale ("es_ES.UTF-8", "pt-BR", "de"); English
  // for any other.
  static Language FromLocale(const std::string& locale);

  // Sets the master volume and the music and effects groups from the saved switches.
  static void ApplySound();
  // Loads the string table of the shown language.
  static void ApplyLanguage();
};

}  // namespace coalside
