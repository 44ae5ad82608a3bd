#include "kitchen/fryer/bake_and_attacher_script.hpp"

#include "kitchen/kitchen_fixture.hpp"
#include "level/main_script.hpp"
#include "services/saved_progress.hpp"

namespace coalside::kitchen_test {
namespace {

constexpr Vec2 kTrayAt{0, 1.2f};

// A tray whose order wants fries, and a portion in the fryer; a scene controller with the
// burn-proof upgrade `burnProof` ("true"/"false") when that is given.
class FryerTest : public KitchenTest {
 public:
  void LoadFryer(float T, const std::string& burnProof = "", bool shown = true) {
    std::string controller;
    if (!burnProof.empty())
      controller =
          R"({ "name": "MainScript", "components": [ { "type": "MainScript", "enabled": false,
        "isBurnProoferUse": )" +
          burnProof + " } ] }, ";
    Load(controller + R"({ "name": "TrayPoints", "children": [ )" +
         TrayPoint("A", kTrayAt, Slot("FriesObject")) + R"( ] },
      { "name": "Place", "position": [-2, -1.5], "children": [ )" +
         FriesItem("Place", T, R"(["TrayPoints/A"])", shown) + " ] }");
    TakeOrder("A", {"FriesObject"});
  }
  GameObject& Fries() { return tw.Get("Place/FriesObject"); }
  BakeAndAttacherScript& Fryer() { return *Fries().GetComponent<BakeAndAttacherScript>(); }
  bool Frying() { return Fries().GetComponent<engine::AudioSource>()->isPlaying(); }
};

// Fries cook from the moment they are shown: cooked at the first frame at which T seconds of
// game time have passed, burnt at the first at which 2T have.
TEST_F(FryerTest, CookedAfterTAndBurntAfter2T) {
  LoadFryer(1.25f);
  BakeAndAttacherScript& f = Fryer();
  ExpectCookingTimeline(Fries(), {f.uncookedShape, f.bakedShape, f.overcookedShape}, 1.25f, false);
}

// Raw fries do not move however they are pressed, and keep frying.
TEST_F(FryerTest, RawFriesIgnorePresses) {
  LoadFryer(2);
  tw.Step();
  const Vec3 rest = Fries().position();
  EXPECT_TRUE(Frying());
  tw.ClearRecords();
  PressAt(At(Fries()));
  MoveAlong(At(Fries()), kTrayAt);
  EXPECT_EQ(Fries().position(), rest);
  ReleaseAt(kTrayAt);
  EXPECT_EQ(Fries().position(), rest);
  EXPECT_TRUE(Frying());
  EXPECT_FALSE(tw.Get("TrayPoints/A/T/Order/FriesObject").activeSelf());
  EXPECT_TRUE(tw.Sounds().empty());
  EXPECT_EQ(Fries().tag, tags::kUntagged);
}

// Cooked fries stop frying while carried and start again when they go back to their place.
TEST_F(FryerTest, CookedFriesCarriedOffATrayGoBackToFrying) {
  LoadFryer(0.5f);
  tw.StepSeconds(0.5);
  ASSERT_EQ(Fries().tag, tags::kCooked);
  const Vec3 rest = Fries().position();
  PressAt(At(Fries()));
  MoveAlong(At(Fries()), {2, -1});
  EXPECT_FALSE(Frying());
  EXPECT_EQ(Fries().GetComponent<engine::SpriteRenderer>()->sortingLayerName,
            layers::kDraggableItem);
  ReleaseAt({2, -1});
  EXPECT_EQ(Fries().position(), rest);
  EXPECT_EQ(Fries().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Fries().GetComponent<engine::SpriteRenderer>()->sortingLayerName,
            layers::kTableAndItem);
  EXPECT_TRUE(Frying());
}

// Fries shown once the burn-proof upgrade is bought stay cooked however long they are left.
TEST_F(FryerTest, BurnProofTakenWhenShownKeepsFriesCooked) {
  LoadFryer(0.5f, "false", false);
  MainScript::instance->isBurnProoferUse = true;
  Fries().SetActive(true);
  tw.StepSeconds(5);
  EXPECT_EQ(Fries().tag, tags::kCooked);
  EXPECT_TRUE(Fries().GetComponent<engine::SpriteRenderer>()->sprite == Fryer().bakedShape);
}

// In assist mode fries stay cooked however long they are left, and burn again once it is off.
TEST_F(FryerTest, AssistModeKeepsFriesFromBurning) {
  SavedProgress::Set(keys::kAssistMode, 1);
  LoadFryer(0.5f);
  tw.StepSeconds(5);
  EXPECT_EQ(Fries().tag, tags::kCooked);
  SavedProgress::Set(keys::kAssistMode, 0);
  tw.StepSeconds(0.6);
  EXPECT_EQ(Fries().tag, tags::kOverCooked);
}

}  // namespace
}  // namespace coalside::kitchen_test
