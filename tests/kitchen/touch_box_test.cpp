// A fingertip is wider than the small things of the kitchen: a press a third of a unit off the
// middle of a grill item, a glass or a portion of fries, outside its drawn sprite, still picks
// it up in the level as the content lays it out.
#include "customers/gameplay_fixture.hpp"
#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "kitchen/fryer/bake_and_attacher_script.hpp"
#include "kitchen/items/kitchen_input.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

enum class Thing { ChickenLeg, Steak, Glass, Fries };

struct OffMiddle {
  const char* name;
  Thing thing;
  engine::Vec2 offset;  // from the middle of the thing's touch box
};

void PrintTo(const OffMiddle& c, std::ostream* os) {
  *os << c.name;
}

class TouchBoxTest : public GameplayTest, public ::testing::WithParamInterface<OffMiddle> {
 public:
  testing_support::KitchenHand hand{tw};

  // Plays the level up to the moment the thing can be carried, and returns it.
  engine::GameObject* Ready(Thing thing) {
    switch (thing) {
      case Thing::ChickenLeg:
      case Thing::Steak: {
        UseGrillLevel(4);
        Load();
        Play();
        const char* name = thing == Thing::Steak ? "Steak" : "ChickenLeg";
        engine::GameObject* item = nullptr;
        tw.StepUntil(
            [&] {
              for (int seat : hand.WaitingSeats())
                if (engine::GameObject* g = hand.GrillItem(seat); g && g->name == name) item = g;
              return item != nullptr;
            },
            30);
        tw.Step();
        return item;
      }
      case Thing::Glass: {
        UseLevel(10);
        Load();
        Play();
        tw.StepSeconds(0.3);
        tw.Tap("Canvas/JuiceTutorial/TutorialCanvas/Skip");
        if (!tw.StepUntil([&] { return !hand.WaitingSeats().empty(); }, 10)) return nullptr;
        const int seat = hand.WaitingSeats().front();
        if (!hand.AddIngredient(seat, "AppleObject") || !hand.AddIngredient(seat, "IceObject"))
          return nullptr;
        return hand.Glass(seat);
      }
      case Thing::Fries: {
        UseLevel(6);
        Load();
        Play();
        tw.StepSeconds(0.3);
        tw.Tap("Canvas/FriesTutorial/TutorialCanvas/Skip");
        engine::GameObject* maker = hand.FriesMaker();
        if (!maker) return nullptr;
        hand.Tap(*maker);
        auto& places = maker->GetComponent<ClickToItemGenerationScript>()->arrayOfItemPositions;
        engine::GameObject* portion = nullptr;
        tw.StepUntil(
            [&] {
              for (auto& p : places)
                if (p && p->childCount() && p->GetChild(0)->activeInHierarchy())
                  if (auto* f = p->GetChild(0)->GetComponent<BakeAndAttacherScript>();
                      f && f->baked)
                    portion = p->GetChild(0);
              return portion != nullptr;
            },
            10);
        return portion;
      }
    }
    return nullptr;
  }
};

TEST_P(TouchBoxTest, APressOffTheSpriteInsideTheTouchBoxPicksItUp) {
  const OffMiddle& c = GetParam();
  engine::GameObject* thing = Ready(c.thing);
  ASSERT_NE(thing, nullptr) << hand.lastError();
  const engine::Ref<engine::GameObject> ref(thing);

  const engine::Bounds box = TouchBox(*thing);
  EXPECT_GE(box.size().x, kMinTouchSide - 1e-4f);
  EXPECT_GE(box.size().y, kMinTouchSide - 1e-4f);
  const engine::Vec2 at = box.center.xy() + c.offset;
  // The press falls outside the drawn sprite: only the touch box takes it.
  ASSERT_FALSE(thing->GetComponent<engine::SpriteRenderer>()->bounds().Contains({at, 0}));

  const engine::Vec3 start = thing->position();
  const engine::Vec2 by{0.2f, 0.3f};
  tw.Press(at);
  tw.Step(2);
  for (int i = 1; i <= 6; ++i) {
    tw.MoveTo(at + by * (i / 6.f));
    tw.Step();
  }
  ASSERT_TRUE(ref);
  EXPECT_NEAR(thing->position().x - start.x, by.x, 0.02f);
  EXPECT_NEAR(thing->position().y - start.y, by.y, 0.02f);
  tw.Release(at + by);
  tw.Step(2);
}

// The chicken leg is 0.56 x 0.39 units on its tray, the steak 0.63 x 0.42, the glass's collider
// 0.38 x 0.50 and a portion in its basket 0.69 x 0.49.
INSTANTIATE_TEST_SUITE_P(
    Kitchen, TouchBoxTest,
    ::testing::Values(OffMiddle{"ChickenLegRight", Thing::ChickenLeg, {0.33f, 0}},
                      OffMiddle{"ChickenLegBelow", Thing::ChickenLeg, {0, -0.33f}},
                      OffMiddle{"SteakLeft", Thing::Steak, {-0.33f, 0}},
                      OffMiddle{"SteakAbove", Thing::Steak, {0, 0.33f}},
                      OffMiddle{"GlassRight", Thing::Glass, {0.33f, 0}},
                      OffMiddle{"GlassLeftBelow", Thing::Glass, {-0.33f, -0.33f}},
                      OffMiddle{"FriesBelow", Thing::Fries, {0, -0.33f}},
                      OffMiddle{"FriesAboveRight", Thing::Fries, {0.1f, 0.33f}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
