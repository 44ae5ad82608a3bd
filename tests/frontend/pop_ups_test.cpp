#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/advert_state.hpp"
#include "frontend/exit_pop_up.hpp"
#include "frontend/rate_us_script.hpp"
#include "frontend/screen_fader.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/net/http.hpp"
#include "platform/sys/application.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/image.hpp"
#include "services/pop_up_stack.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

using engine::Input;
using testing_ads::FreshLaunch;
using testing_support::TestWorld;

class PopUpsTest : public ::testing::Test {
 protected:
  PopUpsTest() { FreshLaunch(); }
  ~PopUpsTest() override {
    FreshLaunch();
    engine::Http::OverrideReachability(std::nullopt);
  }

  bool Shown(const std::string& path) { return tw.Get(path).activeInHierarchy(); }
  static void BackDown() { Input::Queue({Input::EventType::BackDown, {}}); }
  static void BackUp() { Input::Queue({Input::EventType::BackUp, {}}); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : tw.log()) n += l == line;
    return n;
  }

  TestWorld tw;
};

// Menu buttons the exit pop-up and the privacy panel hide while they are up.
const char* const kMenuButtons[] = {"Canvas/PlayButton", "Canvas/RateButton",
                                    "Canvas/PrivacyButton", "Canvas/ShopButton"};

// Held, not pressed: a key held for a second opens the pop-up once. No shows the menu again;
// Back closes it too, and that press, still held, does not open it again.
TEST_F(PopUpsTest, TheExitPopUpOpensOnceWhileBackIsHeld) {
  tw.LoadScene("1.MainScene");
  tw.Step();
  BackDown();
  tw.StepSeconds(1);
  EXPECT_EQ(Count("I Exit Button Pressed"), 1);
  EXPECT_TRUE(Shown("Canvas/ExitPopUp"));
  EXPECT_TRUE(Shown("Canvas/ExitDim"));
  for (const char* b : kMenuButtons) EXPECT_FALSE(Shown(b)) << b;
  // The dimming catches a press on the play button behind it.
  tw.Tap("Canvas/PlayButton");
  BackUp();
  tw.StepSeconds(1.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "1.MainScene");

  tw.Tap("Canvas/ExitPopUp/NoButton");
  EXPECT_FALSE(Shown("Canvas/ExitPopUp"));
  EXPECT_FALSE(Shown("Canvas/ExitDim"));
  for (const char* b : kMenuButtons) EXPECT_TRUE(Shown(b)) << b;

  BackDown();
  tw.Step();
  ASSERT_TRUE(Shown("Canvas/ExitPopUp"));
  BackUp();
  tw.Step();
  BackDown();
  tw.StepSeconds(0.5);
  EXPECT_FALSE(Shown("Canvas/ExitPopUp"));
  EXPECT_EQ(Count("I Exit Button Pressed"), 2);
  EXPECT_FALSE(engine::Application::quitRequested());
}

// Back on the level selection leads to the menu; the same press, still held there, is spent
// and does not open the exit pop-up. The next press does.
TEST_F(PopUpsTest, TheBackPressThatLeftTheSelectionIsSpent) {
  tw.LoadScene("2.SelectionScene");
  BackDown();
  tw.StepSeconds(1);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "1.MainScene");
  EXPECT_FALSE(Shown("Canvas/ExitPopUp"));
  BackUp();
  tw.Step();
  BackDown();
  tw.Step();
  EXPECT_TRUE(Shown("Canvas/ExitPopUp"));
}

// Yes saves and ends the run after this frame.
TEST_F(PopUpsTest, YesQuits) {
  tw.LoadScene("1.MainScene");
  BackDown();
  tw.Step();
  BackUp();
  tw.Tap("Canvas/ExitPopUp/YesButton");
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(tw.Sounds().back(), "button_click");
}

