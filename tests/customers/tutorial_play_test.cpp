// The station tutorials in the real gameplay scene: where their arrow points in our kitchen,
// a new player following them to the first customer served, and the clock and patience they
// hold while they run.
#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "customers/gameplay_fixture.hpp"
#include "customers/station_tutorial.hpp"
#include "customers/tutorial_instruction.hpp"
#include "level/scene_time_manager.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vec3;

bool Overlap(const Bounds& a, const Bounds& b) {
  return a.min().x < b.max().x && a.max().x > b.min().x && a.min().y < b.max().y &&
         a.max().y > b.min().y;
}
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

class TutorialPlayTest : public GameplayTest {
 public:
  // Plays the level and waits until the tutorial shows an order at its customer's seat.
  StationTutorial& Start(int level, const std::string& tutorial) {
    UseLevel(level);
    Load();
    Play();
    path = "Canvas/" + tutorial;
    StationTutorial* t = tw.Get(path).GetComponent<StationTutorial>();
    EXPECT_TRUE(tw.Get(path).activeInHierarchy());
    EXPECT_TRUE(tw.StepUntil([&] { return OrderedSeat() >= 0; }, 10));
    tw.StepSeconds(0.5);  // the bubble has popped up
    return *t;
  }
  GameObject& Arrow() { return tw.Get(path + "/Arrow"); }
  GameObject& Overlay() { return tw.Get(path + "/TutorialCanvas"); }
  std::string PanelText(const StationTutorial& t) {
    return Lower(t.arrayOfInstructions.at(t.currentCounter)->GetComponent<engine::Text>()->text);
  }
  // The seat whose customer the arrow showed: the one nearest to where it pointed.
  int SeatShown(const StationTutorial& t) {
    int best = -1;
    for (int i = 0; i < kSeats; ++i)
      if (CustomerAt(i) && (best < 0 || std::abs(Seat(i).position().x - t.characterPos.x) <
                                            std::abs(Seat(best).position().x - t.characterPos.x)))
        best = i;
    return best;
  }
  // The box the arrow's look takes, bob included, in world units: it stands on the side of its
  // tip that its turn gives.
  Bounds ArrowBox() {
    const engine::Vec2 size = tw.Get(path + "/Arrow/Look").GetComponent<engine::UIRect>()->size;
    const float length = (size.y + 12) / 100, half = size.x / 200;
    const float turn = Arrow().localEulerAngles().z * 3.14159265f / 180;
    const Vec3 tip = Arrow().position();
    const engine::Vec2 along{-std::sin(turn), std::cos(turn)}, across{along.y, -along.x};
    const engine::Vec2 a{tip.x + across.x * half, tip.y + across.y * half};
    const engine::Vec2 b{tip.x - across.x * half + along.x * length,
                         tip.y - across.y * half + along.y * length};
    return Bounds::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y), 0},
                              {std::max(a.x, b.x), std::max(a.y, b.y), 0});
  }
  // The arrow shows `target` from beside it: its tip next to the target's box, its look
  // over none of it and on the screen.
  void ExpectBeside(const Bounds& target, const std::string& what) {
    const Vec3 tip = Arrow().position();
    const float dx = std::max({target.min().x - tip.x, 0.0f, tip.x - target.max().x});
    const float dy = std::max({target.min().y - tip.y, 0.0f, tip.y - target.max().y});
    EXPECT_LE(std::hypot(dx, dy), 0.1f)
        << "the arrow at " << tip.x << ", " << tip.y << " does not point at the " << what;
    const Bounds look = ArrowBox();
    EXPECT_FALSE(Overlap(look, target)) << "the arrow covers the " << what;
    EXPECT_TRUE(look.min().x >= -4.8f && look.max().x <= 4.8f && look.min().y >= -3.2f &&
                look.max().y <= 3.2f)
        << "the arrow for the " << what << " leaves the screen";
  }
  static Bounds SpriteBox(GameObject& o) {
    auto* sprite = o.GetComponent<engine::SpriteRenderer>();
    EXPECT_NE(sprite, nullptr) << o.Path();
    return sprite ? sprite->bounds() : Bounds{};
  }
  // The overlay's frame, in world units.
  Bounds FrameBox() {
    GameObject& frame = tw.Get(path + "/TutorialCanvas/Frame");
    const engine::Vec2 size = frame.GetComponent<engine::UIRect>()->size;
    return {frame.position(), {size.x / 200, size.y / 200, 0}};
  }
  // What an aim names: a station's path, or the customer, its order bubble, its tray, the dish
  // that lies on it or the bottle of its seasoning.
  GameObject& Aimed(const std::string& aim, int seat) {
    GameObject* customer = CustomerAt(seat) ? CustomerAt(seat)->gameObject() : nullptr;
    if (aim == "customer") return *customer->Find("Bones");
    if (aim == "bubble") return *customer->Find("OrderPopup");
    if (aim == "tray") return *TrayAt(seat)->gameObject();
    if (aim == "dish")
      for (const auto& part : TrayAt(seat)->activeObject->children()) {
        if (part->name == "Glass") return *part;
        if (part->name == "Holder") return *part->GetChild(0);
      }
    // The bottle of the seasoning the customer ordered.
    if (aim == "seasoning")
      for (const std::string& line : TrayAt(seat)->arrayOfPopUpOrderList)
        if (GameObject* bottle = hand.Bottle(line)) return *bottle;
    return tw.Get(aim);
  }

  // What the player sees of an aim: an open tray up to its rim, an order bubble once open.
  Bounds AimBox(const std::string& aim, int seat) {
    GameObject& o = Aimed(aim, seat);
    Bounds box = SpriteBox(o);
    if (aim == "tray" && !o.Find("Lid")->activeSelf())
      box = Bounds::FromMinMax(box.min(), {box.max().x, o.Find("Rim")->position().y, 0});
    return box;
  }

  std::string path;
  testing_support::KitchenHand hand{tw};
};

