#include "kitchen/juice/glass_item_handler.hpp"

#include <sstream>

#include "kitchen/items/product_details.hpp"
#include "kitchen/kitchen_fixture.hpp"

namespace coalside::kitchen_test {
namespace {

constexpr Vec2 kStrawsAt{0, -1.6f};

// The glass of a juice order on the tray of `point`: fruit and ice go in (the elements it
// waits for, `elements`, names separated by spaces), then the juice rises in it; its straw slot
// is locked until it is back from a juicer.
std::string Glass(const std::string& point, const std::string& elements) {
  const std::string at = "TrayPoints/" + point + "/T/Order/Glass/";
  std::string list;
  std::istringstream names(elements);
  for (std::string name; names >> name;) list += (list.empty() ? "\"" : ", \"") + at + name + "\"";
  auto part = [](const char* name, const char* sprite, int order) {
    return std::string(R"({ "name": ")") + name +
           R"(", "active": false, "components": [ { "type": "SpriteRenderer", "sprite": ")" +
           sprite + R"(", "sortingLayerName": "Table&Item_Layer", "sortingOrder": )" +
           std::to_string(order) + " } ] }";
  };
  return R"({ "name": "Glass", "position": [0, -0.3], "components": [
      { "type": "SpriteRenderer", "sprite": "glass_empty", "sortingLayerName": "Table&Item_Layer", "sortingOrder": 10 },
      { "type": "BoxCollider2D", "size": [0.5, 0.6], "offset": [0, 0.25] },
      { "type": "GlassItemHandler", "arrayOfGlassElements": [ )" +
         list + R"( ], "juiceLayer": ")" + at +
         R"(Juice", "arrayOfArea": ["Juicers/A", "Juicers/B"], "juiceColor": "#ff8800" } ],
    "children": [ )" +
         part("Fruit", "glass_fruit_apple", 11) + ", " + part("Ice", "glass_ice", 12) + ", " +
         part("Juice", "juice_apple", 13) + ", " + part("LockedStrawObject", "glass_straw", 14) +
         " ] }";
}

std::string Juicer(const std::string& name, Vec2 at) {
  return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) +
         R"(], "components": [ { "type": "SpriteRenderer", "sprite": "juicer", "sortingLayerName": "Counter" } ],
    "children": [ { "name": "Spout", "position": [0.2, 0.25] },
                  { "name": "Pour", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": false } ] } ] })";
}

// Trays A and B with a glass each, two juicers below them, and a cup of straws that fill the
// slot "StrawObject".
class JuiceTest : public KitchenTest {
 public:
  void LoadJuice(const std::string& elements = "Fruit Ice") {
    Load(R"({ "name": "TrayPoints", "children": [ )" +
         TrayPoint("A", {-1.5f, 1.2f}, Glass("A", elements)) + ", " +
         TrayPoint("B", {1.5f, 1.2f}, Glass("B", elements)) + R"( ] },
      { "name": "Juicers", "children": [ )" +
         Juicer("A", {-1.5f, -1.4f}) + ", " + Juicer("B", {1.5f, -1.4f}) + R"( ] },
      { "name": "Straws", "position": [0, -1.6], "components": [
        { "type": "SpriteRenderer", "sprite": "straw_cup", "sortingLayerName": "Counter" },
        { "type": "ProductDetails", "ProductID": 9, "ProductPrice": 1 },
        { "type": "ItemGeneratorAndAttacher", "objectLook": "straw", "nameToAttachWith": "StrawObject",
          "productNameChangeTo": "Straw", "arrayOfObjectsArea": ["TrayPoints/A", "TrayPoints/B"] } ] })");
    for (const char* point : {"A", "B"}) TakeOrder(point, {"JuicerObject", "StrawObject"});
    glassA = &tw.Get("TrayPoints/A/T/Order/Glass");
    glassB = &tw.Get("TrayPoints/B/T/Order/Glass");
    tw.Step();
  }
  // Fruit and ice put in.
  static void Fill(GameObject& glass) {
    glass.Find("Fruit")->SetActive(true);
    glass.Find("Ice")->SetActive(true);
  }
  // Where a finger takes the glass: inside its collider.
  static Vec2 Grip(const GameObject& glass) { return At(glass) + Vec2{0, 0.25f}; }
  void ToJuicer(GameObject& glass, const std::string& juicer) {
    const Vec2 to = At(tw.Get("Juicers/" + juicer));
    PressAt(Grip(glass));
    MoveAlong(Grip(glass), to);
    ReleaseAt(to);
  }
  void Straw(const std::string& point) { Carry(kStrawsAt, At(TrayObject(point))); }

  engine::Ref<GameObject> glassA, glassB;
};

struct Filling {
  const char* name;
  const char* elements;  // what the glass waits for
  const char* shown;     // what is put in
  bool ready;
};

void PrintTo(const Filling& c, std::ostream* os) {
  *os << c.name;
}

class JuiceReadyTest : public JuiceTest, public ::testing::WithParamInterface<Filling> {};

// A glass can be carried to a juicer only once everything it waits for is in it; a glass
// that waits for nothing is ready from the start.
TEST_P(JuiceReadyTest, GlassIsReadyOnceEveryElementIsIn) {
  const Filling& c = GetParam();
  LoadJuice(c.elements);
  const Vec3 spot = glassA->position();
  for (const char* name : {"Fruit", "Ice"})
    if (std::string(c.shown).find(name) != std::string::npos) glassA->Find(name)->SetActive(true);
  tw.Step();
  ToJuicer(*glassA, "A");
  EXPECT_EQ(glassA->parent(), c.ready ? &tw.Get("Juicers/A") : &tw.Get("TrayPoints/A/T/Order"));
  EXPECT_EQ(Heard("button_click"), c.ready ? 1 : 0);
  if (!c.ready) {
    EXPECT_EQ(glassA->position(), spot);
  }
}

INSTANTIATE_TEST_SUITE_P(Juice, JuiceReadyTest,
                         ::testing::Values(Filling{"NothingToWaitFor", "", "", true},
                                           Filling{"Empty", "Fruit Ice", "", false},
                                           Filling{"FruitOnly", "Fruit Ice", "Fruit", false},
                                           Filling{"IceOnly", "Fruit Ice", "Ice", false},
                                           Filling{"Full", "Fruit Ice", "Fruit Ice", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// On a free juicer the juice is made in five seconds: the juicer line is ticked at the first
// frame at which five seconds have passed since the release, not before. The glass is left at
// the juicer's spout, upright, with only its last element and the juice shown.
TEST_F(JuiceTest, JuiceIsMadeInFiveSeconds) {
  LoadJuice();
  Fill(*glassA);
  tw.Step();
  ToJuicer(*glassA, "A");
  const double released = engine::Time::time();
  while (!Ticked("A", "JuicerObject")) {
    ASSERT_LT(engine::Time::time() - released, 5 - 1e-6)
        << "not ticked five seconds after the release";
    tw.Step();
  }
  EXPECT_NEAR(engine::Time::time() - released, 5, 1e-6);
  EXPECT_EQ(glassA->parent(), &tw.Get("Juicers/A"));
  EXPECT_EQ(glassA->position(), tw.Get("Juicers/A/Spout").position());
  EXPECT_EQ(glassA->eulerAngles().z, 0);
  EXPECT_FALSE(glassA->Find("Fruit")->activeSelf());
  EXPECT_TRUE(glassA->Find("Ice")->activeSelf());
  EXPECT_TRUE(glassA->Find("Juice")->activeSelf());
  EXPECT_EQ(glassA->Find("Juice")->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Heard("juicer"), 1);
  EXPECT_FALSE(Ticked("B", "JuicerObject"));
  EXPECT_TRUE(tw.Errors().empty());
}

// A juicer with a glass in it takes no other: the second glass goes back to its spot on its
// tray, and the other juicer makes its juice.
TEST_F(JuiceTest, BusyJuicerSendsASecondGlassBack) {
  LoadJuice();
  Fill(*glassA);
  Fill(*glassB);
  tw.Step();
  ToJuicer(*glassA, "A");
  const double startedA = engine::Time::time();
  ASSERT_EQ(tw.Get("Juicers/A").childCount(), 3u);
  const Vec3 spotB = glassB->position();
  ToJuicer(*glassB, "A");
  EXPECT_EQ(glassB->parent(), &tw.Get("TrayPoints/B/T/Order"));
  EXPECT_EQ(glassB->position(), spotB);
  EXPECT_EQ(glassB->GetComponent<engine::SpriteRenderer>()->sortingOrder, 10);
  ToJuicer(*glassB, "B");
  const double startedB = engine::Time::time();
  ASSERT_EQ(glassB->parent(), &tw.Get("Juicers/B"));
  tw.StepUntil([&] { return Ticked("A", "JuicerObject") && Ticked("B", "JuicerObject"); }, 6);
  EXPECT_TRUE(Ticked("A", "JuicerObject"));
  EXPECT_TRUE(Ticked("B", "JuicerObject"));
  EXPECT_GE(engine::Time::time() - startedB, 5 - 1e-6);
  EXPECT_GT(startedB, startedA);
}

// Juiced and carried back onto its tray, the glass joins the order at the spot it started
// from and its straw slot opens: a straw dropped on the tray fills it then, and not before.
TEST_F(JuiceTest, GlassBackOnItsTrayTakesAStraw) {
  LoadJuice();
  const Vec3 spot = glassA->position();
  Straw("A");
  EXPECT_FALSE(Ticked("A", "StrawObject"));
  EXPECT_EQ(TrayObject("A").name, "T");
  Fill(*glassA);
  tw.Step();
  ToJuicer(*glassA, "A");
  tw.StepSeconds(5.1);
  ASSERT_TRUE(Ticked("A", "JuicerObject"));
  Straw("A");
  EXPECT_FALSE(Ticked("A", "StrawObject"));

  Carry(Grip(*glassA), At(TrayObject("A")));
  EXPECT_EQ(glassA->parent(), TrayOn("A").activeObject.get());
  EXPECT_EQ(glassA->position(), spot);
  EXPECT_EQ(glassA->Find("LockedStrawObject"), nullptr);
  GameObject* straw = glassA->Find("StrawObject");
  ASSERT_NE(straw, nullptr);
  EXPECT_FALSE(straw->activeSelf());
  EXPECT_EQ(tw.Get("Juicers/A").childCount(), 2u);

  Straw("A");
  EXPECT_TRUE(Ticked("A", "StrawObject"));
  EXPECT_TRUE(straw->activeSelf());
  EXPECT_EQ(TrayObject("A").name, "T_Straw");
  EXPECT_EQ(TrayObject("A").GetComponent<ProductDetails>()->ProductPrice, 1);
  // Back on its tray, it stays there.
  Carry(Grip(*glassA), At(tw.Get("Juicers/B")));
  EXPECT_EQ(glassA->parent(), TrayOn("A").activeObject.get());
  EXPECT_EQ(glassA->position(), spot);
}

struct Leaving {
  const char* name;
  double after;  // seconds into the juicing
};

void PrintTo(const Leaving& c, std::ostream* os) {
  *os << c.name;
}

class JuiceLeaveTest : public JuiceTest, public ::testing::WithParamInterface<Leaving> {};

// The customer leaves while their glass is in the juicer, taking glass and tray: the rest of
// the juicing does nothing, and the juicer is free for the next glass.
TEST_P(JuiceLeaveTest, CustomerLeavingDuringTheJuicingFreesTheJuicer) {
  LoadJuice();
  Fill(*glassA);
  Fill(*glassB);
  tw.Step();
  ToJuicer(*glassA, "A");
  tw.StepSeconds(GetParam().after);
  TrayManager& tray = TrayOn("A");
  ASSERT_EQ(tray.juiceGlassObject.get(), glassA.get());
  engine::Destroy(tray.juiceGlassObject.get());
  engine::Destroy(tray.gameObject());
  tw.StepSeconds(6);
  EXPECT_FALSE(glassA);
  EXPECT_FALSE(Ticked("A", "JuicerObject"));
  EXPECT_EQ(tw.Get("Juicers/A").childCount(), 2u);
  EXPECT_TRUE(tw.Errors().empty());

  ToJuicer(*glassB, "A");
  EXPECT_EQ(glassB->parent(), &tw.Get("Juicers/A"));
  tw.StepSeconds(5.1);
  EXPECT_TRUE(Ticked("B", "JuicerObject"));
  EXPECT_TRUE(tw.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Juice, JuiceLeaveTest,
                         ::testing::Values(Leaving{"WhileTipping", 0.5},
                                           Leaving{"WhileGoingBack", 2.5},
                                           Leaving{"WhileTheJuiceRises", 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- The combined look of a dish's parts ----------------------------------------------------

// A burger whose bread and patty, once both on, give way to the burger's own picture.
class KitchenMixerTest : public KitchenTest {
 public:
  void LoadMixer(bool partsShown) {
    const char* on = partsShown ? "true" : "false";
    Load(std::string(R"({ "name": "Burger", "components": [ { "type": "BBQMixerChecker",
        "arrayOfMixtures": ["Burger/Bread", "Burger/Patty"] } ],
      "children": [ { "name": "Whole", "active": false },
                    { "name": "Bread", "active": )") +
         on + R"( }, { "name": "Patty", "active": )" + on + " } ] }");
  }
  bool Shown(const char* name) { return tw.Get(std::string("Burger/") + name).activeSelf(); }
};

// Once every part is shown the parts are hidden and the whole shown, a single time: parts
// shown again later stay.
TEST_F(KitchenMixerTest, PartsGiveWayToTheWholeOnce) {
  LoadMixer(false);
  tw.Step();
  tw.Get("Burger/Bread").SetActive(true);
  tw.Step(2);
  EXPECT_FALSE(Shown("Whole"));
  EXPECT_TRUE(Shown("Bread"));
  tw.Get("Burger/Patty").SetActive(true);
  tw.Step();
  EXPECT_TRUE(Shown("Whole"));
  EXPECT_FALSE(Shown("Bread"));
  EXPECT_FALSE(Shown("Patty"));
  tw.Get("Burger/Bread").SetActive(true);
  tw.Get("Burger/Patty").SetActive(true);
  tw.Step(2);
  EXPECT_TRUE(Shown("Bread"));
  EXPECT_TRUE(Shown("Patty"));
}

TEST_F(KitchenMixerTest, PartsShownFromTheStartGiveWayAtTheFirstFrame) {
  LoadMixer(true);
  tw.Step();
  EXPECT_TRUE(Shown("Whole"));
  EXPECT_FALSE(Shown("Bread"));
  EXPECT_FALSE(Shown("Patty"));
}

}  // namespace
}  // namespace coalside::kitchen_test
