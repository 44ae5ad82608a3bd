#include "kitchen/grill/bbq_baker_and_attacher.hpp"

#include "customers/dust_bin.hpp"
#include "kitchen/items/product_details.hpp"
#include "kitchen/kitchen_fixture.hpp"
#include "level/main_script.hpp"
#include "services/saved_progress.hpp"

namespace coalside::kitchen_test {
namespace {

// Two trays, each with a raw piece of meat on its order, and a burner: the place "Grill/Place"
// (a 1 x 0.75 box at (0, -1.5)) and, listed first, the place of an extra burner at the same
// spot, hidden unless asked for.
struct GrillScene {
  float timeOfBaking = 1;
  std::string item = "Steak";
  // A scene controller (shown as "false"/"true": its burn-proof upgrade); none when empty.
  std::string controller;
  bool itemsShown = true;
  bool extraBurner = false;
  bool dustbin = false;
};

std::string GrillItem(const std::string& point, const GrillScene& s) {
  const std::string path = "TrayPoints/" + point + "/T/Order/Holder/" + s.item;
  const std::string pepper =
      s.item == item_names::kChickenLeg
          ? R"(, { "name": "PepperOnPlate", "components": [ { "type": "SpriteRenderer",
                 "sprite": "pepper_topping", "sortingLayerName": "Table&Item_Layer", "sortingOrder": 11 } ] })"
          : "";
  return R"({ "name": "Holder", "active": )" + std::string(s.itemsShown ? "true" : "false") +
         R"(, "children": [ { "name": ")" + s.item + R"(", "components": [
      { "type": "SpriteRenderer", "sprite": "steak_raw", "sortingLayerName": "Table&Item_Layer", "sortingOrder": 10 },
      { "type": "AudioSource", "clip": "grill_sizzle", "loop": true, "playOnAwake": false },
      { "type": "ProductDetails", "ProductID": 3, "ProductPrice": 6 },
      { "type": "BBQBakerAndAttacher", "uncookedShape": "steak_raw", "bakedShape": "steak_cooked",
        "overcookedShape": "steak_burnt", "timeOfBaking": )" +
         std::to_string(s.timeOfBaking) + R"(,
        "arrayOfCookingArea": ["Extra/Place", "Grill/Place"], "myAudioSource": ")" +
         path + R"(" } ],
    "children": [ { "name": "BeforeServe" })" +
         pepper + R"( ] } ] })";
}

std::string GrillObjects(const GrillScene& s) {
  std::string out;
  if (!s.controller.empty())
    out += R"({ "name": "CoinsText", "components": [ { "type": "Text", "text": "0" } ] },
      { "name": "MainScript", "components": [ { "type": "MainScript", "enabled": false,
        "coinsCounterText": "CoinsText", "isBurnProoferUse": )" +
           s.controller + " } ] },";
  out += R"({ "name": "TrayPoints", "children": [ )" +
         TrayPoint("A", {-2, 1.2f}, GrillItem("A", s)) + ", " +
         TrayPoint("B", {2, 1.2f}, GrillItem("B", s)) + R"( ] },
    { "name": "Grill", "position": [0, -1.5],
      "components": [ { "type": "SpriteRenderer", "sprite": "burner", "sortingLayerName": "Counter" } ],
      "children": [ { "name": "Place", "components": [ { "type": "BoxCollider2D", "size": [1, 0.75] } ] } ] },
    { "name": "Extra", "position": [0, -1.5], "active": )" +
         (s.extraBurner ? "true" : "false") + R"(,
      "children": [ { "name": "Place", "components": [ { "type": "BoxCollider2D", "size": [1, 0.75] } ] } ] })";
  if (s.dustbin)
    out += R"(, { "name": "DustBin", "position": [-3, -1.5],
        "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [0.9, 1.1] },
                        { "type": "AudioSource" },
                        { "type": "DustBin", "dustBinSource": "DustBin", "dustBinSound": "dustbin" } ] })";
  return out;
}

constexpr Vec2 kBurner{0, -1.5f};
constexpr Vec2 kAway{3, -1.5f};  // over nothing