// The rule itself: while the privacy object is up a held key never opens the pop-up; the
// frame after it goes, the key still held opens it. No shows again every listed object,
// also one that was hidden before the pop-up opened.
TEST_F(PopUpsTest, ThePrivacyPanelKeepsTheExitPopUpShut) {
  tw.LoadJson(R"({ "objects": [
    { "name": "Bg", "active": false }, { "name": "Dim", "active": false },
    { "name": "Privacy" }, { "name": "Play" }, { "name": "AlreadyHidden", "active": false },
    { "name": "Exit", "components": [ { "type": "ExitPopUp", "ExitPopBg": "Bg", "blackTexture": "Dim",
      "privacyPolicyObject": "Privacy", "arrayOfObjectsToHide": ["Play", "AlreadyHidden"] } ] } ] })");
  BackDown();
  tw.StepSeconds(1);
  EXPECT_FALSE(Shown("Bg"));
  tw.Get("Privacy").SetActive(false);
  tw.Step();
  EXPECT_TRUE(Shown("Bg"));
  EXPECT_FALSE(Shown("Play"));
  tw.Get("Exit").GetComponent<ExitPopUp>()->NoButton();
  EXPECT_TRUE(Shown("Play"));
  EXPECT_TRUE(Shown("AlreadyHidden"));
  EXPECT_FALSE(Shown("Dim"));
}

// On the menu: the privacy text opens with its button and closes with OK or with Back; the
// Back press that closes it does not go on to open the exit pop-up.
TEST_F(PopUpsTest, ThePrivacyTextOpensAndCloses) {
  for (bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "Back" : "OK");
    FreshLaunch();
    tw.LoadScene("1.MainScene");
    tw.Tap("Canvas/PrivacyButton");
    ASSERT_TRUE(Shown("Canvas/PrivacyPanel"));
    EXPECT_NE(tw.Get("Canvas/PrivacyPanel/Text")
                  .GetComponent<engine::Text>()
                  ->text.find("Nothing else leaves the device"),
              std::string::npos);
    for (const char* b : kMenuButtons) EXPECT_FALSE(Shown(b)) << b;
    if (byBack) {
      BackDown();
      tw.StepSeconds(0.5);
      BackUp();
      tw.Step();
    } else {
      tw.Tap("Canvas/PrivacyPanel/OkButton");
    }
    EXPECT_FALSE(Shown("Canvas/PrivacyPanel"));
    EXPECT_FALSE(Shown("Canvas/ExitPopUp"));
    for (const char* b : kMenuButtons) EXPECT_TRUE(Shown(b)) << b;
  }
}

// A counting scene with the default period: the pop-up, its dimming and the behaviour.
constexpr const char* kRateScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Dim", "components": [ { "type": "UIRect", "size": [960, 640] },
                                     { "type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false } ] },
    { "name": "RateUsPopUp", "prefab": "ui/rate_us_pop_up" } ] },
  { "name": "RateUs", "components": [ { "type": "RateUsScript", "blackTexture": "Canvas/Dim",
    "rateUsPopUp": "Canvas/RateUsPopUp", "isCounterBased": true } ] } ] })";

// Started again and again in one run.
class RateUsTest : public PopUpsTest {
 protected:
  // Starts the scene once; true when the pop-up came up (and then "later" closes it).
  bool Start() {
    tw.LoadJson(kRateScene);
    tw.StepSeconds(0.6);
    if (!Shown("Canvas/RateUsPopUp")) return false;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    tw.Tap("Canvas/RateUsPopUp/LaterButton");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Canvas/RateUsPopUp"));
    return true;
  }
  std::vector<int> Offers(int starts) {
    std::vector<int> out;
    for (int i = 1; i <= starts; ++i)
      if (Start()) out.push_back(i);
    return out;
  }
  static void Network(bool on) {
    engine::Http::OverrideReachability(
        on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
           : engine::NetworkReachability::NotReachable);
  }
};

TEST_F(RateUsTest, OfferedAtTheFifthNinthAndThirteenthStart) {
  Network(true);
  EXPECT_EQ(Offers(14), (std::vector<int>{5, 9, 13}));
  EXPECT_EQ(SavedProgress::Get(keys::kIsWeRated), 0);
}

