// The three station tutorials on a small fixture: the arrow's step tables, the ways a tutorial
// ends, and the panels that move on by themselves when the player does what they ask.
#include "customers/station_tutorial.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "customers/tutorial_instruction.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "level/main_script.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

using engine::Vec2;
using engine::Vec3;

// Three seats with their tray points, a station, and a tutorial of `panels` panels whose
// panel i points `i` tenths of a unit right of the station.
std::string Fixture(const std::string& type, int panels) {
  std::string list, children;
  for (int i = 0; i < panels; ++i) {
    const std::string name = "Panel" + std::to_string(i);
    list += std::string(i ? ", " : "") + "\"Tutorial/Overlay/" + name + "\"";
    children +=
        std::string(i ? ", " : "") + "{ \"name\": \"" + name + "\"" +
        (i ? ", \"active\": false" : "") +
        ", \"components\": [ { \"type\": \"TutorialInstruction\", \"station\": \"Station\", "
        "\"point\": [" +
        std::to_string(0.1 * i) + ", 0] } ] }";
  }
  return R"({ "objects": [
    { "name": "Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
    { "name": "Seats", "children": [ { "name": "Seat0", "position": [-3, 0] },
      { "name": "Seat1", "position": [-1, 0] }, { "name": "Seat2", "position": [1, 0] } ] },
    { "name": "TrayPoints", "children": [ { "name": "TrayPoint0", "position": [-3, -1] },
      { "name": "TrayPoint1", "position": [-1, -1] }, { "name": "TrayPoint2", "position": [1, -1] } ] },
    { "name": "Station", "position": [2, -2] },
    { "name": "Place", "position": [3, 1] },
    { "name": "Tutorial", "components": [ { "type": ")" +
         type + R"(", "arrayOfInstructions": [)" + list + R"(],
        "FriesCanvas": "Tutorial/Overlay", "arrowObject": "Tutorial/Arrow",
        "arrayOfSeats": ["Seats/Seat0", "Seats/Seat1", "Seats/Seat2"],
        "arrayOfTrays": ["TrayPoints/TrayPoint0", "TrayPoints/TrayPoint1", "TrayPoints/TrayPoint2"] } ],
      "children": [ { "name": "Overlay", "children": [ )" +
         children + R"( ] },
        { "name": "Arrow", "active": false, "position": [4, 2], "children": [ { "name": "Look" } ] } ] } ] })";
}

// Public, so that table rows can make their moves with the helpers.
class StationTutorialTest : public ::testing::Test {
 public:
  StationTutorialTest() { MainScript::isTutorial = false; }
  ~StationTutorialTest() override { MainScript::isTutorial = false; }

  // The tutorial as the play button leaves it: shown, with the tutorial flag set.
  StationTutorial& Load(const std::string& type, int panels) {
    tw.LoadJson(Fixture(type, panels));
    MainScript::isTutorial = true;
    tutorial = tw.Get("Tutorial").GetComponent<StationTutorial>();
    return *tutorial;
  }
  engine::GameObject& Arrow() { return tw.Get("Tutorial/Arrow"); }
  engine::GameObject& Overlay() { return tw.Get("Tutorial/Overlay"); }
  engine::GameObject& Panel(int i) { return tw.Get("Tutorial/Overlay/Panel" + std::to_string(i)); }
  engine::GameObject* Sit(const std::string& seat) {
    return tw.world.CreateObject("Customer", &tw.Get("Seats/" + seat));
  }
  engine::GameObject* PutTray(const std::string& point) {
    return tw.world.CreateObject("Tray", &tw.Get("TrayPoints/" + point));
  }
  bool Running() { return Overlay().activeSelf() && MainScript::isTutorial; }

  testing_support::TestWorld tw;
  StationTutorial* tutorial = nullptr;
};

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

// What each step does to the arrow, as the three tutorials are written.
enum Do { Keep, Seat, SeatTray, Own, TrayOff, Pt, Tray, ToTray, Hide };
struct Table {
  const char* type;
  std::array<Do, 16> steps;  // steps 1 to 16
  Vec2 offset;               // of the relative step
};
const Table kTables[] = {
    {"BBQTutorial",
     {Seat, Own, Pt, Pt, Tray, Pt, ToTray, Keep, Pt, Keep, ToTray, Pt, ToTray, Keep, ToTray, Hide},
     {0.468f, 1.1f}},
    {"JuiceTutorial",
     {Seat, Pt, Tray, Pt, ToTray, TrayOff, Pt, Keep, ToTray, Pt, ToTray, ToTray, ToTray, Hide, Keep,
      Keep},
     {0.161f, 0.5f}},
    {"FriesTutorial",
     {SeatTray, Pt, Pt, Pt, Pt, ToTray, Pt, ToTray, ToTray, ToTray, Hide, Keep, Keep, Keep, Keep,
      Keep},
     {0, 0}},
};

