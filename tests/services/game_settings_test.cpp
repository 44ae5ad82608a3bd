/*
 * Checks how the game picks its language: from a locale string to a language, from environment
 * variables to a locale string, and from the saved choice plus the system locale to a loaded
 * string table. The locale source, the environment and the string table are shared by the whole
 * process, so the tests set what they need and put back or clear the environment and the table.
 */
#include "services/game_settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/data/string_table.hpp"
#include "platform/sys/application.hpp"
#include "platform/ui/text.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

using L = GameSettings::Language;

TEST(GameSettingsTest, SystemLocaleGivesTheClosestOfOurLanguages) {
  struct Case {
    const char* locale;
    L language;
  };
  // Region, encoding and modifier are ignored, and so is case. The language code must match as a
  // whole: "esperanto" starts with "es" but still gives English, as does any language here without
  // a translation.
  const Case cases[] = {
      {"es_ES.UTF-8", L::Spanish},
      {"es_MX", L::Spanish},
      {"de_AT.UTF-8@euro", L::German},
      {"fr-CA", L::French},
      {"FR", L::French},
      {"pt-BR", L::PortugueseBrazil},
      {"pt_PT.UTF-8", L::PortugueseBrazil},
      {"en_GB.UTF-8", L::English},
      {"ja_JP", L::English},
      {"C", L::English},
      {"C.UTF-8", L::English},
      {"", L::English},
      {"esperanto", L::English},
  };
  for (const Case& c : cases) EXPECT_EQ(GameSettings::FromLocale(c.locale), c.language) << c.locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one counts as unset.
TEST(GameSettingsTest, DesktopLocaleComesFromTheEnvironment) {
  // A null pointer stands for an unset variable and "" for one that is set but empty.
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* locale;
  };
  const Case cases[] = {{"de_DE.UTF-8", "fr_FR", "es_ES", "de_DE.UTF-8"},
                        {nullptr, "fr_FR", "es_ES", "fr_FR"},
                        {"", "", "es_ES", "es_ES"},
                        {nullptr, nullptr, nullptr, ""}};
  // Copies the value, since the pointer from getenv may stop being valid once setenv changes the
  // variable.
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto all = keep("LC_ALL"), messages = keep("LC_MESSAGES"), lang = keep("LANG");
  auto put = [](const char* name, const char* v) {
    if (v)
      setenv(name, v, 1);
    else
      unsetenv(name);
  };
  // Without a source of its own, SystemLocale falls back to the environment.
  engine::Application::SetLocaleSource(nullptr);
  for (const Case& c : cases) {
    put("LC_ALL", c.all);
    put("LC_MESSAGES", c.messages);
    put("LANG", c.lang);
    EXPECT_EQ(engine::Application::SystemLocale(), c.locale);
  }
  // Restores the variables for later tests; one that was unset is removed again, not left empty.
  // The checks above are EXPECTs, so a failure still reaches this point.
  put("LC_ALL", all ? all->c_str() : nullptr);
  put("LC_MESSAGES", messages ? messages->c_str() : nullptr);
  put("LANG", lang ? lang->c_str() : nullptr);
}

// "Language" 0 follows the system, any other choice holds whatever the system says; English
// needs no table.
TEST(GameSettingsTest, ChosenLanguageOrTheSystemsLoadsItsTable) {
  struct Case {
    int32_t saved;
    const char* system;
    const char* table;  // "" for none
    const char* shown;  // "Next" in it
  };
  const Case cases[] = {{0, "de_DE.UTF-8", "de", "Weiter"}, {0, "C", "", "Next"},
                        {1, "de_DE.UTF-8", "", "Next"},     {2, "fr_FR", "es", "Siguiente"},
                        {4, "", "fr", "Suivant"},           {5, "en_US", "pt-BR", "Próximo"},
                        {0, "pt_BR", "pt-BR", "Próximo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.saved) + " " + c.system);
    testing_support::TestWorld tw;
    // Static, so that the lambda can read it without a capture and the source stays valid after
    // the case ends.
    static std::string system;
    system = c.system;
    engine::Application::SetLocaleSource([] { return system; });
    // The choice and the locale must both be in place before ApplyLanguage reads them.
    SavedProgress::Set(keys::kLanguage, c.saved);
    GameSettings::ApplyLanguage();
    EXPECT_EQ(engine::StringTable::name(), c.table);
    EXPECT_EQ(engine::StringTable::Translate("Next"), c.shown);
    EXPECT_TRUE(tw.Errors().empty());
  }
  // The last case leaves a Portuguese table loaded, which would translate texts in later tests.
  engine::StringTable::Clear();
}

}  // namespace
}  // namespace coalside
