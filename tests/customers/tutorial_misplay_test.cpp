// A tutorial cannot break its level: whatever a new player does wrong in levels 1, 6 and 10
// (skipping at any point, idling, Back, pausing, food burnt and binned, a thing dropped in
// the wrong place), the level can still be won, and the bot then wins it.
#include <functional>

#include "app/autoplay_bot.hpp"
#include "customers/gameplay_fixture.hpp"
#include "customers/station_tutorial.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "platform/input/input.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

class TutorialMisplayTest : public GameplayTest {
 public:
  testing_support::KitchenHand hand{tw};
  std::string tutorial;  // the level's tutorial under Canvas
  void Tap(const std::string& control) {
    tw.Tap("Canvas/" + tutorial + "/TutorialCanvas/" + control);
  }
  void Back() {
    engine::Input::Queue({engine::Input::EventType::BackDown, {}});
    engine::Input::Queue({engine::Input::EventType::BackUp, {}});
    tw.StepSeconds(0.5);
  }
  StationTutorial& Tutorial() {
    return *tw.Get("Canvas/" + tutorial).GetComponent<StationTutorial>();
  }
  // The first waiting seat's station item, on its station.
  void StartTheDish() {
    const int seat = WaitForOrder();
    ASSERT_GE(seat, 0);
    tw.Step();
    ASSERT_TRUE(hand.StartOrder(seat)) << hand.lastError();
  }
};

struct Misplay {
  const char* name;
  std::function<void(TutorialMisplayTest&)> play;
};

const Misplay kMisplays[] = {
    {"SkipAtOnce", [](TutorialMisplayTest& t) { t.Tap("Skip"); }},
    {"SkipMidWay",
     [](TutorialMisplayTest& t) {
       t.WaitForOrder();
       t.tw.StepSeconds(1);
       t.Tap("Next");
       t.Tap("Next");
       t.Tap("Skip");
     }},
    {"SkipWithTheDishUnderWay",
     [](TutorialMisplayTest& t) {
       t.StartTheDish();
       t.tw.StepSeconds(1);
       t.Tap("Skip");
     }},
    {"NextOnEveryPanelWithoutDoingIt",
     [](TutorialMisplayTest& t) {
       t.WaitForOrder();
       for (int i = 0; i < 30; ++i) t.Tap("Next");
       // Next went no further than a panel that asks for something.
       StationTutorial& s = t.Tutorial();
       EXPECT_TRUE(MainScript::isTutorial);
       EXPECT_LT(s.currentCounter, static_cast<int>(s.arrayOfInstructions.size()) - 1);
     }},
    {"IdleAMinute", [](TutorialMisplayTest& t) { t.tw.StepSeconds(60); }},
    {"IdleAMinuteWithTheDishUnderWay",
     [](TutorialMisplayTest& t) {
       t.StartTheDish();
       t.tw.StepSeconds(60);
     }},
    {"BackThenResume",
     [](TutorialMisplayTest& t) {
       t.WaitForOrder();
       t.Back();
       t.tw.Tap("Canvas/PausePage/ResumeButton");
       t.tw.StepSeconds(0.5);
     }},
    {"PauseAMinuteThenResume",
     [](TutorialMisplayTest& t) {
       t.StartTheDish();
       t.tw.Tap("Canvas/StatusBar/MenuButton");
       t.tw.StepSeconds(60);
       t.tw.Tap("Canvas/PausePage/ResumeButton");
       t.tw.StepSeconds(0.5);
     }},
    {"BurntAndBinnedAfterSkip",
     [](TutorialMisplayTest& t) {
       // The dish is left on its station until it burns, and then thrown away.
       t.StartTheDish();
       t.Tap("Skip");
       t.tw.StepSeconds(20);
       for (engine::GameObject* o : t.tw.world.ActiveObjects())
         if (o->tag == tags::kOverCooked) {
           t.hand.Drag(*o, *t.hand.DustBin());
           break;
         }
       t.tw.StepSeconds(1.5);
     }},
    {"DroppedInTheWrongPlace",
     [](TutorialMisplayTest& t) {
       // The customer's tray carried onto the bin and let go: it goes back.
       const int seat = t.WaitForOrder();
       t.tw.Step();
       t.hand.Drag(*t.hand.Tray(seat), *t.hand.DustBin());
       t.tw.StepSeconds(1);
     }},
};

struct Row {
  int level;
  const char* tutorial;
  const Misplay* misplay;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (auto [level, tutorial] :
       {std::pair{1, "BBQTutorial"}, std::pair{6, "FriesTutorial"}, std::pair{10, "JuiceTutorial"}})
    for (const Misplay& m : kMisplays) rows.push_back({level, tutorial, &m});
  return rows;
}

class TutorialMisplays : public TutorialMisplayTest, public ::testing::WithParamInterface<Row> {};

TEST_P(TutorialMisplays, TheLevelIsStillWon) {
  const Row& r = GetParam();
  UseLevel(r.level);
  tutorial = r.tutorial;
  Load();
  Play();
  ASSERT_TRUE(MainScript::isTutorial);
  r.misplay->play(*this);
  testing_support::TestWorldHandDevice device(tw);
  AutoplayBot bot(device);
  bot.Run(true);
  EXPECT_EQ(bot.report().rfind("autoplay: level " + std::to_string(r.level) + " won", 0), 0u)
      << bot.report();
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialMisplays, ::testing::ValuesIn(Rows()), [](const auto& p) {
  return "Level" + std::to_string(p.param.level) + p.param.misplay->name;
});

}  // namespace
}  // namespace coalside::customers_test