struct StepCase {
  Table table;
  bool seated;  // a customer on Seat1 with its tray, or nobody and no tray at all
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.table.type << (c.seated ? " with a customer" : " with nobody");
}

class ArrowSteps : public StationTutorialTest, public ::testing::WithParamInterface<StepCase> {};

// Every step of every tutorial, walked to step 19 on 21 panels: where the arrow is, whether it
// shows, and what it remembers of the customer and the tray. Steps past 16 change nothing.
TEST_P(ArrowSteps, EachStepMovesTheArrowByItsTable) {
  const StepCase& c = GetParam();
  StationTutorial& t = Load(c.table.type, 21);
  if (c.seated) {
    Sit("Seat1");
    PutTray("TrayPoint1");
  }
  const Vec3 customer = c.seated ? Vec3{-1, 1, 0} : Vec3{0, 0, 0};
  const Vec3 tray = c.seated ? Vec3{-1, -0.5f, 0} : Vec3{0, 0, 0};
  Vec3 arrow{4, 2, 0}, characterPos{0, 0, 0}, previousPos{0, 0, 0};
  bool shown = false;
  for (int step = 1; step <= 19; ++step) {
    SCOPED_TRACE(std::string(c.table.type) + " step " + std::to_string(step));
    t.FollowNextInstruction();
    const Vec3 offset{c.table.offset.x, c.table.offset.y, 0};
    switch (step <= 16 ? c.table.steps[step - 1] : Keep) {
      case Keep:
        break;
      case Seat:
      case SeatTray:
        if (c.seated) {
          shown = true;
          arrow = characterPos = customer;
        }
        if (c.table.steps[step - 1] == SeatTray) previousPos = tray;
        break;
      case Own:
        arrow = arrow + offset;
        break;
      case TrayOff:
        arrow = previousPos + offset;
        break;
      case Pt:
        arrow = {2 + 0.1f * step, -2, 0};
        break;
      case Tray:
        if (c.seated) arrow = previousPos = tray;
        break;
      case ToTray:
        arrow = previousPos;
        break;
      case Hide:
        shown = false;
        break;
    }
    ExpectNear(Arrow().position(), arrow, "arrow");
    ExpectNear(t.characterPos, characterPos, "characterPos");
    ExpectNear(t.previousPos, previousPos, "previousPos");
    EXPECT_EQ(Arrow().activeSelf(), shown);
    EXPECT_EQ(t.currentCounter, step);
    EXPECT_TRUE(Panel(step).activeSelf());
    EXPECT_FALSE(Panel(step - 1).activeSelf());
    EXPECT_TRUE(Running());
  }
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Tutorials, ArrowSteps,
                         ::testing::Values(StepCase{kTables[0], true}, StepCase{kTables[0], false},
                                           StepCase{kTables[1], true}, StepCase{kTables[1], false},
                                           StepCase{kTables[2], true}, StepCase{kTables[2], false}),
                         [](const auto& p) {
                           return std::string(p.param.table.type) +
                                  (p.param.seated ? "Seated" : "Empty");
                         });

// The last panel is not shown and hidden at once: it stays until Next, or until its time is up
// when the player does nothing.
TEST_F(StationTutorialTest, TheLastPanelStaysUntilNextOrItsTime) {
  const struct {
    const char* type;
    int panels;
    bool next;  // ended by Next, else by its time
  } cases[] = {{"BBQTutorial", 17, true},
               {"JuiceTutorial", 15, false},
               {"FriesTutorial", 12, true},
               {"BBQTutorial", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.panels));
    StationTutorial& t = Load(c.type, c.panels);
    Sit("Seat0");
    for (int step = 1; step < c.panels; ++step) t.FollowNextInstruction();
    EXPECT_EQ(t.currentCounter, c.panels - 1);
    tw.StepSeconds(StationTutorial::kLastPanelSeconds - 0.5f);
    EXPECT_TRUE(Overlay().activeSelf()) << "the last panel is up long enough to be read";
    EXPECT_TRUE(MainScript::isTutorial);
    if (c.next)
      t.FollowNextInstruction();
    else
      tw.StepSeconds(1);
    EXPECT_FALSE(Overlay().activeSelf());
    EXPECT_FALSE(Arrow().activeSelf());
    EXPECT_FALSE(MainScript::isTutorial);
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
  }
}