class GrillTest : public KitchenTest {
 public:
  void LoadGrill(const GrillScene& s = {}) {
    scene = s;
    Load(GrillObjects(s));
    tw.Step();
  }
  GameObject& Item(const std::string& point = "A") {
    return tw.Get("TrayPoints/" + point + "/T/Order/Holder/" + scene.item);
  }
  BBQBakerAndAttacher& Grill(GameObject& item) { return *item.GetComponent<BBQBakerAndAttacher>(); }
  Looks LooksOf(GameObject& item) {
    auto& g = Grill(item);
    return {g.uncookedShape, g.bakedShape, g.overcookedShape};
  }
  bool Sizzling(GameObject& item) { return item.GetComponent<engine::AudioSource>()->isPlaying(); }
  std::string Layer(GameObject& item) {
    return item.GetComponent<engine::SpriteRenderer>()->sortingLayerName;
  }
  // Carries the item from its spot onto the free burner place and returns it.
  GameObject& OnBurner(const std::string& point = "A") {
    GameObject& item = Item(point);
    Carry(At(item), kBurner);
    EXPECT_EQ(item.parent(), &tw.Get("Grill/Place"));
    return item;
  }
  void WaitCooked(GameObject& item) {
    ASSERT_TRUE(tw.StepUntil([&] { return item.tag == tags::kCooked; }, 3 * scene.timeOfBaking));
  }

  GrillScene scene;
};

struct Timeline {
  const char* name;
  float timeOfBaking;
  float timeScale;
  double framesPerSecond;
};

void PrintTo(const Timeline& c, std::ostream* os) {
  *os << c.name;
}

class GrillTimelineTest : public GrillTest, public ::testing::WithParamInterface<Timeline> {};

// On the burner, the item is cooked at the first frame at which T seconds of game time have
// passed since it was put there, and burnt at the first at which 2T have, whatever the time
// scale and the frame rate.
TEST_P(GrillTimelineTest, CookedAfterTAndBurntAfter2TOfGameTimeOnTheBurner) {
  const Timeline& c = GetParam();
  GrillScene s;
  s.timeOfBaking = c.timeOfBaking;
  LoadGrill(s);
  engine::Time::SetTimeScale(c.timeScale);
  GameObject& item = OnBurner();
  EXPECT_TRUE(Sizzling(item));
  ExpectCookingTimeline(item, LooksOf(item), c.timeOfBaking, true, 1 / c.framesPerSecond);
  const auto* box = item.GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->size.x, 0.9f, 1e-5);
  EXPECT_NEAR(box->size.y, 0.6f, 1e-5);
  EXPECT_TRUE(tw.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Grill, GrillTimelineTest,
                         ::testing::Values(Timeline{"OneSecond", 1, 1, 60},
                                           Timeline{"FourSeconds", 4, 1, 60},
                                           Timeline{"QuarterSteps", 1.25f, 1, 60},
                                           Timeline{"HalfSpeed", 1, 0.5f, 60},
                                           Timeline{"DoubleSpeed", 2.5f, 2, 60},
                                           Timeline{"FiftyFramesASecond", 1, 1, 50}),
                         [](const auto& p) { return std::string(p.param.name); });

// Holding a cooked item takes it off the heat: it does not burn however long it is held, and
// once put back the time it had already spent cooked still counts.
TEST_F(GrillTest, HoldingACookedItemPausesItsBurning) {
  LoadGrill();
  GameObject& item = OnBurner();
  WaitCooked(item);
  const double cooked = engine::Time::time();
  tw.Step(15);
  PressAt(At(item));
  const double pickedUp = engine::Time::time();
  EXPECT_FALSE(Sizzling(item));
  EXPECT_EQ(Layer(item), layers::kDraggableItem);
  MoveAlong(kBurner, kAway, 150);  // 2.5 s in the hand
  EXPECT_EQ(item.tag, tags::kCooked);
  ReleaseAt(kAway);
  const double released = engine::Time::time();
  EXPECT_EQ(item.parent(), &tw.Get("Grill/Place"));
  EXPECT_EQ(item.position(), tw.Get("Grill/Place").position());
  EXPECT_TRUE(Sizzling(item));

  for (;;) {
    const double onHeat = (engine::Time::time() - cooked) - (released - pickedUp);
    if (item.tag == tags::kOverCooked) {
      EXPECT_NEAR(onHeat, 1.0, 1e-6);
      break;
    }
    ASSERT_LT(onHeat, 1.0 - 1e-6) << "not burnt after a second on the heat since cooked";
    tw.Step();
  }
}

// A raw item on the burner stays put: the press is not taken, it does not move, and it keeps
// cooking on its time.
TEST_F(GrillTest, RawItemOnTheBurnerCannotBePickedUp) {
  LoadGrill();
  GameObject& item = OnBurner();
  const double placed = engine::Time::time();
  tw.ClearRecords();
  Carry(At(item), {-2, 1.2f});
  EXPECT_EQ(item.parent(), &tw.Get("Grill/Place"));
  EXPECT_EQ(item.position(), tw.Get("Grill/Place").position());
  EXPECT_TRUE(tw.Sounds().empty());
  EXPECT_TRUE(Sizzling(item));
  WaitCooked(item);
  EXPECT_NEAR(engine::Time::time() - placed, 1.0, 1e-6);
}

