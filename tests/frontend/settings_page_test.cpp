// The settings pop-up on the main menu and the pause page, its saved keys, and what each switch
// does to the sound.
#include "frontend/settings_page.hpp"

#include <gtest/gtest.h>

#include "level/pause_menu.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/string_table.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/text.hpp"
#include "services/game_settings.hpp"
#include "services/pop_up_stack.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

// Both scenes tested here have the page at this path, so the main menu and pause page tests share
// these constants. The second ends in a slash so that a row's path can be appended to it directly.
constexpr const char* kPage = "Canvas/Settings/Page";
constexpr const char* kPanel = "Canvas/Settings/Page/Panel/";

// The cast is to a reference, so a device of another type throws std::bad_cast instead of giving a
// null pointer.
engine::HeadlessAudioDevice& Audio() {
  return dynamic_cast<engine::HeadlessAudioDevice&>(engine::Devices::Audio());
}

// The volume of the sounding voice of a clip; -1 when none sounds.
float VoiceVolume(const std::string& clip) {
  // The first voice with this clip wins. A muted voice that is still listed gives 0, which the -1
  // below keeps apart from a clip with no voice at all.
  for (const auto& [id, voice] : Audio().voices)
    if (voice.clip == clip) return voice.volume;
  return -1;
}

class SettingsPageTest : public ::testing::Test {
 protected:
  // The listener's volume and the string table are static, so they outlive the fixture; without
  // this reset the Spanish chosen in one test could reach the next. The body runs before tw is
  // destroyed.
  ~SettingsPageTest() override {
    engine::AudioListener::SetVolume(1);
    engine::StringTable::Clear();
  }
  void OpenMenu() {
    tw.LoadScene("1.MainScene");
    tw.Step(2);
  }
  // Takes a path relative to the panel and reads the text as shown, so the same label can be
  // checked in English and in Spanish.
  std::string Label(const std::string& row) {
    return tw.Get(kPanel + row).GetComponent<engine::Text>()->Shown();
  }
  testing_support::TestWorld tw;
};

TEST_F(SettingsPageTest, KeysAndTheirDefaults) {
  struct Case {
    const SavedKey& key;
    const char* name;
    int32_t defaultValue;
  };
  // The names are spelled out because the values are stored under them: renaming a key would leave
  // a player's saved choice behind under the old name.
  const Case cases[] = {{keys::kSoundStatus, "SoundStatus", 1},
                        {keys::kMusicStatus, "MusicStatus", 1},
                        {keys::kEffectsStatus, "EffectsStatus", 1},
                        {keys::kAssistMode, "AssistMode", 0},
                        {keys::kLanguage, "Language", 0}};
  for (const Case& c : cases) {
    EXPECT_STREQ(c.key.name, c.name);
    EXPECT_EQ(SavedProgress::Get(c.key), c.defaultValue) << c.name;
  }
  EXPECT_TRUE(GameSettings::MusicOn());
  EXPECT_TRUE(GameSettings::EffectsOn());
  EXPECT_FALSE(GameSettings::AssistOn());
  EXPECT_EQ(GameSettings::LanguageChoice(), GameSettings::System);
  // Out of range is the system's language, as the default is.
  SavedProgress::Set(keys::kLanguage, 9);
  EXPECT_EQ(GameSettings::LanguageChoice(), GameSettings::System);
}

