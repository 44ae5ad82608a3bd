// Content that lacks what a behaviour looks up: one error line naming the object, the
// behaviour and what was missing; that call does nothing, and the game goes on.
#include <functional>

#include "customers/gameplay_fixture.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/ui/text.hpp"

namespace coalside::customers_test {
namespace {

struct Slip {
  const char* name;
  std::function<void(GameplayTest&)> play;  // builds the slip and plays past it
  const char* error;                        // the one error line
  std::function<void(GameplayTest&)> after;  // what still holds
};

class CheckedLookupTest : public GameplayTest, public ::testing::WithParamInterface<Slip> {};

TEST_P(CheckedLookupTest, OneErrorLineAndTheCallDoesNothing) {
  const Slip& c = GetParam();
  c.play(*this);
  const auto errors = tw.Errors();
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
  EXPECT_EQ(errors.front(), std::string("E ") + c.error);
  if (c.after) c.after(*this);
}

engine::Ref<engine::GameObject> g_item;

INSTANTIATE_TEST_SUITE_P(
    Slips, CheckedLookupTest,
    ::testing::Values(
        Slip{"PricelessItemInTheBin",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               g.tw.Step(2);
               engine::GameObject* item = g.tw.world.CreateObject("Item");
               item->tag = tags::kCooked;
               item->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
               item->SetPosition(g.tw.Get("Kitchen/DustBin").position());
               g_item = item;
               g.tw.StepSeconds(1.5);
             },
             "Item: DustBin needs a ProductDetails",
             [](GameplayTest& g) {
               ASSERT_TRUE(g_item) << "the bin left it alone";
               EXPECT_EQ(g_item->tag, tags::kCooked);
               EXPECT_EQ(g.CoinsCounter(), 0);
             }},
        Slip{"PageTextWithoutItsText",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               engine::GameObject& time = g.tw.Get("Canvas/StartingPage/TimeText");
               engine::Destroy(time.GetComponent<engine::Text>());
               g.tw.StepSeconds(0.7);
             },
             "Canvas/StartingPage/TimeText: GamePlay needs a Text",
             [](GameplayTest& g) {
               auto* coins =
                   g.tw.Get("Canvas/StartingPage/CoinText").GetComponent<engine::Text>();
               EXPECT_EQ(coins->text, std::to_string(SelectionScene::TargetCoinsForThisLevel))
                   << "the rest of the page is filled";
             }},
        Slip{"TimerWithoutItsText",
             [](GameplayTest& g) {
               g.tw.LoadJson(R"({"objects": [
                 {"name": "GamePlay", "components": [{"type": "GamePlay"}]},
                 {"name": "Timer", "components": [{"type": "SceneTimeManager"}]}]})");
               g.tw.StepSeconds(0.5);
             },
             "Timer: SceneTimeManager needs a child at position 0", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