TEST_F(RateUsTest, NeverOnceRated) {
  Network(true);
  SavedProgress::Set(keys::kIsWeRated, 1);
  EXPECT_TRUE(Offers(14).empty());
}

// The fifth start has no network: nothing is shown, but the count goes on to the ninth.
TEST_F(RateUsTest, SkippedWithoutNetworkButCounted) {
  Network(false);
  EXPECT_TRUE(Offers(5).empty());
  Network(true);
  EXPECT_EQ(Offers(4), (std::vector<int>{4}));
}

// Rate stops the asking for good and opens the store page; time runs again.
TEST_F(RateUsTest, RatingOpensTheStorePageAndStopsAsking) {
  Network(true);
  testing_ads::OpenedLinks().clear();
  engine::Application::SetOpener(&testing_ads::RecordLink);
  for (int i = 0; i < 4; ++i) Start();
  tw.LoadJson(kRateScene);
  tw.StepSeconds(0.6);
  ASSERT_TRUE(Shown("Canvas/RateUsPopUp"));
  tw.Tap("Canvas/RateUsPopUp/RateButton");
  EXPECT_EQ(SavedProgress::Get(keys::kIsWeRated), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(testing_ads::OpenedLinks().size(), 1u);
  EXPECT_TRUE(Offers(8).empty());
}

// Back is "later": the pop-up goes, time runs again, and the screen behind stays.
TEST_F(RateUsTest, BackMeansLater) {
  Network(true);
  for (int i = 0; i < 4; ++i) Start();
  tw.LoadJson(kRateScene);
  tw.StepSeconds(0.6);
  ASSERT_TRUE(Shown("Canvas/RateUsPopUp"));
  EXPECT_TRUE(tw.Get("Canvas/Dim").GetComponent<engine::Image>()->raycastTarget);
  BackDown();
  tw.Step();
  BackUp();
  tw.StepSeconds(0.6);
  EXPECT_FALSE(Shown("Canvas/RateUsPopUp"));
  EXPECT_FALSE(tw.Get("Canvas/Dim").GetComponent<engine::Image>()->raycastTarget);
  EXPECT_EQ(tw.Get("Canvas/Dim").GetComponent<engine::Image>()->color.a, 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(SavedProgress::Get(keys::kIsWeRated), 0);
}

// Both real screens open covered and fade in; a pop-up that stops the clock at the start
// still comes up on a clear screen, never under a frozen half-dark cover.
TEST_F(RateUsTest, TheFifthStartOfARealScreenComesClearUnderThePopUp) {
  Network(true);
  struct Screen {
    const char* scene;
    const char* popUp;
  };
  for (const Screen& c : {Screen{"1.MainScene", "Canvas/RateUsPopUp"},
                          Screen{"2.SelectionScene", "HUD/RateUsPopUp"}}) {
    SCOPED_TRACE(c.scene);
    RateUsScript::ResetCounter();
    for (int i = 0; i < 4; ++i) Start();
    tw.LoadScene(c.scene);
    tw.StepSeconds(2);
    ASSERT_TRUE(Shown(c.popUp));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_NE(ScreenFader::instance.get(), nullptr);
    EXPECT_EQ(ScreenFader::instance->opacity(), 0.0f);
    engine::Time::SetTimeScale(1);
  }
}

// The menu and the level selection both count, from one shared count.
TEST_F(RateUsTest, TheMenuAndTheSelectionCount) {
  Network(false);
  tw.LoadScene("1.MainScene");
  EXPECT_EQ(RateUsScript::counter(), 4);
  tw.LoadScene("2.SelectionScene");
  EXPECT_EQ(RateUsScript::counter(), 3);
  tw.LoadScene("1.MainScene");
  EXPECT_EQ(RateUsScript::counter(), 2);
}

}  // namespace
}  // namespace coalside