// Each switch writes its key and shows its state; Back closes the page before the menu's own
// exit question.
TEST_F(SettingsPageTest, GearOpensItsSwitchesSaveAndBackClosesIt) {
  OpenMenu();
  EXPECT_FALSE(tw.Get(kPage).activeSelf());
  tw.Tap("Canvas/SettingsButton");
  ASSERT_TRUE(tw.Get(kPage).activeSelf());
  EXPECT_EQ(Label("Music/Switch/Label"), "On");
  EXPECT_EQ(Label("Assist/Switch/Label"), "Off");
  EXPECT_EQ(Label("Language/Choice/Label"), "Automatic: English");

  // From the defaults, Music goes 1 to 0, Assist 0 to 1, Effects 1 to 0 and back to 1, and
  // Language 0 to 1 to 2.
  tw.Tap(std::string(kPanel) + "Music/Switch");
  tw.Tap(std::string(kPanel) + "Assist/Switch");
  tw.Tap(std::string(kPanel) + "Effects/Switch");
  tw.Tap(std::string(kPanel) + "Effects/Switch");
  tw.Tap(std::string(kPanel) + "Language/Choice");
  tw.Tap(std::string(kPanel) + "Language/Choice");
  auto& store = engine::Store::Instance();
  // The fallback of -1 matches no expected value, so a key that was never written fails here, even
  // Effects, which ends at its default of 1.
  EXPECT_EQ(store.GetInt("MusicStatus", -1), 0);
  EXPECT_EQ(store.GetInt("EffectsStatus", -1), 1);
  EXPECT_EQ(store.GetInt("AssistMode", -1), 1);
  EXPECT_EQ(store.GetInt("Language", -1), 2);
  // These are the Spanish words for off and on: Music is now off and Assist on. The open page must
  // change its texts without being reopened.
  EXPECT_EQ(Label("Music/Switch/Label"), "No");
  EXPECT_EQ(Label("Assist/Switch/Label"), "Sí");
  EXPECT_EQ(Label("Language/Choice/Label"), "Español");
  EXPECT_EQ(Label("Assist/Name"), "Modo ayuda");

  // Press and release are queued in separate frames, so the page and the menu both get the chance
  // to react to one whole press.
  engine::Input::Queue({engine::Input::EventType::BackDown, {}});
  tw.Step();
  engine::Input::Queue({engine::Input::EventType::BackUp, {}});
  tw.Step(2);
  EXPECT_FALSE(tw.Get(kPage).activeSelf());
  EXPECT_FALSE(tw.Get("Canvas/ExitPopUp").activeSelf()) << "the press closed the page only";
}

// Music and effects go quiet each alone, under the master switch; one-shots of a muted group
// are not played at all.
TEST_F(SettingsPageTest, MusicAndEffectsEachMuteAlone) {
  struct Case {
    const char* name;
    int music, effects;
    float musicVolume;
    bool clickHeard;
  };
  // Each row sets both keys, so no case depends on the one before. The music's volume follows its
  // own switch alone: 0.5 with effects on or off.
  const Case cases[] = {{"both on", 1, 1, 0.5f, true},
                        {"music off", 0, 1, 0.f, true},
                        {"effects off", 1, 0, 0.5f, false},
                        {"both off", 0, 0, 0.f, false}};
  OpenMenu();
  tw.Tap("Canvas/SettingsButton");
  ASSERT_GT(VoiceVolume("music_loop"), 0) << "the menu's music plays";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keys are written directly, without the page's switches, so ApplySound has to be called
    // by hand before the playing music is checked.
    SavedProgress::Set(keys::kMusicStatus, c.music);
    SavedProgress::Set(keys::kEffectsStatus, c.effects);
    GameSettings::ApplySound();
    tw.Step();
    EXPECT_FLOAT_EQ(VoiceVolume("music_loop"), c.musicVolume);
    // Clearing the record leaves only this case's one-shot to count: 1 when effects are on, 0 when
    // they are off.
    Audio().played.clear();
    tw.Get("ExitPopUpController")
        .GetComponent<engine::AudioSource>()
        ->PlayOneShot(engine::Assets::GetClip("button_click"));
    EXPECT_EQ(Audio().played.size(), c.clickHeard ? 1u : 0u);
    // Muting through the master volume would silence both groups at once, so it must stay at 1
    // even with both off.
    EXPECT_EQ(Audio().masterVolume, 1.f) << "the master switch stays on";
  }
}

// The pause page's gear opens the same page over it; closing it leaves the level paused.
TEST_F(SettingsPageTest, PausePageHasItToo) {
  tw.LoadScene("3.GamePlayScene");
  tw.StepSeconds(1);
  tw.Get("PauseMenu").GetComponent<PauseMenu>()->Pause();
  ASSERT_TRUE(tw.Get("Canvas/PausePage").activeSelf());
  tw.Tap("Canvas/PausePage/SettingsButton");
  ASSERT_TRUE(tw.Get(kPage).activeSelf());
  tw.Tap(std::string(kPanel) + "CloseButton");
  EXPECT_FALSE(tw.Get(kPage).activeSelf());
  EXPECT_TRUE(tw.Get("Canvas/PausePage").activeSelf());
  // Hiding the page is not enough: it must also leave the pop-up stack, or it would still count as
  // open.
  EXPECT_FALSE(PopUpStack::IsOpen(&tw.Get(kPage)));
}

}  // namespace
}  // namespace coalside
