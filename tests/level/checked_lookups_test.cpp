// Content that lacks what a behaviour looks up: one error line naming the object, the
// behaviour and what was missing; that call does nothing, and the game goes on.
#include <functional>

#include "customers/gameplay_fixture.hpp"
#include "frontend/loading_scene.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "level/coin_particles_mover.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/ui/text.hpp"
#include "services/sound_manager.hpp"

namespace coalside::customers_test {
namespace {

// One broken scene and what must follow from it. The test runs play first, then reads the errors,
// then runs after, so whatever is to raise the error has to happen inside play; an error raised in
// after would go unchecked. A row with nothing further to check sets after to nullptr.
struct Slip {
  const char* name;
  std::function<void(GameplayTest&)> play;   // builds the slip and plays past it
  const char* error;                         // the one error line
  std::function<void(GameplayTest&)> after;  // what still holds
};

class CheckedLookupTest : public GameplayTest, public ::testing::WithParamInterface<Slip> {};

TEST_P(CheckedLookupTest, OneErrorLineAndTheCallDoesNothing) {
  const Slip& c = GetParam();
  c.play(*this);
  // Taken once play has run many frames, so a behaviour that repeated its complaint on each frame
  // would give more than one line and fail the count below.
  const auto errors = tw.Errors();
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
  // The log puts "E " before an error; the table holds the text without it.
  EXPECT_EQ(errors.front(), std::string("E ") + c.error);
  if (c.after) c.after(*this);
}

// Carries the dropped item from play to after, which are separate functions without captures. The
// reference turns false once the object is destroyed, which is how a row tells whether the bin
// took the item. Only rows that call DropIntoTheBin may read it, since it otherwise keeps what an
// earlier row left.
engine::Ref<engine::GameObject> g_item;

// A cooked item without a price, dropped into the bin of a running level.
void DropIntoTheBin(GameplayTest& g, bool priced) {
  engine::GameObject* item = g.tw.world.CreateObject("Item");
  item->tag = tags::kCooked;
  // Without this component the item is the slip itself; with it the item is sound, and the row has
  // to break something else.
  if (priced) item->AddComponent<ProductDetails>()->ProductPrice = 5;
  item->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
  // Placed straight on the bin, with its tag and collider already set, so no drag is needed.
  item->SetPosition(g.tw.Get("Kitchen/DustBin").position());
  g_item = item;
  g.tw.StepSeconds(1.5);
}

// A one-customer grill level where only the first seat is free, so its tray is known.
void OneSeatLevel(GameplayTest& g) {
  g.UseGrillLevel(1);
  g.Load();
  // Starts at 1 to leave seat 0 free. Play is left to the caller, which can still break the loaded
  // scene before a customer is sent.
  for (int i = 1; i < GameplayTest::kSeats; ++i) g.Occupy(i);
}

// An expected line starts with the path of the object at fault, then names the behaviour that
// looked, which may sit on another object: GamePlay complains about TimeText. Row names become
// part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Slips, CheckedLookupTest,
    ::testing::Values(
        Slip{"PricelessItemInTheBin",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               g.tw.Step(2);
               DropIntoTheBin(g, false);
             },
             "Item: DustBin needs a ProductDetails",
             [](GameplayTest& g) {
               // Must be an ASSERT, because the next line goes through the reference.
               ASSERT_TRUE(g_item) << "the bin left it alone";
               EXPECT_EQ(g_item->tag, tags::kCooked);
               EXPECT_EQ(g.CoinsCounter(), 0);
             }},
        Slip{"PageTextWithoutItsText",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               engine::GameObject& time = g.tw.Get("Canvas/StartingPage/TimeText");
               // Only the component goes; the object stays, so it is still found by its path and
               // just the Text is missing.
               engine::Destroy(time.GetComponent<engine::Text>());
               g.tw.StepSeconds(0.7);
             },
             "Canvas/StartingPage/TimeText: GamePlay needs a Text",
             [](GameplayTest& g) {
               auto* coins = g.tw.Get("Canvas/StartingPage/CoinText").GetComponent<engine::Text>();
               EXPECT_EQ(coins->text, std::to_string(SelectionScene::TargetCoinsForThisLevel))
                   << "the rest of the page is filled";
             }},
        Slip{"TimerWithoutItsText",
             [](GameplayTest& g) {
               // The timer is given no children at all, so the lookup already fails at position 0.
               g.tw.LoadJson(R"({"objects": [
                 {"name": "GamePlay", "components": [{"type": "GamePlay"}]},
                 {"name": "Timer", "components": [{"type": "SceneTimeManager"}]}]})");
               g.tw.StepSeconds(0.5);
             },
             "Timer: SceneTimeManager needs a child at position 0", nullptr},
        Slip{"NoStartingPage",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               MainScript::instance->StartingPage = nullptr;
               g.tw.StepSeconds(0.7);
             },
             "MainScript: MainScript needs a StartingPage",
             [](GameplayTest& g) {
               // The page counts as open only when its button is active and its scale is above one
               // half; failing either is enough here.
               EXPECT_FALSE(g.tw.Get("Canvas/StartingPage/PlayButton").activeInHierarchy() &&
                            g.tw.Get("Canvas/StartingPage").localScale().x > 0.5f)
                   << "nothing opened it";
             }},
        Slip{"NoSoundManager",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               engine::Destroy(SoundManager::instance.get());
               g.tw.StepSeconds(0.7);
             },
             "GamePlay: GamePlay needs a SoundManager in the scene",
             [](GameplayTest& g) {
               EXPECT_EQ(g.tw.Get("Canvas/StartingPage/LevelNumberText")
                             .GetComponent<engine::Text>()
                             ->text,
                         "2")
                   << "the page opens in silence";
             }},
        Slip{"CoinCounterWithoutItsText",
             [](GameplayTest& g) {
               g.UseGrillLevel(1);
               g.Load();
               g.tw.Step(2);
               // Cleared after the level has run two frames and before the drop, so the charge is
               // what meets the missing text.
               MainScript::instance->coinsCounterText = nullptr;
               SavedProgress::Set(keys::kCoins, 100);
               DropIntoTheBin(g, true);
             },
             "MainScript: MainScript needs a coinsCounterText",
             [](GameplayTest&) {
               EXPECT_FALSE(g_item) << "the bin took the item";
               // 100 saved coins less the price of 5 leaves 95, although the counter could not be
               // shown.
               EXPECT_EQ(SavedProgress::Get(keys::kCoins), 95) << "and charged the saved coins";
             }},
        Slip{"TrayWithoutItsOrderLook",
             [](GameplayTest& g) {
               OneSeatLevel(g);
               // Every template is emptied before Play, so it does not matter which one serves
               // seat 0. The error names the tray under its tray point, not the template.
               for (int i = 0; i < GameplayTest::kSeats; ++i)
                 g.tw.Get("TrayTemplates/Tray" + std::to_string(i))
                     .GetComponent<TrayManager>()
                     ->arrayOfOrderType.clear();
               g.Play();
               g.tw.StepSeconds(4);
             },
             "TrayPoints/TrayPoint0/Tray0: TrayManager needs an order look in arrayOfOrderType "
             "at place 0",
             [](GameplayTest& g) {
               EXPECT_TRUE(g.TrayAt(0)->arrayOfPopUpOrderList.empty()) << "no order was taken";
             }},
        Slip{"CustomerWithoutItsController",
             [](GameplayTest& g) {
               OneSeatLevel(g);
               for (auto& c : g.Flow().arrayOfCharactersInScene) {
                 // The error line holds the object's name, so one shared name makes the expected
                 // text the same whichever character is sent.
                 c->name = "Customer";
                 engine::Destroy(c->GetComponent<CharacterController>());
               }
               g.Play();
               g.tw.StepSeconds(3);
             },
             "CharacterManager/Customer: CharacterManager needs a CharacterController",
             [](GameplayTest& g) {
               EXPECT_TRUE(g.IsFree(0)) << "the seat is still free";
               EXPECT_EQ(g.TrayPoint(0).childCount(), 0u) << "and has no tray";
             }},
        Slip{"LoadingScreenWithoutItsBar",
             [](GameplayTest& g) {
               g.tw.LoadJson(R"({"objects": [
                 {"name": "Loading", "components": [{"type": "LoadingScene"}]}]})");
               g.tw.StepSeconds(0.5);
             },
             "Loading: LoadingScene needs a LoadingBar",
             [](GameplayTest& g) {
               auto* loading = g.tw.Get("Loading").GetComponent<LoadingScene>();
               EXPECT_TRUE(loading->pastAdvertMark()) << "the screen still counts up";
             }},
        Slip{"CoinBurstWithoutItsTarget",
             [](GameplayTest& g) {
               // The ParticleSystem is there so that the target is the only thing the mover lacks.
               g.tw.LoadJson(R"({"objects": [
                 {"name": "Coins", "components": [{"type": "ParticleSystem"},
                                                  {"type": "CoinParticlesMover"}]}]})");
               g.tw.StepSeconds(0.5);
             },
             "Coins: CoinParticlesMover needs a Target",
             [](GameplayTest& g) {
               // The object and its mover are still there after the failed lookup, but the mover
               // is switched off.
               EXPECT_FALSE(g.tw.Get("Coins").GetComponent<CoinParticlesMover>()->enabled());
             }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