struct PointRow {
  int step;
  const char* station;
  const char* word;  // how the panel names it
};
struct PointTable {
  int level;
  const char* tutorial;
  std::vector<PointRow> rows;
};

// Every step that points at a station lands on that station's sprite in our kitchen and its
// panel names the station; the two steps relative to the customer land on its bubble and on
// the customer. The overlay covers neither what the arrow shows nor any tray.
TEST_F(TutorialPlayTest, EveryPointStepLandsOnWhatItsPanelNames) {
  const PointTable tables[] = {
      {1,
       "BBQTutorial",
       {{2, "bubble", "bubble"},
        {3, "Kitchen/BBQSection/Burner", "grill"},
        {4, "Kitchen/BBQSection/SauceBowl", "ketchup"},
        {6, "Kitchen/BBQSection/Burner", "grill"},
        {9, "Kitchen/BBQSection/SauceBowl", "ketchup"},
        {12, "Kitchen/DustBin", "bin"}}},
      {10,
       "JuiceTutorial",
       {{2, "Kitchen/JuiceSection/AppleCrate", "apple"},
        {4, "Kitchen/JuiceSection/IceBucket", "ice"},
        {6, "customer", "customer"},
        {7, "Kitchen/JuiceSection/Juicer", "juicer"},
        {10, "Kitchen/JuiceSection/StrawCup", "straw"}}},
      {6,
       "FriesTutorial",
       {{2, "Kitchen/FriesSection/FriesMaker", "fries machine"},
        {3, "Kitchen/FriesSection/Fryer", "fryer"},
        {4, "Kitchen/FriesSection/Fryer", "fryer"},
        {5, "Kitchen/FriesSection/Fryer", "fryer"},
        {7, "seasoning", "bottle"}}},
  };
  for (const PointTable& table : tables) {
    SCOPED_TRACE(table.tutorial);
    Reset();
    StationTutorial& t = Start(table.level, table.tutorial);
    std::vector<Bounds> trays;
    for (int i = 0; i < kSeats; ++i)
      trays.push_back(SpriteBox(tw.Get("TrayTemplates/Tray" + std::to_string(i))));
    std::set<int> checked;
    const int last = static_cast<int>(t.arrayOfInstructions.size()) - 1;
    // The first customer sitting down has moved the tutorial on to its first step.
    EXPECT_EQ(t.currentCounter, 1);
    for (int step = t.currentCounter + 1; step < last; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      t.FollowNextInstruction();
      const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                    [&](const PointRow& r) { return r.step == step; });
      if (t.Steps()[step].action == ArrowAction::Point) {
        EXPECT_NE(row, table.rows.end()) << "a point step the table misses";
      }
      if (row == table.rows.end()) continue;
      checked.insert(step);
      GameObject& station = Aimed(row->station, SeatShown(t));
      EXPECT_TRUE(station.activeInHierarchy()) << row->station;
      const Bounds box = SpriteBox(station);
      ExpectBeside(box, row->station);
      EXPECT_TRUE(Arrow().activeSelf());
      EXPECT_NE(PanelText(t).find(row->word), std::string::npos) << PanelText(t);
      EXPECT_FALSE(Overlap(FrameBox(), box)) << "the panel covers " << row->station;
    }
    EXPECT_EQ(checked.size(), table.rows.size());
    for (const Bounds& tray : trays) EXPECT_FALSE(Overlap(FrameBox(), tray)) << "covers a tray";
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
  }
}

