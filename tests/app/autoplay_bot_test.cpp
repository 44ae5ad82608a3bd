// The autoplay bot: a person's pace at the pointer, whole levels served through the stations,
// the tutorials' controls tapped, and a headless run that replays the same for a seed.
#include "app/autoplay_bot.hpp"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/rate_us_script.hpp"
#include "level/level_fixture.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_rect.hpp"
#include "support/kitchen_hand.hpp"
#include "support/run_game.hpp"

namespace coalside {
namespace {

// Every pointer event with the time it was made at.
class RecordingHand : public testing_support::TestWorldHandDevice {
 public:
  struct Event {
    char type;  // 'd'own, 'm'ove, 'u'p
    double at;
    engine::Vec2 where;
  };
  using TestWorldHandDevice::TestWorldHandDevice;
  void Press(engine::Vec2 w) override { Record('d', w), TestWorldHandDevice::Press(w); }
  void MoveTo(engine::Vec2 w) override { Record('m', w), TestWorldHandDevice::MoveTo(w); }
  void Release(engine::Vec2 w) override { Record('u', w), TestWorldHandDevice::Release(w); }
  std::vector<Event> events;

 private:
  void Record(char type, engine::Vec2 w) {
    events.push_back({type, engine::Time::realtimeSinceStartup(), w});
  }
};

class AutoplayTest : public LevelTest {};

// A grill level played through at two paces: no press comes sooner than the pace after the
// last release, and the pointer never outruns its top speed, dragging or not.
TEST_F(AutoplayTest, PaceLimitsHold) {
  for (double pace : {0.35, 1.0}) {
    SCOPED_TRACE(testing::Message() << "pace " << pace);
    Fresh();
    SetLevel(3, 4, 120, 26, kBBQ | kSteak);
    Load();
    RecordingHand device(tw());
    AutoplayBot bot(device, AutoplayBot::PaceFor(pace));
    bot.Run(true);
    EXPECT_NE(bot.report().find("autoplay: level 3 won"), std::string::npos) << bot.report();
    const auto& ev = device.events;
    ASSERT_GT(ev.size(), 100u);
    int actions = 0;
    double lastRelease = -1;
    for (size_t i = 1; i < ev.size(); ++i) {
      const double dt = ev[i].at - ev[i - 1].at;
      const float moved = (ev[i].where - ev[i - 1].where).Length();
      EXPECT_LE(moved, AutoplayBot::kPointerSpeed * dt + 1e-4) << "event " << i;
      if (ev[i].type == 'd' && lastRelease >= 0) {
        EXPECT_GE(ev[i].at - lastRelease, pace - 1e-9) << "press " << i;
        ++actions;
      }
      if (ev[i].type == 'u') lastRelease = ev[i].at;
    }
    EXPECT_GT(actions, 15);
  }
}

// One small level a station: the bot closes the station's tutorial with its "Got it!",
// cooks, juices or fries every order and hands the trays over.
TEST_F(AutoplayTest, ServesAJuiceAGrillAndAFriesOrder) {
  struct Case {
    unsigned dish;
    const char* tutorial;
  };
  const Case cases[] = {{kApple, "Canvas/JuiceTutorial"},
                        {kBBQ, "Canvas/BBQTutorial"},
                        {kPapper, "Canvas/FriesTutorial"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tutorial);
    Fresh();
    SetLevel(5, 2, 120, 13, c.dish);
    Load();
    testing_support::TestWorldHandDevice device(tw());
    AutoplayBot bot(device);
    bot.Run(true);
    EXPECT_NE(bot.report().find("won coins 20 target 13"), std::string::npos) << bot.report();
    EXPECT_NE(bot.report().find("served 2 of 2 thrown 0"), std::string::npos) << bot.report();
    EXPECT_FALSE(tw().Get(c.tutorial).activeSelf());
    EXPECT_EQ(LogCount("autoplay: level 5 won"), 1);
    EXPECT_TRUE(tw().Errors().empty()) << tw().Errors().front();
  }
}

// A tutorial's controls: "Skip" first, then "Next", then the "Got it!" of a one-page tutorial.
// The tutorial here is one of the test's own, so the scene's tutorials may change.
TEST_F(AutoplayTest, TapsSkipBeforeNextBeforeGotIt) {
  struct Case {
    std::vector<std::string> controls;
    const char* tapped;
  };
  const Case cases[] = {
      {{"GotIt"}, "GotIt"}, {{"GotIt", "Next"}, "Next"}, {{"Next", "GotIt", "Skip"}, "Skip"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tapped);
    Fresh();
    SetLevel(5, 1, 120, 6, kSteak);  // a menu that brings no tutorial of the scene's
    Load();
    engine::GameObject* tutorial = tw().world.CreateObject("CheckTutorial", &tw().Get("Canvas"));
    tutorial->AddComponent<engine::UIRect>()->size = {460, 170};
    std::vector<std::string> taps;
    float x = -220;
    for (const std::string& name : c.controls) {
      engine::GameObject* b = tw().world.CreateObject(name, tutorial);
      b->SetLocalPosition({x += 110, 150, 0});
      b->AddComponent<engine::UIRect>()->size = {90, 44};
      b->AddComponent<engine::Image>();
      engine::Ref<engine::GameObject> shown(tutorial);
      b->AddComponent<engine::Button>()->onClick.AddListener([&taps, name, shown] {
        taps.push_back(name);
        if (shown) shown->SetActive(false);
      });
    }
    testing_support::TestWorldHandDevice device(tw());
    AutoplayBot bot(device);
    bot.Run(true);
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.front(), c.tapped);
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_NE(bot.report().find("won"), std::string::npos) << bot.report();
  }
}

// The rate-us question on the selection screen is put off, and the level chosen after it.
TEST_F(AutoplayTest, PutsOffTheRateUsQuestionAndPlaysOn) {
  engine::Http::OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The fifth start of a counted screen asks.
  RateUsScript::ResetCounter();
  for (int start = 1; start <= 5; ++start) {
    tw().LoadScene("2.SelectionScene");
    tw().Step(2);
  }
  tw().StepSeconds(1.5);
  ASSERT_TRUE(tw().Get("HUD/RateUsPopUp").activeInHierarchy());
  testing_support::TestWorldHandDevice device(tw());
  AutoplayBot bot(device);
  bot.Run(true);
  engine::Http::OverrideReachability(std::nullopt);
  EXPECT_NE(bot.report().find("autoplay: level 1 won"), std::string::npos) << bot.report();
  EXPECT_EQ(SavedProgress::Get(keys::kIsWeRated), 0);
}

// The whole program, twice with the same seed: the same run to the frame, line for line.
TEST(AutoplayRun, HeadlessBotRunReplaysForASeed) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("coalside-autoplay-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<std::string> outputs;
  for (const char* save : {"a", "b"}) {
    fs::create_directories(dir / save);
    auto run = testing_support::RunGame({"--headless", "--level", "12", "--autoplay", "--seed", "7",
                                         "--save-dir", (dir / save).string()});
    ASSERT_EQ(run.status, 0) << run.output;
    // The store's line names its folder; the rest must match.
    std::string out = run.output;
    out.erase(0, out.find('\n') + 1);
    outputs.push_back(out);
  }
  EXPECT_NE(outputs[0].find("autoplay: level 12 won coins"), std::string::npos) << outputs[0];
  EXPECT_EQ(outputs[0], outputs[1]);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace coalside
