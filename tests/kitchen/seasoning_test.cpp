#include "kitchen/seasoning/sause_bottle_script.hpp"

#include "kitchen/kitchen_fixture.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace coalside::kitchen_test {
namespace {

constexpr Vec2 kBottleAt{-2, -1.5f};
constexpr Vec2 kTrayAt{0, 1.2f};

class SeasoningTest : public KitchenTest {
 public:
  void SetUp() override {
    Load(R"({ "name": "TrayPoints", "children": [ )" + TrayPoint("A", kTrayAt, Slot("SaltObject")) +
         " ] }, " + SaltBottle(kBottleAt, R"(["TrayPoints/A"])"));
    TakeOrder("A", {"SaltObject"});
    tw.Step();
  }
  GameObject& Bottle() { return tw.Get("Salt"); }
  std::string Layer() { return Bottle().GetComponent<engine::SpriteRenderer>()->sortingLayerName; }
};

// Picked up, the bottle hangs from the finger tilted to pour; dropped, it goes back upright to
// exactly where it stood, on its own layer, whether it seasoned a tray or not.
TEST_F(SeasoningTest, BottleTiltsWhileHeldAndGoesBackExactly) {
  const Vec3 start = Bottle().position();
  const Vec3 turned = Bottle().eulerAngles();
  ASSERT_EQ(Layer(), "Counter");
  for (Vec2 to : {Vec2{2.5f, 0}, kTrayAt}) {
    SCOPED_TRACE(to.x);
    const Vec2 grip = kBottleAt + Vec2{0.1f, 0.3f};
    PressAt(grip);
    MoveAlong(grip, to);
    EXPECT_NEAR(Bottle().position().x, to.x, 1e-5);
    EXPECT_NEAR(Bottle().position().y, to.y, 1e-5);
    EXPECT_EQ(Bottle().eulerAngles().z, -148.25f);
    EXPECT_EQ(Layer(), layers::kDraggableItem);
    ReleaseAt(to);
    EXPECT_EQ(Bottle().position(), start);
    EXPECT_EQ(Bottle().eulerAngles(), turned);
    EXPECT_EQ(Layer(), "Counter");
  }
  EXPECT_TRUE(Ticked("A", "SaltObject"));
  EXPECT_EQ(Heard("pouring"), 1);
}

}  // namespace
}  // namespace coalside::kitchen_test