// Patience and the level timer stand still while the tutorial runs, and run from the moment
// it ends by Skip or by Next on its last panel. Next does nothing on a panel that asks for
// something not done yet.
TEST_F(TutorialPlayTest, PatienceAndTimerWaitForTheTutorial) {
  const struct {
    const char* how;
    const char* control;
  } endings[] = {{"skipped", "Skip"}, {"read to the end", "Next"}};
  for (const auto& e : endings) {
    SCOPED_TRACE(e.how);
    Reset();
    StationTutorial& t = Start(1, "BBQTutorial");
    const CharacterController* customer = CustomerAt(OrderedSeat());
    const auto* timer = tw.Get("Canvas/StatusBar/TimeBar/Counter").GetComponent<SceneTimeManager>();
    const float patience = customer->remainingTime, time = timer->remaining();
    tw.StepSeconds(2);
    EXPECT_EQ(customer->remainingTime, patience);
    EXPECT_EQ(timer->remaining(), time);
    for (int taps = 0; taps < 20 && Overlay().activeSelf(); ++taps) {
      EXPECT_TRUE(MainScript::isTutorial);
      const int before = t.currentCounter;
      tw.Tap(path + "/TutorialCanvas/" + e.control);
      // What a panel asks for is done here by the tutorial's own step, as the player would.
      if (t.currentCounter == before && Overlay().activeSelf()) {
        EXPECT_TRUE(t.Instruction(before)->Asks()) << "Next refused on panel " << before;
        t.FollowNextInstruction();
      }
    }
    EXPECT_FALSE(Overlay().activeSelf());
    EXPECT_FALSE(MainScript::isTutorial);
    if (std::string(e.control) == "Next") {
      EXPECT_EQ(t.currentCounter, static_cast<int>(t.arrayOfInstructions.size()) - 1);
    }
    const float patienceAtEnd = customer->remainingTime, timeAtEnd = timer->remaining();
    tw.StepSeconds(2);
    EXPECT_NEAR(customer->remainingTime, patienceAtEnd - 2, 0.05);
    EXPECT_NEAR(timer->remaining(), timeAtEnd - 2, 0.05);
  }
}

// The level ending while a tutorial is up takes the tutorial away with it.
TEST_F(TutorialPlayTest, TheLevelEndingHidesTheTutorial) {
  StationTutorial& t = Start(10, "JuiceTutorial");
  t.FollowNextInstruction();
  ASSERT_TRUE(MainScript::isTutorial);
  GamePlay::instance->SetGameStates(GameState::End);
  tw.Step();
  EXPECT_FALSE(tw.Get(path).activeSelf());
  EXPECT_FALSE(MainScript::isTutorial);
  EXPECT_EQ(t.currentCounter, 2);
}

