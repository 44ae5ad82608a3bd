// Putting products on trays: a cooked portion of fries, a seasoning bottle and a bread basket
// carried over one or two trays.
#include <gtest/gtest.h>

#include "kitchen/fryer/bake_and_attacher_script.hpp"
#include "kitchen/items/product_details.hpp"
#include "kitchen/kitchen_fixture.hpp"

namespace coalside::kitchen_test {
namespace {

constexpr const char* kFries = "FriesObject";
constexpr const char* kSalt = "SaltObject";
constexpr const char* kBread = "BreadObject";
const std::vector<std::string> kSlots = {kFries, kSalt, kBread};

// What an order on a tray holds: the three slots hidden, shown, two levels down inside a
// glass, or none of them; nullptr for a tray whose order is not taken.
const std::string kHidden = Slot(kFries) + ", " + Slot(kSalt) + ", " + Slot(kBread);
const std::string kShown =
    Slot(kFries, true) + ", " + Slot(kSalt, true) + ", " + Slot(kBread, true);
const std::string kNested =
    R"({ "name": "Glass", "children": [ { "name": "Inside", "children": [ )" + kHidden + " ] } ] }";
const std::string kOther = Slot("Other");

enum class Carrier { Fries, Salt, Bread };

// Trays A and B side by side, touching at x = 0; two portions of fries on the fryer, the salt
// bottle and the bread basket below.
constexpr Vec2 kOnA{-0.8f, 1.2f};
constexpr Vec2 kBetween{0, 1.2f};
constexpr Vec2 kSaltAt{0, -1.5f};
constexpr Vec2 kBasketAt{2.5f, -1.5f};

struct Drop {
  Carrier carrier;
  Vec2 at;
};

struct TrayAfter {
  std::vector<std::string> shown;  // slots shown
  std::string name;
  int price;
  std::vector<std::string> ticked;  // lines ticked
  const char* tag;
};
const TrayAfter kUntouched{{}, "T", 0, {}, tags::kUntagged};

struct Placing {
  const char* name;
  std::vector<Drop> drops;
  const std::string* orderA;
  const std::string* orderB;
  TrayAfter a, b;
  int friesLeft;  // portions still in the fryer, each back at its place
  int pours;      // sounds of the bottle
};

void PrintTo(const Placing& c, std::ostream* os) {
  *os << c.name;
}

class KitchenPlacementTest : public KitchenTest, public ::testing::WithParamInterface<Placing> {
 public:
  void LoadPlacing(const Placing& c) {
    const std::string areas = R"(["TrayPoints/A", "TrayPoints/B"])";
    Load(R"({ "name": "TrayPoints", "children": [ )" +
         TrayPoint("A", {-0.8f, 1.2f}, c.orderA ? *c.orderA : "") + ", " +
         TrayPoint("B", {0.8f, 1.2f}, c.orderB ? *c.orderB : "") + R"( ] },
      { "name": "Fryer", "position": [-2.5, -1.2], "children": [
        { "name": "Place0", "position": [-0.4, 0], "children": [ )" +
         FriesItem("Fryer/Place0", 0.5f, areas) + R"( ] },
        { "name": "Place1", "position": [0.4, 0], "children": [ )" +
         FriesItem("Fryer/Place1", 0.5f, areas) + " ] } ] }, " + SaltBottle(kSaltAt, areas) + ", " +
         BreadBasket(kBasketAt, areas));
    if (c.orderA) TakeOrder("A", kSlots);
    if (c.orderB) TakeOrder("B", kSlots);
    tw.Step();
    for (auto* fries : tw.world.FindObjectsOfType<BakeAndAttacherScript>())
      fries->isBurnProofOn = true;
    tw.StepSeconds(0.5);
  }
  std::vector<GameObject*> FriesLeft() {
    std::vector<GameObject*> out;
    for (const char* place : {"Fryer/Place0", "Fryer/Place1"})
      for (auto& child : tw.Get(place).children()) out.push_back(child.get());
    return out;
  }
  void Put(const Drop& d) {
    Vec2 from = d.carrier == Carrier::Salt ? kSaltAt : kBasketAt;
    if (d.carrier == Carrier::Fries) {
      std::vector<GameObject*> fries = FriesLeft();
      ASSERT_FALSE(fries.empty());
      ASSERT_EQ(fries[0]->tag, tags::kCooked);
      from = At(*fries[0]);
    }
    Carry(from, d.at);
  }
  void ExpectTray(const std::string& point, const TrayAfter& e) {
    SCOPED_TRACE("tray " + point);
    GameObject& tray = TrayObject(point);
    GameObject& order = *tray.Find("Order");
    for (const std::string& slot : kSlots) {
      const bool shown = std::find(e.shown.begin(), e.shown.end(), slot) != e.shown.end();
      const bool ticked = std::find(e.ticked.begin(), e.ticked.end(), slot) != e.ticked.end();
      GameObject* found = order.FindInSubtree(slot);
      EXPECT_EQ(found && found->activeSelf(), shown) << slot;
      EXPECT_EQ(Ticked(point, slot), ticked) << slot;
    }
    EXPECT_EQ(tray.name, e.name);
    EXPECT_EQ(tray.GetComponent<ProductDetails>()->ProductPrice, e.price);
    EXPECT_EQ(tray.tag, e.tag);
  }
};

// A product is charged to a tray, and named on it, only when it fills a hidden slot; a shown
// slot is reported again for free by a bottle or a basket and passed over by fries. Fries and
// a basket's roll go onto the first tray under them that takes them; a bottle seasons every
// tray under it. Bottles and baskets find their slot anywhere in the order, fries only among
// the order's own children. Fries that are not taken go back to their place.
TEST_P(KitchenPlacementTest, ProductsFillTheirSlotsOnTheTraysUnderThem) {
  const Placing& c = GetParam();
  LoadPlacing(c);
  for (const Drop& d : c.drops) Put(d);
  ExpectTray("A", c.a);
  ExpectTray("B", c.b);
  std::vector<GameObject*> left = FriesLeft();
  EXPECT_EQ(static_cast<int>(left.size()), c.friesLeft);
  for (GameObject* fries : left) {
    EXPECT_EQ(fries->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(fries->localScale(), (Vec3{1, 1, 1}));
  }
  EXPECT_EQ(Heard("pouring"), c.pours);
  EXPECT_TRUE(tw.Errors().empty());
}

const TrayAfter kFriesOnly{{kFries}, "T_FriesObject", 5, {kFries}, tags::kCooked};
const TrayAfter kAllThree{kSlots, "T_FriesObject_Bread_Salty", 10, kSlots, tags::kCooked};

INSTANTIATE_TEST_SUITE_P(
    Kitchen, KitchenPlacementTest,
    ::testing::Values(
        Placing{"FriesFillTheirSlot",
                {{Carrier::Fries, kOnA}},
                &kHidden,
                &kHidden,
                kFriesOnly,
                kUntouched,
                1,
                0},
        Placing{"FriesChargedOnce",
                {{Carrier::Fries, kOnA}, {Carrier::Fries, kOnA}},
                &kHidden,
                &kHidden,
                kFriesOnly,
                kUntouched,
                1,
                0},
        Placing{"SaltChargedOnce",
                {{Carrier::Salt, kOnA}, {Carrier::Salt, kOnA}},
                &kHidden,
                &kHidden,
                {{kSalt}, "T_Salty", 2, {kSalt}, tags::kUntagged},
                kUntouched,
                2,
                1},
        Placing{"BreadChargedOnce",
                {{Carrier::Bread, kOnA}, {Carrier::Bread, kOnA}},
                &kHidden,
                &kHidden,
                {{kBread}, "T_Bread", 3, {kBread}, tags::kUntagged},
                kUntouched,
                2,
                0},
        Placing{"SaltOverTwoTraysSeasonsBoth",
                {{Carrier::Salt, kBetween}},
                &kHidden,
                &kHidden,
                {{kSalt}, "T_Salty", 2, {kSalt}, tags::kUntagged},
                {{kSalt}, "T_Salty", 2, {kSalt}, tags::kUntagged},
                2,
                2},
        Placing{"BreadOverTwoTraysGoesToTheFirst",
                {{Carrier::Bread, kBetween}},
                &kHidden,
                &kHidden,
                {{kBread}, "T_Bread", 3, {kBread}, tags::kUntagged},
                kUntouched,
                2,
                0},
        Placing{"FriesOverTwoTraysGoToTheFirst",
                {{Carrier::Fries, kBetween}},
                &kHidden,
                &kHidden,
                kFriesOnly,
                kUntouched,
                1,
                0},
        Placing{"TrayWithoutOrderPassedOver",
                {{Carrier::Fries, kBetween}, {Carrier::Bread, kBetween}, {Carrier::Salt, kBetween}},
                nullptr,
                &kHidden,
                kUntouched,
                kAllThree,
                1,
                1},
        Placing{"TrayWithoutTheSlotsPassedOver",
                {{Carrier::Fries, kBetween}, {Carrier::Bread, kBetween}, {Carrier::Salt, kBetween}},
                &kOther,
                &kHidden,
                kUntouched,
                kAllThree,
                1,
                1},
        Placing{"ShownSlotsReportedAgainForFree",
                {{Carrier::Salt, kOnA}, {Carrier::Bread, kOnA}},
                &kShown,
                &kHidden,
                {kSlots, "T", 0, {kSalt, kBread}, tags::kUntagged},
                kUntouched,
                2,
                0},
        Placing{"FriesPassAShownSlotBy",
                {{Carrier::Fries, kBetween}},
                &kShown,
                &kHidden,
                {kSlots, "T", 0, {}, tags::kUntagged},
                kFriesOnly,
                1,
                0},
        Placing{"SlotsInsideAGlass",
                {{Carrier::Salt, kOnA}, {Carrier::Bread, kOnA}, {Carrier::Fries, kOnA}},
                &kNested,
                &kHidden,
                {{kSalt, kBread}, "T_Salty_Bread", 5, {kSalt, kBread}, tags::kUntagged},
                kUntouched,
                2,
                1},
        Placing{"NoTrayTakesAnything",
                {{Carrier::Fries, kOnA}, {Carrier::Salt, kOnA}, {Carrier::Bread, kOnA}},
                nullptr,
                nullptr,
                kUntouched,
                kUntouched,
                2,
                0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::kitchen_test