// Skip ends the tutorial at once wherever it stands and leaves the panel where it was.
TEST_F(StationTutorialTest, SkipEndsItAndLeavesThePanel) {
  for (int at : {0, 1, 5, 15}) {
    SCOPED_TRACE("skipped at panel " + std::to_string(at));
    StationTutorial& t = Load("BBQTutorial", 17);
    Sit("Seat2");
    for (int k = 0; k < at; ++k) t.FollowNextInstruction();
    t.SkipButton();
    EXPECT_FALSE(Overlay().activeSelf());
    EXPECT_FALSE(Arrow().activeSelf());
    EXPECT_FALSE(MainScript::isTutorial);
    EXPECT_EQ(t.currentCounter, at);
    EXPECT_TRUE(Panel(at).activeSelf());
    // A skipped tutorial does not come back by itself.
    tw.StepSeconds(1);
    EXPECT_FALSE(Overlay().activeSelf());
    EXPECT_EQ(t.currentCounter, at);
  }
}

// With two customers the arrow shows the one on the first seat of the list; one who sits down
// on an earlier seat later does not take the tray steps away from it.
TEST_F(StationTutorialTest, TheArrowStaysWithTheCustomerItShowed) {
  StationTutorial& t = Load("BBQTutorial", 17);
  Sit("Seat2");
  Sit("Seat1");
  PutTray("TrayPoint2");
  PutTray("TrayPoint1");
  t.FollowNextInstruction();
  ExpectNear(t.characterPos, {-1, 1, 0}, "the lower seat");

  StationTutorial& u = Load("BBQTutorial", 17);
  Sit("Seat2");
  PutTray("TrayPoint2");
  u.FollowNextInstruction();
  Sit("Seat0");
  PutTray("TrayPoint0");
  for (int step = 2; step <= 5; ++step) u.FollowNextInstruction();
  ExpectNear(u.previousPos, {1, -0.5f, 0}, "the tray of the customer shown");
  ExpectNear(Arrow().position(), {1, -0.5f, 0}, "arrow");
}

// A panel that asks the player to do something moves on as soon as it is done, as Next would;
// one that asks nothing waits for Next, and an ended tutorial does not move.
TEST_F(StationTutorialTest, APanelMovesOnWhenThePlayerDoesWhatItAsks) {
  using Move = std::function<void(StationTutorialTest&, engine::GameObject & place, TrayManager&)>;
  const Move nothing = [](auto&, auto&, auto&) {};
  auto put = [](const char* name) -> Move {
    return [name](auto& f, engine::GameObject& place, auto&) {
      f.tw.world.CreateObject(name, &place);
    };
  };
  auto tick = [](const char* name) -> Move {
    return [name](auto&, auto&, TrayManager& tray) {
      tray.currentCharacterPopUp->Find(name)->GetChild(0)->SetActive(true);
    };
  };
  auto both = [](Move a, Move b) -> Move {
    return [a, b](auto& f, engine::GameObject& place, TrayManager& tray) {
      a(f, place, tray);
      b(f, place, tray);
    };
  };
  const Move cook = [](auto&, engine::GameObject& place, auto&) {
    place.GetChild(0)->tag = "Cooked";
  };
  const Move takeLeg = [](auto& f, engine::GameObject& place, auto&) {
    f.tw.world.Destroy(place.Find("Leg"));
  };
  struct Case {
    const char* what;
    std::vector<std::string> ticked;
    std::string item, tag;
    bool gone;
    bool placesWatched;
    // The state the panel waits for, in two moves: the first is made before the panel
    // watches and must leave it waiting, after the second it moves on.
    Move first, second;
  };
  // clang-format off
  const Case cases[] = {
      {"anything on the place", {}, "", "", false, true, nothing, put("Leg")},
      {"the named item", {}, "Leg", "", false, true, put("Bun"), put("Leg")},
      {"the item cooked", {}, "Leg", "Cooked", false, true, put("Leg"), cook},
      {"the item taken away", {}, "Leg", "", true, true, both(put("Leg"), put("Bun")), takeLeg},
      {"a line ticked", {"Ketchup"}, "", "", false, false, tick("Bread"), tick("Ketchup")},
      // Of the lines named, those the order has.
      {"the ordered ones of its lines ticked", {"Chili", "Ketchup", "Bread"}, "", "", false, false,
       tick("Bread"), tick("Ketchup")},
      {"an item placed and a line ticked", {"Bread"}, "Leg", "", false, true,
       both(tick("Bread"), put("Bun")), put("Leg")},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationTutorial& t = Load("JuiceTutorial", 4);
    // The customer's tray with an order of two lines, each with its tick.
    Sit("Seat0");
    engine::GameObject* trayObject = PutTray("TrayPoint0");
    auto* tray = trayObject->AddComponent<TrayManager>();
    engine::GameObject* entry = tw.world.CreateObject("Order0", &tw.Get("Seats/Seat0/Customer"));
    for (const char* name : {"Bread", "Ketchup"}) {
      engine::GameObject* l = tw.world.CreateObject(name, entry);
      tw.world.CreateObject("Tick", l)->SetActive(false);
    }
    tray->currentCharacterPopUp = entry;

    c.first(*this, tw.Get("Place"), *tray);
    auto* panel = Panel(0).GetComponent<TutorialInstruction>();
    panel->nextWhenTicked = c.ticked;
    panel->nextWhenItem = c.item;
    panel->nextWhenTag = c.tag;
    panel->nextWhenGone = c.gone;
    if (c.placesWatched) panel->nextWhenIn = {&tw.Get("Place")};
    tw.Step(2);
    EXPECT_EQ(t.currentCounter, 0);
    c.second(*this, tw.Get("Place"), *tray);
    tw.Step(2);
    EXPECT_EQ(t.currentCounter, 1) << "moved on once";
    EXPECT_TRUE(Arrow().activeSelf()) << "step 1 shows the customer";

    // Panel 1 asks nothing; skipped, the tutorial stays where it is whatever happens.
    tw.StepSeconds(0.5);
    EXPECT_EQ(t.currentCounter, 1);
    Panel(1).GetComponent<TutorialInstruction>()->nextWhenIn = {&tw.Get("Place")};
    t.SkipButton();
    tw.world.CreateObject("Leg", &tw.Get("Place"));
    tw.Step(2);
    EXPECT_EQ(t.currentCounter, 1);
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
  }
}

