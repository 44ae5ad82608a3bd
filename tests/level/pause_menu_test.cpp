#include "level/pause_menu.hpp"

#include <algorithm>
#include <functional>

#include "frontend/screen_fader.hpp"
#include "level/level_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"

namespace coalside {
namespace {

using engine::Input;

class PauseMenuTest : public LevelTest {
 protected:
  static constexpr const char* kPage = "Canvas/PausePage";
  static void PressBack() {
    Input::Queue({Input::EventType::BackDown, {}});
    Input::Queue({Input::EventType::BackUp, {}});
  }
  void Open(bool byBack) {
    if (byBack) {
      PressBack();
      tw().Step();
    } else {
      tw().Tap("Canvas/StatusBar/MenuButton");
    }
  }
};

// The menu button and the Back key open the page; while it is up the level stands still and
// presses behind it go nowhere; resume and Back close it and time runs again.
TEST_F(PauseMenuTest, PausingHoldsTheLevel) {
  for (bool openByBack : {false, true}) {
    for (bool closeByBack : {false, true}) {
      SCOPED_TRACE(testing::Message() << "open by " << (openByBack ? "Back" : "button")
                                      << ", close by " << (closeByBack ? "Back" : "resume"));
      Fresh();
      SetLevel(1, 3, 90);
      Load();
      Play();
      Open(openByBack);
      ASSERT_TRUE(Shown(kPage));
      const float before = Remaining();
      EXPECT_EQ(engine::Time::timeScale(), 0.0f);
      tw().Tap("Canvas/StatusBar/MenuButton");  // under the page's dimming
      tw().StepSeconds(2);
      EXPECT_FLOAT_EQ(Remaining(), before);
      if (closeByBack) {
        PressBack();
        tw().Step();
      } else {
        tw().Tap("Canvas/PausePage/ResumeButton");
      }
      EXPECT_FALSE(Shown(kPage));
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      tw().StepSeconds(1);
      EXPECT_LT(Remaining(), before - 0.9f);
      EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "3.GamePlayScene");
    }
  }
}

// Each button of the page does a thing of its own: one way back to the level, none that looks
// like quitting and resumes.
TEST_F(PauseMenuTest, EveryButtonOfThePageDoesItsOwnThing) {
  SetLevel(1, 3, 90);
  Load();
  Play();
  Open(false);
  std::vector<std::string> does;
  std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& o) {
    if (auto* b = o.GetComponent<engine::Button>()) {
      std::string what = o.GetComponentByName("SoundToggleButton") ? "sound" : "";
      for (const auto& call : b->onClick.calls) what += call.component + "." + call.method;
      does.push_back(what);
    }
    for (auto& child : o.children()) visit(*child);
  };
  visit(tw().Get("Canvas/PausePage"));
  std::vector<std::string> sorted = does;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << testing::PrintToString(does);
  EXPECT_EQ(std::count(does.begin(), does.end(), "PauseMenu.Resume"), 1);
}

// Restart and home leave with time running again; the sound button switches the setting.
TEST_F(PauseMenuTest, TheButtonsOfThePage) {
  struct Case {
    const char* button;
    std::vector<std::string> scenes;
  } cases[] = {
      {"RestartButton", {"LoadingScene", "3.GamePlayScene"}},
      {"HomeButton", {"LoadingScene", "2.SelectionScene"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Fresh();
    SetLevel(1, 3, 90);
    Load();
    Play();
    Open(false);
    tw().Tap("Canvas/PausePage/SoundButton");
    EXPECT_EQ(SavedProgress::Get(keys::kSoundStatus), 0);
    tw().Tap(std::string("Canvas/PausePage/") + c.button);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ScenesActivated(6), c.scenes);
  }
}

// Back on the starting page pauses too; once the level is over it goes home.
TEST_F(PauseMenuTest, BackBeforeAndAfterTheLevel) {
  SetLevel(1, 3, 90);
  Load();
  OpenStartingPage();
  PressBack();
  tw().Step();
  EXPECT_TRUE(Shown(kPage));
  // The level's fade-in still comes clear under the page that stopped the clock.
  tw().StepSeconds(1);
  ASSERT_NE(ScreenFader::instance.get(), nullptr);
  EXPECT_EQ(ScreenFader::instance->opacity(), 0.0f);
  tw().Tap("Canvas/PausePage/ResumeButton");
  Play();
  End();
  PressBack();
  EXPECT_EQ(ScenesActivated(6), (std::vector<std::string>{"LoadingScene", "2.SelectionScene"}));
}

}  // namespace
}  // namespace coalside
