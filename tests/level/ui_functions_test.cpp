#include "level/ui_functions.hpp"

#include "frontend/screen_fader.hpp"
#include "level/level_fixture.hpp"
#include "platform/input/pointer_capture.hpp"

namespace coalside {
namespace {

using UIFunctionsTest = LevelTest;

const char* const kTutorials[] = {"Canvas/BBQTutorial", "Canvas/JuiceTutorial",
                                  "Canvas/FriesTutorial"};

// A station tutorial comes up when the first dish of its group is the group's only dish.
TEST_F(UIFunctionsTest, PlayShowsTheTutorialsTheMenuCallsFor) {
  struct Case {
    unsigned dishes;
    unsigned shown;  // bit 0 barbecue, 1 juice, 2 fries
  };
  const Case cases[] = {
      {kBBQ, 0b001},
      {kBBQ | kSteak, 0b000},
      {kBBQ | kSausage, 0b000},
      {kSteak, 0b000},
      {kApple, 0b010},
      {kApple | kStrawberry, 0b000},
      {kOrange, 0b000},
      {kApple | kPapper, 0b110},
      {kPapper, 0b100},
      {kSalty, 0b000},
      {kPapper | kSpicy, 0b000},
      {kBBQ | kApple | kPapper, 0b111},
      {kBBQ | kOrange | kPapper | kSalty, 0b001},
      {0, 0b000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dishes " << c.dishes);
    Fresh();
    SetLevel(1, 3, 60, 30, c.dishes);
    Load();
    OpenStartingPage();
    for (const char* t : kTutorials) EXPECT_FALSE(Shown(t)) << t << " before play";
    Play();
    for (unsigned i = 0; i < 3; ++i)
      EXPECT_EQ(Shown(kTutorials[i]), ((c.shown >> i) & 1) != 0) << kTutorials[i];
    EXPECT_EQ(MainScript::isTutorial, c.shown != 0);
  }
}

// Until the starting page has shrunk away the level stays in Start: no timer, no customer.
TEST_F(UIFunctionsTest, LevelStartsWhenTheStartingPageHasClosed) {
  SetLevel(1, 3, 60);
  Load();
  OpenStartingPage();
  const size_t queued = CharacterManager::instance->arrayOfCharactersInScene.size();
  ASSERT_EQ(queued, 3u);
  ASSERT_FALSE(Shown("Canvas/StatusBar/MenuButton"));
  tw().Tap("Canvas/StartingPage/PlayButton");
  const engine::GameObject& page = tw().Get("Canvas/StartingPage");
  int frames = 0;
  while (State() != GameState::Playing && frames < 120) {
    EXPECT_GT(page.localScale().x, 0.0f) << "page closed, level not started";
    EXPECT_FLOAT_EQ(Remaining(), 60);
    EXPECT_FALSE(Shown("Canvas/StatusBar/MenuButton"));
    tw().Step();
    ++frames;
  }
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_FLOAT_EQ(page.localScale().x, 0.0f);
  EXPECT_TRUE(Shown("Canvas/StatusBar/MenuButton"));
  EXPECT_EQ(CharacterManager::instance->arrayOfCharactersInScene.size(), queued);
  tw().StepSeconds(0.3);
  EXPECT_LT(CharacterManager::instance->arrayOfCharactersInScene.size(), queued)
      << "no customer sent after play";
  EXPECT_LT(Remaining(), 60);
}

// A second tap while the page closes starts nothing more: one range, one pop-up sound.
TEST_F(UIFunctionsTest, PlayPressedTwiceStartsTheLevelOnce) {
  SetLevel(1, 3, 60);
  Load();
  OpenStartingPage();
  tw().ClearRecords();
  tw().Tap("Canvas/StartingPage/PlayButton");
  tw().StepSeconds(0.1);
  tw().Tap("Canvas/StartingPage/PlayButton");
  tw().StepSeconds(1.0);
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_EQ(SoundCount("pop_up"), 1);
  int ranges = 0;
  for (const auto& line : tw().log())
    if (line == "I ----------------------------------------------") ++ranges;
  EXPECT_EQ(ranges, 1);
}

// Once play begins the starting page sits at scale 0; it must no longer catch presses, or the
// counter cannot be played and any tap presses play again.
TEST_F(UIFunctionsTest, ClosedStartingPageCatchesNoPress) {
  SetLevel(1, 3, 60);
  Load();
  Play();
  tw().ClearRecords();
  for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{-3, -2}, engine::Vec2{3, -2}}) {
    SCOPED_TRACE(testing::Message() << "press at " << p.x << ", " << p.y);
    tw().Press(p);
    tw().Step();
    EXPECT_FALSE(engine::PointerCapture::uiOwnsPress);
    tw().Release(p);
    tw().Step();
  }
  EXPECT_EQ(SoundCount("pop_up"), 0) << "the hidden play button was pressed again";
}

// The return button works only at a time scale of exactly 1.
TEST_F(UIFunctionsTest, ReturnToSelectionOnlyAtFullTimeScale) {
  struct Case {
    float timeScale;
    bool leaves;
  };
  const Case cases[] = {{0, false}, {0.5f, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
    Fresh();
    SetLevel(1, 3, 60);
    Load();
    Play();
    engine::Time::SetTimeScale(c.timeScale);
    tw().Get("UIFunctions").GetComponent<UI_Functions>()->GoToSelectionScene();
    tw().Step();
    ASSERT_NE(ScreenFader::instance.get(), nullptr);
    EXPECT_EQ(ScreenFader::instance->FadingDirection, c.leaves ? 1 : -1);
    std::vector<std::string> scenes = ScenesActivated(1.5);
    // The loading screen needs game time: it runs at scale 1 once the level is left.
    engine::Time::SetTimeScale(1);
    if (c.leaves) {
      std::vector<std::string> later = ScenesActivated(6);
      scenes.insert(scenes.end(), later.begin(), later.end());
      ASSERT_FALSE(scenes.empty());
      EXPECT_EQ(scenes.back(), "2.SelectionScene");
    } else {
      EXPECT_TRUE(scenes.empty()) << scenes.front();
      EXPECT_EQ(ScreenFader::instance->FadingDirection, -1);
    }
  }
}

// After a loss the question's answers replay the same level or go back to the selection.
TEST_F(UIFunctionsTest, TryAgainAnswers) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"Canvas/LosingPage/YesButton", "3.GamePlayScene"},
                        {"Canvas/LosingPage/NoButton", "2.SelectionScene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Fresh();
    SetLevel(6, 4, 90, 45, kApple | kOrange);
    Load();
    Play();
    End();
    ASSERT_TRUE(Shown("Canvas/LosingPage"));
    tw().Tap(c.button);
    const std::vector<std::string> scenes = ScenesActivated(6);
    ASSERT_FALSE(scenes.empty()) << "nothing loaded";
    ASSERT_EQ(scenes.back(), c.scene);
    EXPECT_EQ(LogCount("Mediation Showed"), 0) << "an advert on the way back";
    if (scenes.back() == "3.GamePlayScene") {
      EXPECT_EQ(State(), GameState::Start);
      EXPECT_EQ(CharacterManager::instance->arrayOfCharactersInScene.size(), 4u);
      OpenStartingPage();
      EXPECT_EQ(TextOf("Canvas/StartingPage/LevelNumberText"), "6");
      EXPECT_EQ(TextOf(kStartingTime), "1:30");
      EXPECT_EQ(TextOf("Canvas/StartingPage/CoinText"), "45");
    }
  }
}

}  // namespace
}  // namespace coalside