// A point step goes to the station of the line the customer's order has, and to the panel's
// own station while there is no order.
TEST_F(StationTutorialTest, APointStepGoesToTheStationOfTheLineOrdered) {
  StationTutorial& t = Load("JuiceTutorial", 4);  // step 2 points
  auto* panel = Panel(2).GetComponent<TutorialInstruction>();
  panel->point = {0, 0.5f};
  panel->forLines = {"Chili", "Pepper"};
  panel->forStations = {&tw.Get("Seats/Seat0"), &tw.Get("Place")};
  Sit("Seat1");
  auto* tray = PutTray("TrayPoint1")->AddComponent<TrayManager>();
  t.FollowNextInstruction();
  t.FollowNextInstruction();
  ExpectNear(Arrow().position(), {2, -1.5f, 0}, "no order yet: the panel's station");

  StationTutorial& u = Load("JuiceTutorial", 4);
  panel = Panel(2).GetComponent<TutorialInstruction>();
  panel->forLines = {"Chili", "Pepper"};
  panel->forStations = {&tw.Get("Seats/Seat0"), &tw.Get("Place")};
  Sit("Seat1");
  tray = PutTray("TrayPoint1")->AddComponent<TrayManager>();
  engine::GameObject* entry = tw.world.CreateObject("Order7", &tw.Get("Seats/Seat1/Customer"));
  tw.world.CreateObject("Fries", entry);
  tw.world.CreateObject("Pepper", entry);
  tray->currentCharacterPopUp = entry;
  u.FollowNextInstruction();
  u.FollowNextInstruction();
  ExpectNear(Arrow().position(), {3.2f, 1, 0}, "the pepper's station");
}

// Content slips cost one error line each, never a crash: a tutorial without its overlay, a
// point step on a panel without its instruction, a tutorial without its arrow. Next on the
// last panel ends the tutorial instead of stepping beyond the panels.
TEST_F(StationTutorialTest, MissingContentIsReportedAndPassedOver) {
  StationTutorial& t = Load("FriesTutorial", 3);
  t.FriesCanvas = nullptr;
  t.FollowNextInstruction();
  t.FollowNextInstruction();
  t.FollowNextInstruction();
  EXPECT_EQ(t.currentCounter, 2);
  EXPECT_FALSE(MainScript::isTutorial);
  EXPECT_TRUE(tw.Errors().empty()) << testing::PrintToString(tw.log());

  StationTutorial& u = Load("JuiceTutorial", 5);
  tw.world.Destroy(Panel(2).GetComponent<TutorialInstruction>());
  tw.Step();
  u.FollowNextInstruction();
  u.FollowNextInstruction();  // a point step
  EXPECT_TRUE(tw.Logged("TutorialInstruction on panel 2"));
  u.arrowObject = nullptr;
  u.FollowNextInstruction();
  EXPECT_TRUE(tw.Logged("arrowObject"));
  u.SkipButton();
  EXPECT_FALSE(MainScript::isTutorial);
}

}  // namespace
}  // namespace coalside