// A level with apple juice alone and pepper fries alone starts both tutorials: each shows its
// own panels and arrow over its own section, and each moves on by its own Next.
TEST_F(TutorialPlayTest, JuiceAndFriesTutorialsRunTogether) {
  SelectionScene::numberOfCharacterApears = 3;
  SelectionScene::selectedLevelNumber = 10;
  SelectionScene::selectedTimeForThisLevel = 120;
  SelectionScene::isAppleJuiceOn = SelectionScene::isPapperFriesOn = true;
  Load();
  Play();
  auto* juice = tw.Get("Canvas/JuiceTutorial").GetComponent<StationTutorial>();
  auto* fries = tw.Get("Canvas/FriesTutorial").GetComponent<StationTutorial>();
  EXPECT_TRUE(MainScript::isTutorial);
  EXPECT_FALSE(tw.Get("Canvas/BBQTutorial").activeSelf());
  for (auto* t : {juice, fries}) {
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
    EXPECT_TRUE(t->arrayOfInstructions.at(0)->activeInHierarchy());
  }
  ASSERT_TRUE(tw.StepUntil([&] { return OrderedSeat() >= 0; }, 10));
  EXPECT_EQ(juice->currentCounter, 1);
  EXPECT_EQ(fries->currentCounter, 1);
  tw.Tap("Canvas/JuiceTutorial/TutorialCanvas/Next");
  EXPECT_EQ(juice->currentCounter, 2);
  EXPECT_EQ(fries->currentCounter, 1);
  tw.Tap("Canvas/FriesTutorial/TutorialCanvas/Next");
  EXPECT_EQ(fries->currentCounter, 2);
  for (const auto& [tutorial, station] :
       {std::pair{"JuiceTutorial", "Kitchen/JuiceSection/AppleCrate"},
        std::pair{"FriesTutorial", "Kitchen/FriesSection/FriesMaker"}}) {
    path = std::string("Canvas/") + tutorial;
    ExpectBeside(SpriteBox(tw.Get(station)), station);
  }
  // The flag is the scene's: skipping one lets the clock run, the other stays on screen.
  tw.Tap("Canvas/JuiceTutorial/TutorialCanvas/Skip");
  EXPECT_FALSE(MainScript::isTutorial);
  EXPECT_TRUE(tw.Get("Canvas/FriesTutorial/TutorialCanvas").activeInHierarchy());
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

using Act = std::function<bool(testing_support::KitchenHand&, int seat)>;
struct Move {
  int panel;
  const char* aim;  // what the arrow shows on this panel, or "" for nothing in particular
  Act act;          // what the player does; none: taps Next
};
struct Lesson {
  int level;
  const char* tutorial;
  std::vector<Move> moves;  // the last one serves the customer
};

class NewPlayer : public TutorialPlayTest, public ::testing::WithParamInterface<Lesson> {};

// A new player reads each panel, taps Next or does what it asks where the arrow shows, and
// serves the first customer that way. Panels that ask for something move on by themselves;
// the customer leaving with the tray ends the tutorial though panels remain.
TEST_P(NewPlayer, FollowsTheTutorialToTheFirstCustomerServed) {
  const Lesson& lesson = GetParam();
  StationTutorial& t = Start(lesson.level, lesson.tutorial);
  const int seat = SeatShown(t);
  ASSERT_GE(seat, 0);
  const int panels = static_cast<int>(t.arrayOfInstructions.size());
  for (size_t k = 0; k < lesson.moves.size(); ++k) {
    const Move& m = lesson.moves[k];
    SCOPED_TRACE("panel " + std::to_string(m.panel));
    ASSERT_EQ(t.currentCounter, m.panel) << PanelText(t);
    if (*m.aim) {
      tw.Step();  // a lid that closed in the frame of the step moves the arrow up in the next
      EXPECT_TRUE(Arrow().activeInHierarchy());
      ExpectBeside(AimBox(m.aim, seat), m.aim);
    }
    if (!m.act) {
      tw.Tap(path + "/TutorialCanvas/Next");
      ASSERT_EQ(t.currentCounter, m.panel + 1);
      continue;
    }
    ASSERT_TRUE(m.act(hand, seat)) << hand.lastError();
    if (k + 1 == lesson.moves.size()) break;
    ASSERT_TRUE(tw.StepUntil([&] { return t.currentCounter == m.panel + 1; }, 10))
        << "still at " << PanelText(t);
  }
  EXPECT_FALSE(tw.Get(path).activeSelf());
  EXPECT_FALSE(MainScript::isTutorial);
  EXPECT_LT(t.currentCounter, panels - 1) << "ended by the customer, not by the last panel";
  ASSERT_TRUE(tw.StepUntil([&] { return CoinsCounter() == 10; }, 4));
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

const Act kWait = [](testing_support::KitchenHand&, int) { return true; };
Act Add(const char* item) {
  return [item](testing_support::KitchenHand& h, int seat) { return h.AddIngredient(seat, item); };
}
// When the lid has closed.
const Act kServe = [](testing_support::KitchenHand& h, int seat) {
  return h.WaitTrayDone(seat) && h.Deliver(seat);
};

INSTANTIATE_TEST_SUITE_P(
    Levels, NewPlayer,
    ::testing::Values(
        Lesson{1,
               "BBQTutorial",
               {{1, "customer", nullptr},
                {2, "bubble", nullptr},
                {3, "Kitchen/BBQSection/Burner", nullptr},
                {4, "Kitchen/BBQSection/SauceBowl", nullptr},
                {5, "dish", [](auto& h, int seat) { return h.PutOnBurner(seat); }},
                {6, "Kitchen/BBQSection/Burner", kWait},
                {7, "tray", [](auto& h, int seat) { return h.GrillItemBackToTray(seat); }},
                {8, "tray", nullptr},
                {9, "Kitchen/BBQSection/SauceBowl", Add("KetchupObject")},
                {10, "", nullptr},
                {11, "tray", nullptr},
                {12, "Kitchen/DustBin", nullptr},
                {13, "tray", nullptr},
                {14, "tray", nullptr},
                {15, "tray", kServe}}},
        Lesson{10,
               "JuiceTutorial",
               {{1, "customer", nullptr},
                {2, "Kitchen/JuiceSection/AppleCrate", Add("AppleObject")},
                {3, "dish", nullptr},
                {4, "Kitchen/JuiceSection/IceBucket", Add("IceObject")},
                {5, "tray", nullptr},
                {6, "customer", nullptr},
                {7, "Kitchen/JuiceSection/Juicer",
                 [](auto& h, int seat) { return h.GlassIntoJuicer(seat); }},
                {8, "", kWait},
                {9, "tray", [](auto& h, int seat) { return h.JuiceGlass(seat); }},
                {10, "Kitchen/JuiceSection/StrawCup", Add("StrawObject")},
                {11, "tray", nullptr},
                {12, "tray", nullptr},
                {13, "tray", kServe}}},
        Lesson{
            6,
            "FriesTutorial",
            {{1, "customer", nullptr},
             {2, "Kitchen/FriesSection/FriesMaker",
              [](auto& h, int) {
                h.StartFries();
                return true;
              }},
             {3, "Kitchen/FriesSection/Fryer", nullptr},
             {4, "Kitchen/FriesSection/Fryer", kWait},
             {5, "Kitchen/FriesSection/Fryer", [](auto& h, int seat) { return h.MakeFries(seat); }},
             {6, "tray", nullptr},
             {7, "seasoning",
              [](auto& h, int seat) { return h.AddIngredient(seat, h.Pending(seat).back()); }},
             {8, "tray", nullptr},
             {9, "tray", nullptr},
             {10, "tray", kServe}}}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace coalside::customers_test
