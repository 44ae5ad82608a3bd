#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "kitchen/dispensers/item_generator_and_attacher.hpp"
#include "kitchen/kitchen_fixture.hpp"
#include "platform/physics/collider_2d.hpp"

namespace coalside::kitchen_test {
namespace {

// ---- Drag-out dispenser -------------------------------------------------------------------

constexpr Vec2 kBasketAt{-2, -1.5f};

// The roll a press on the basket makes is a bare picture under the finger: it is there from
// the press to the release and no longer, drawn above the kitchen, named after its slot, and
// without a collider, so that nothing else reacts to it.
using DispenserTest = KitchenTest;

TEST_F(DispenserTest, CopyLivesFromPressToRelease) {
  Load(BreadBasket(kBasketAt, "[]"));
  tw.Step();
  auto& basket = *tw.Get("Basket").GetComponent<ItemGeneratorAndAttacher>();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(tw.world.FindByName("BreadObject"), nullptr);
    PressAt(kBasketAt);
    engine::Ref<GameObject> copy = basket.selectedItem;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "BreadObject");
    EXPECT_EQ(copy->GetComponent<engine::Collider2D>(), nullptr);
    const auto* look = copy->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->sprite == basket.objectLook);
    EXPECT_EQ(look->sortingLayerName, layers::kDraggableItem);
    MoveAlong(kBasketAt, {1, 0.5f});
    EXPECT_NEAR(copy->position().x, 1, 1e-5);
    EXPECT_NEAR(copy->position().y, 0.5f, 1e-5);
    ReleaseAt({1, 0.5f});
    EXPECT_FALSE(copy);
    EXPECT_EQ(tw.world.FindByName("BreadObject"), nullptr);
  }
}

// ---- Tap-to-make machine ------------------------------------------------------------------

constexpr Vec2 kMakerAt{2.5f, -1.5f};

