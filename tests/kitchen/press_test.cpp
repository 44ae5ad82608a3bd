// The stations that read the pointer themselves, the seasoning bottle and the bread basket:
// which presses pick them up.
#include <gtest/gtest.h>

#include "kitchen/dispensers/item_generator_and_attacher.hpp"
#include "kitchen/kitchen_fixture.hpp"

namespace coalside::kitchen_test {
namespace {

constexpr Vec2 kTrayAt{0, 1.2f};
constexpr Vec2 kStationAt{-2, -1.5f};

enum class Station { Salt, Basket };

struct Press {
  const char* name;
  Station station;
  Vec2 offset;          // from the station's pivot
  float z;              // the station's depth
  bool startElsewhere;  // pressed on nothing first, then moved over the station
  bool picked;
};

void PrintTo(const Press& c, std::ostream* os) {
  *os << c.name;
}

class KitchenPressTest : public KitchenTest, public ::testing::WithParamInterface<Press> {};

// A press picks a station up when it falls on the station's sprite, edges included, and the
// station lies in the depth-0 plane; a press begun elsewhere never does. Carried over the tray
// it fills its slot; otherwise the tray stays as it was.
TEST_P(KitchenPressTest, PressOnTheSpriteInTheDrawingPlanePicksUp) {
  const Press& c = GetParam();
  const std::string areas = R"(["TrayPoints/A"])";
  const bool salt = c.station == Station::Salt;
  const char* slot = salt ? "SaltObject" : "BreadObject";
  Load(R"({ "name": "TrayPoints", "children": [ )" + TrayPoint("A", kTrayAt, Slot(slot)) +
       " ] }, " +
       (salt ? SaltBottle(kStationAt, areas, c.z, 0) : BreadBasket(kStationAt, areas, c.z)));
  TakeOrder("A", {slot});
  tw.Step();
  GameObject& station = tw.Get(salt ? "Salt" : "Basket");
  const Vec3 start = station.position();

  const Vec2 at = kStationAt + c.offset;
  const Vec2 from = c.startElsewhere ? Vec2{0, -1.5f} : at;
  PressAt(from);
  if (c.startElsewhere) MoveAlong(from, at);
  EXPECT_EQ(Heard("button_click"), c.picked ? 1 : 0);
  MoveAlong(at, kTrayAt);
  ReleaseAt(kTrayAt);
  EXPECT_EQ(Ticked("A", slot), c.picked);
  EXPECT_EQ(tw.Get("TrayPoints/A/" + TrayObject("A").name + "/Order/" + slot).activeSelf(),
            c.picked);
  EXPECT_EQ(station.position(), start);
}

// The bottle is 0.55 x 1.1 units, the basket 1.0 x 0.65, both centred on their pivot.
INSTANTIATE_TEST_SUITE_P(
    Kitchen, KitchenPressTest,
    ::testing::Values(
        Press{"BottleCentre", Station::Salt, {0, 0}, 0, false, true},
        Press{"BottleTopCorner", Station::Salt, {0.27f, 0.54f}, 0, false, true},
        Press{"AboveTheBottle", Station::Salt, {0, 0.55f + 1.f / 128}, 0, false, false},
        Press{"BottleOutOfTheDrawingPlane", Station::Salt, {0, 0}, 1, false, false},
        Press{"DraggedOntoTheBottle", Station::Salt, {0, 0}, 0, true, false},
        Press{"BasketCentre", Station::Basket, {0, 0}, 0, false, true},
        Press{"BasketRightEdge", Station::Basket, {0.5f, 0}, 0, false, true},
        Press{"RightOfTheBasket", Station::Basket, {0.5f + 1.f / 128, 0}, 0, false, false},
        Press{"BasketOutOfTheDrawingPlane", Station::Basket, {0, 0}, -1, false, false},
        Press{"DraggedOntoTheBasket", Station::Basket, {0, 0}, 0, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::kitchen_test