struct Pivot {
  const char* name;
  Vec2 at;  // where the item's pivot is at the release
  bool placed;
};

void PrintTo(const Pivot& c, std::ostream* os) {
  *os << c.name;
}

class GrillDropTest : public GrillTest, public ::testing::WithParamInterface<Pivot> {};

// In assist mode a cooked item stays cooked on the burner however long it is left.
TEST_F(GrillTest, AssistModeKeepsACookedItemFromBurning) {
  SavedProgress::Set(keys::kAssistMode, 1);
  LoadGrill();
  GameObject& item = OnBurner();
  WaitCooked(item);
  tw.StepSeconds(10 * scene.timeOfBaking);
  EXPECT_EQ(item.tag, tags::kCooked);
  EXPECT_TRUE(item.GetComponent<engine::SpriteRenderer>()->sprite == Grill(item).bakedShape);
}

// The burner place takes the item when the item's pivot lies in its box, edges included; just
// outside, the item goes back to its spot on the tray at its own scale and layer.
TEST_P(GrillDropTest, PlaceTakesThePivotOnItsEdgeAndNotBeyond) {
  const Pivot& c = GetParam();
  LoadGrill();
  GameObject& item = Item();
  GameObject* holder = item.parent();
  const Vec3 spot = item.position();
  const Vec3 scale = item.localScale();
  PressAt(At(item));
  MoveAlong(At(item), c.at);
  EXPECT_NE(item.localScale(), scale);  // carried items are shown larger
  item.SetPosition({c.at, 0});
  ReleaseAt(c.at);
  if (c.placed) {
    EXPECT_EQ(item.parent(), &tw.Get("Grill/Place"));
    EXPECT_EQ(item.position(), tw.Get("Grill/Place").position());
    EXPECT_TRUE(Sizzling(item));
  } else {
    EXPECT_EQ(item.parent(), holder);
    EXPECT_EQ(item.position(), spot);
    EXPECT_EQ(item.localScale(), scale);
    EXPECT_EQ(Layer(item), layers::kTableAndItem);
    EXPECT_FALSE(Sizzling(item));
    tw.StepSeconds(2);
    EXPECT_EQ(item.tag, tags::kUntagged);
  }
}