// A fries maker taking 1 s with up to four fryer places, and its template portion (cooking in
// 0.25 s), hidden.
class MakerTest : public KitchenTest {
 public:
  void LoadMaker(float capacity, int positions) {
    std::string list;
    for (int i = 0; i < positions; ++i)
      list += std::string(i ? ", " : "") + "\"Fryer/P" + std::to_string(i) + "\"";
    Load(R"({ "name": "Templates", "children": [ )" + FriesItem("Templates", 0.25f, "[]", false) +
         R"( ] },
      { "name": "Fryer", "position": [-1, -1.5], "children": [
        { "name": "P0", "position": [-1.2, 0] }, { "name": "P1", "position": [-0.4, 0] },
        { "name": "P2", "position": [0.4, 0] }, { "name": "P3", "position": [1.2, 0] } ] },
      { "name": "Maker", "position": [2.5, -1.5],
        "components": [ { "type": "SpriteRenderer", "sprite": "fryer_maker", "sortingLayerName": "Counter" },
                        { "type": "BoxCollider2D", "size": [1.0, 1.25] },
                        { "type": "ClickToItemGenerationScript", "itemGenerationTime": 1,
                          "itemThatAreCurrentlyGenerate": )" +
         std::to_string(capacity) + R"(, "GeneratedItemName": "FriesObject",
                          "itemPrefab": "Templates/FriesObject", "arrayOfItemPositions": [ )" +
         list + " ] } ] }");
    tw.Step();
  }
  ClickToItemGenerationScript& Maker() {
    return *tw.Get("Maker").GetComponent<ClickToItemGenerationScript>();
  }
  void Tap() {
    tw.Press(kMakerAt);
    tw.Release(kMakerAt);
    tw.Step();
  }
  std::vector<bool> Filled(int positions) {
    std::vector<bool> out;
    for (int i = 0; i < positions; ++i)
      out.push_back(tw.Get("Fryer/P" + std::to_string(i)).childCount() > 0);
    return out;
  }
  int NoPlaceLogs() {
    return static_cast<int>(
        std::count(tw.log().begin(), tw.log().end(), "I No place for new item"));
  }
};

struct Capacity {
  const char* name;
  float capacity;
  int positions;
  int makings;
  std::vector<bool> filled;
  float capacityAfter;
  int noPlace;
};

void PrintTo(const Capacity& c, std::ostream* os) {
  *os << c.name;
}

class MakerCapacityTest : public MakerTest, public ::testing::WithParamInterface<Capacity> {};

// Each making fills the first free position below the maker's capacity (the fryer upgrade
// raises it from 2 to 4); a capacity above the positions there are is cut down to them.
TEST_P(MakerCapacityTest, MakingsFillThePositionsBelowTheCapacity) {
  const Capacity& c = GetParam();
  LoadMaker(c.capacity, c.positions);
  for (int i = 0; i < c.makings; ++i) {
    Tap();
    tw.StepSeconds(1.1);
  }
  EXPECT_EQ(Filled(c.positions), c.filled);
  EXPECT_EQ(Maker().itemThatAreCurrentlyGenerate, c.capacityAfter);
  EXPECT_EQ(NoPlaceLogs(), c.noPlace);
  for (int i = 0; i < c.positions; ++i) {
    GameObject& place = tw.Get("Fryer/P" + std::to_string(i));
    if (place.childCount() == 0) continue;
    GameObject& item = *place.GetChild(0);
    EXPECT_EQ(item.name, "FriesObject");
    EXPECT_TRUE(item.activeSelf());
    EXPECT_EQ(item.position(), place.position());
    EXPECT_EQ(item.localScale(), (Vec3{1, 1, 1}));
  }
  EXPECT_FALSE(tw.Get("Templates/FriesObject").activeSelf());
  EXPECT_TRUE(tw.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Maker, MakerCapacityTest,
    ::testing::Values(Capacity{"TwoOfFour", 2, 4, 3, {true, true, false, false}, 2, 1},
                      Capacity{"FryerUpgrade", 4, 4, 4, {true, true, true, true}, 4, 0},
                      Capacity{"FourWithTwoPositions", 4, 2, 3, {true, true}, 2, 1},
                      Capacity{"TwoAndAHalf", 2.5f, 4, 4, {true, true, true, false}, 2.5f, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// A tap starts a making of exactly the maker's time; taps while it runs are ignored without a
// sound and do not start it over.
TEST_F(MakerTest, BusyMakerIgnoresTaps) {
  LoadMaker(2, 2);
  tw.ClearRecords();
  Tap();
  const double tapped = engine::Time::time();
  EXPECT_EQ(Heard("button_click"), 1);
  tw.StepSeconds(0.5);
  Tap();
  EXPECT_EQ(Heard("button_click"), 1);
  while (!tw.Get("Fryer/P0").childCount()) {
    ASSERT_LT(engine::Time::time() - tapped, 1 - 1e-6) << "not made a second after the tap";
    tw.Step();
  }
  EXPECT_NEAR(engine::Time::time() - tapped, 1, 1e-6);
  tw.StepSeconds(2);
  EXPECT_EQ(Filled(2), (std::vector<bool>{true, false}));
}

// With every position taken a tap still runs the whole making, and only then finds no place.
TEST_F(MakerTest, FullMakerRunsItsTimeAndFindsNoPlace) {
  LoadMaker(2, 2);
  Tap();
  tw.StepSeconds(1.1);
  Tap();
  tw.StepSeconds(1.1);
  ASSERT_EQ(Filled(2), (std::vector<bool>{true, true}));
  tw.ClearRecords();
  Tap();
  const double tapped = engine::Time::time();
  EXPECT_EQ(Heard("button_click"), 1);
  while (NoPlaceLogs() == 0) {
    ASSERT_LT(engine::Time::time() - tapped, 1 - 1e-6) << "no report a second after the tap";
    tw.Step();
  }
  EXPECT_NEAR(engine::Time::time() - tapped, 1, 1e-6);
  EXPECT_EQ(tw.Get("Fryer/P0").childCount() + tw.Get("Fryer/P1").childCount(), 2u);
}

// A made portion rests at the position it was put in: cooked and dropped on no tray, it goes
// back there.
TEST_F(MakerTest, MadePortionRestsAtItsPosition) {
  LoadMaker(2, 2);
  Tap();
  tw.StepSeconds(1.1);
  Tap();
  tw.StepSeconds(1.3);
  GameObject& second = *tw.Get("Fryer/P1").GetChild(0);
  ASSERT_EQ(second.tag, tags::kCooked);
  Carry(At(second), {0, 1});
  EXPECT_EQ(second.parent(), &tw.Get("Fryer/P1"));
  EXPECT_EQ(second.position(), tw.Get("Fryer/P1").position());
}

}  // namespace
}  // namespace coalside::kitchen_test