// The place's box spans x -0.5..0.5 and y -1.875..-1.125; 1/1024 is a step beyond an edge that
// the item's world position keeps exactly under its tray.
INSTANTIATE_TEST_SUITE_P(
    Grill, GrillDropTest,
    ::testing::Values(Pivot{"Centre", {0, -1.5f}, true}, Pivot{"RightEdge", {0.5f, -1.5f}, true},
                      Pivot{"TopLeftCorner", {-0.5f, -1.125f}, true},
                      Pivot{"JustRightOfTheEdge", {0.5f + 1.f / 1024, -1.5f}, false},
                      Pivot{"JustBelowTheEdge", {0, -1.875f - 1.f / 1024}, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct Places {
  const char* name;
  bool extraShown;
  bool extraTaken;
  bool mainTaken;
  const char* expected;  // the place that takes the item; nullptr: back to the tray
};

void PrintTo(const Places& c, std::ostream* os) {
  *os << c.name;
}

class GrillPlaceTest : public GrillTest, public ::testing::WithParamInterface<Places> {};

// The first usable place of the list takes the item: one that holds something, or whose
// burner is hidden, is passed over.
TEST_P(GrillPlaceTest, FirstFreeShownPlaceTakesTheItem) {
  const Places& c = GetParam();
  GrillScene s;
  s.extraBurner = c.extraShown;
  LoadGrill(s);
  if (c.extraTaken) tw.world.CreateObject("Other", &tw.Get("Extra/Place"));
  if (c.mainTaken) tw.world.CreateObject("Other", &tw.Get("Grill/Place"));
  GameObject& item = Item();
  GameObject* holder = item.parent();
  Carry(At(item), kBurner);
  EXPECT_EQ(item.parent(), c.expected ? &tw.Get(c.expected) : holder);
  EXPECT_EQ(Sizzling(item), c.expected != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Grill, GrillPlaceTest,
    ::testing::Values(Places{"FirstOfTheList", true, false, false, "Extra/Place"},
                      Places{"HiddenBurnerSkipped", false, false, false, "Grill/Place"},
                      Places{"TakenPlaceSkipped", true, true, false, "Grill/Place"},
                      Places{"AllTaken", true, true, true, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// A cooked item carried over another tray is not taken there and goes back onto the burner;
// over its own tray it ticks the grill line, joins the order at the spot it started from,
// stops cooking, and takes no more presses.
TEST_F(GrillTest, CookedItemIsServedOnItsOwnTrayOnly) {
  LoadGrill();
  TrayManager& own = TakeOrder("A", {item_names::kBurnerObject});
  TakeOrder("B", {item_names::kBurnerObject});
  GameObject& item = Item();
  const Vec3 spot = item.position();
  const Vec3 scale = item.localScale();
  OnBurner();
  WaitCooked(item);

  Carry(At(item), At(tw.Get("TrayPoints/B/T")));
  EXPECT_FALSE(Ticked("B", item_names::kBurnerObject));
  EXPECT_EQ(item.parent(), &tw.Get("Grill/Place"));
  EXPECT_EQ(item.position(), tw.Get("Grill/Place").position());
  EXPECT_TRUE(Sizzling(item));

  Carry(At(item), At(tw.Get("TrayPoints/A/T")) + Vec2{0.3f, 0.2f});
  EXPECT_TRUE(Ticked("A", item_names::kBurnerObject));
  EXPECT_EQ(own.arrayOfPopUpOrderList, std::vector<std::string>{kNeverDelivered});
  EXPECT_EQ(item.parent(), own.activeObject.get());
  EXPECT_EQ(item.position(), spot);
  EXPECT_EQ(item.localScale(), scale);
  EXPECT_EQ(Layer(item), layers::kTableAndItem);
  EXPECT_FALSE(Sizzling(item));
  EXPECT_TRUE(tw.Get("Grill/Place").children().empty());

  tw.ClearRecords();
  tw.StepSeconds(2.5);
  EXPECT_EQ(item.tag, tags::kCooked);
  Carry(At(item), kBurner);
  EXPECT_EQ(item.position(), spot);
  EXPECT_EQ(item.parent(), own.activeObject.get());
  EXPECT_TRUE(tw.Sounds().empty());
  EXPECT_TRUE(tw.Errors().empty());
}

// The pepper is the seasoning of a cooked chicken leg: never on a raw one, wherever it is
// dropped, put down while the leg is carried, on as the leg cooks and when it is served, and
// off once it burns (below).
TEST_F(GrillTest, ChickenLegWearsItsPepperOnlyWhenCooked) {
  GrillScene s;
  s.item = item_names::kChickenLeg;
  LoadGrill(s);
  TakeOrder("A", {item_names::kBurnerObject});
  GameObject& leg = Item();
  GameObject& pepper = *leg.Find(item_names::kPepperOnPlate);
  const Vec2 tray = At(tw.Get("TrayPoints/A/T"));
  auto carry = [&](const char* what, Vec2 to, bool after) {
    SCOPED_TRACE(what);
    const Vec2 from = At(leg);
    PressAt(from);
    MoveAlong(from, to);
    EXPECT_FALSE(pepper.activeSelf());
    ReleaseAt(to);
    EXPECT_EQ(pepper.activeSelf(), after);
  };
  carry("raw, dropped on nothing", kAway, false);
  EXPECT_EQ(leg.position(), (Vec3{-2, 1.2f, 0}));
  const Vec3 scale = leg.localScale();
  carry("raw, onto the burner", kBurner, false);
  // On the grill it lies at its own size among the table's things, not as it was carried.
  EXPECT_EQ(leg.localScale(), scale);
  EXPECT_EQ(Layer(leg), layers::kTableAndItem);
  WaitCooked(leg);
  EXPECT_TRUE(pepper.activeSelf());
  carry("cooked, dropped on nothing", kAway, true);
  EXPECT_EQ(leg.parent(), &tw.Get("Grill/Place"));
  carry("onto its tray", tray, true);
  EXPECT_TRUE(Ticked("A", item_names::kBurnerObject));
}

// A leg left on the grill burns, and its pepper with it.
TEST_F(GrillTest, BurntChickenLegLosesItsPepper) {
  GrillScene s;
  s.item = item_names::kChickenLeg;
  LoadGrill(s);
  TakeOrder("A", {item_names::kBurnerObject});
  GameObject& leg = OnBurner();
  WaitCooked(leg);
  ASSERT_TRUE(tw.StepUntil([&] { return leg.tag == tags::kOverCooked; }, 3));
  EXPECT_FALSE(leg.Find(item_names::kPepperOnPlate)->activeSelf());
}

struct BurnProof {
  const char* name;
  const char* controller;  // the scene controller's upgrade flag; "" for none
  bool itemFlag;           // the item's own switch, set before it cooks
  bool
      boughtWhileHidden;  // the upgrade is switched on after the scene loads, before the item shows
  bool burns;
};

void PrintTo(const BurnProof& c, std::ostream* os) {
  *os << c.name;
}

class GrillBurnProofTest : public GrillTest, public ::testing::WithParamInterface<BurnProof> {};

// With the burn-proof upgrade a cooked item stays cooked on the burner. The item takes the
// scene controller's upgrade when it is shown.
TEST_P(GrillBurnProofTest, BurnProofKeepsACookedItemCooked) {
  const BurnProof& c = GetParam();
  GrillScene s;
  s.controller = c.controller;
  s.itemsShown = !c.boughtWhileHidden;
  LoadGrill(s);
  if (c.boughtWhileHidden) {
    MainScript::instance->isBurnProoferUse = true;
    tw.Get("TrayPoints/A/T/Order/Holder").SetActive(true);
    tw.Step();
  }
  GameObject& item = Item();
  if (c.itemFlag) Grill(item).isBurnProofOn = true;
  OnBurner();
  WaitCooked(item);
  tw.StepSeconds(3);
  EXPECT_EQ(item.tag, c.burns ? tags::kOverCooked : tags::kCooked);
  EXPECT_TRUE(item.GetComponent<engine::SpriteRenderer>()->sprite ==
              (c.burns ? Grill(item).overcookedShape : Grill(item).bakedShape));
  EXPECT_EQ(item.GetComponent<engine::BoxCollider2D>() != nullptr, c.burns);
}

INSTANTIATE_TEST_SUITE_P(
    Grill, GrillBurnProofTest,
    ::testing::Values(BurnProof{"NoUpgrade", "false", false, false, true},
                      BurnProof{"ControllerUpgrade", "true", false, false, false},
                      BurnProof{"ItemSwitch", "", true, false, false},
                      BurnProof{"BoughtBeforeTheItemShows", "false", false, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The customer leaves with the tray while its item is on the burner: the item goes too, and
// the place takes another tray's item.
TEST_F(GrillTest, ItemOnTheBurnerGoesWithItsTray) {
  LoadGrill();
  engine::Ref<GameObject> item = &OnBurner();
  engine::Destroy(&tw.Get("TrayPoints/A/T"));
  tw.Step(2);
  EXPECT_EQ(item.get(), nullptr);
  EXPECT_TRUE(tw.Get("Grill/Place").children().empty());
  EXPECT_EQ(OnBurner("B").parent(), &tw.Get("Grill/Place"));
  EXPECT_TRUE(tw.Errors().empty());
}

// A burnt item carried over the dustbin is thrown away and its price taken from the level's
// coins and the saved balance, once; its burner place is free again and a raw piece lies on
// its tray.
TEST_F(GrillTest, BurntItemCarriedOverTheDustbinIsCharged) {
  GrillScene s;
  s.controller = "false";
  s.dustbin = true;
  LoadGrill(s);
  SavedProgress::Set(keys::kCoins, 40);
  MainScript::instance->SetCoinsCounter(10);
  engine::Ref<GameObject> item = &OnBurner();
  ASSERT_TRUE(tw.StepUntil([&] { return item->tag == tags::kOverCooked; }, 3));
  const Vec2 bin = At(tw.Get("DustBin"));
  PressAt(At(*item));
  MoveAlong(At(*item), bin, 8);
  EXPECT_EQ(MainScript::instance->CoinsCounter(), 4);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 34);
  EXPECT_EQ(Heard("dustbin"), 1);
  GameObject* holder = &tw.Get("TrayPoints/A/T/Order/Holder");
  ReleaseAt(bin);
  EXPECT_TRUE(tw.StepUntil([&] { return item && item->parent() == holder; }, 1.5));
  EXPECT_TRUE(tw.Get("Grill/Place").children().empty());
  auto* grill = item->GetComponent<BBQBakerAndAttacher>();
  EXPECT_FALSE(grill->baked || grill->overBaked || grill->isPlacedToBurner);
  EXPECT_EQ(item->tag, tags::kUntagged);
  EXPECT_EQ(MainScript::instance->CoinsCounter(), 4);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 34);
  EXPECT_TRUE(tw.Errors().empty());
}

}  // namespace
}  // namespace coalside::kitchen_test
