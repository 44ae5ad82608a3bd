// Fair cooking on the real kitchen: on every station that burns, cooked food stays good long
// enough for a person busy elsewhere, warns where it can be seen and heard before it burns,
// and looks burnt once it is; nothing burns while a tutorial is up.
#include <algorithm>

#include "customers/gameplay_fixture.hpp"
#include "kitchen/fryer/bake_and_attacher_script.hpp"
#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/cooking.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

class CookingWindowTest : public GameplayTest {
 public:
  testing_support::KitchenHand hand{tw};
  int BurntSounds() const {
    const auto s = tw.Sounds();
    return static_cast<int>(std::count(s.begin(), s.end(), "burnt"));
  }
};

// What one station's item shows, frame by frame.
struct Looks {
  bool cooked, warning, burnt;
  engine::Color colour;
};

template <class Item>
Looks LooksOf(Item& item) {
  return {item.baked, item.isBurnWarningOn, item.overBaked,
          item.gameObject()->template GetComponent<engine::SpriteRenderer>()->color};
}

// Steps until the item is cooked, then watches it to burnt: the times it warned and burnt
// after it was cooked, whether it flashed and was heard while warning, and its colour after.
template <class Item>
void ExpectFairWindow(testing_support::TestWorld& tw, Item& item, int burntSoundsBefore,
                      const std::function<int()>& burntSounds) {
  ASSERT_TRUE(tw.StepUntil([&] { return item.baked; }, 15));
  const double cooked = engine::Time::time();
  double warned = -1, burnt = -1;
  bool flashed = false;
  while (engine::Time::time() - cooked < 20 && burnt < 0) {
    tw.Step();
    const Looks l = LooksOf(item);
    if (l.warning && warned < 0) warned = engine::Time::time();
    if (l.warning && (l.colour.g < 0.95f || l.colour.b < 0.95f)) flashed = true;
    if (l.burnt) burnt = engine::Time::time();
  }
  ASSERT_GT(burnt, 0) << "it burns in the end";
  EXPECT_GE(burnt - cooked, 4.0) << "cooked stays cooked at least 4 s";
  ASSERT_GT(warned, 0) << "a warning comes first";
  EXPECT_NEAR(burnt - warned, kBurnWarningSeconds, 2.0 / 60);
  EXPECT_TRUE(flashed) << "the warning shows on the item";
  EXPECT_EQ(burntSounds() - burntSoundsBefore, 1) << "and is heard once";
  const Looks after = LooksOf(item);
  EXPECT_FALSE(after.warning);
  EXPECT_EQ(after.colour.g, 1.0f) << "burnt shows its own look, not the flash";
  EXPECT_EQ(item.gameObject()->template GetComponent<engine::SpriteRenderer>()->sprite.name,
            item.overcookedShape.name);
}

// One row a station that burns: the grill (level 3's meat) and the fryer (level 7's fries).
TEST_F(CookingWindowTest, EveryStationWarnsBeforeItBurnsAndGivesFourSeconds) {
  const struct {
    const char* station;
    int level;
  } rows[] = {{"grill", 3}, {"fryer", 7}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.station);
    Reset();
    UseLevel(r.level);
    Load();
    Play();
    const int seat = WaitForOrder();
    ASSERT_GE(seat, 0);
    tw.Step();
    const int before = BurntSounds();
    if (std::string(r.station) == "grill") {
      ASSERT_TRUE(hand.PutOnBurner(seat)) << hand.lastError();
      auto* item = hand.GrillItem(seat)->GetComponent<BBQBakerAndAttacher>();
      EXPECT_GE(item->timeOfBurning, 4.0f);
      ExpectFairWindow(tw, *item, before, [this] { return BurntSounds(); });
    } else {
      hand.StartFries();
      BakeAndAttacherScript* item = nullptr;
      ASSERT_TRUE(tw.StepUntil(
          [&] {
            auto all = tw.world.FindObjectsOfType<BakeAndAttacherScript>();
            item = all.empty() ? nullptr : all.front();
            return item != nullptr;
          },
          5));
      EXPECT_GE(item->timeOfBurning, 4.0f);
      ExpectFairWindow(tw, *item, before, [this] { return BurntSounds(); });
    }
  }
}

// While the grill tutorial is up, the first chicken leg cooks but never burns: a new player
// reads the panels at their own pace.
TEST_F(CookingWindowTest, NothingBurnsWhileATutorialIsUp) {
  UseLevel(1);
  Load();
  Play();
  const int seat = WaitForOrder();
  ASSERT_GE(seat, 0);
  ASSERT_TRUE(MainScript::isTutorial);
  tw.Step();
  ASSERT_TRUE(hand.PutOnBurner(seat)) << hand.lastError();
  auto* item = hand.GrillItem(seat)->GetComponent<BBQBakerAndAttacher>();
  ASSERT_TRUE(tw.StepUntil([&] { return item->baked; }, 10));
  tw.StepSeconds(60);
  EXPECT_TRUE(item->baked);
  EXPECT_FALSE(item->overBaked || item->isBurnWarningOn);
  tw.Tap("Canvas/BBQTutorial/TutorialCanvas/Skip");
  ASSERT_FALSE(MainScript::isTutorial);
  EXPECT_TRUE(tw.StepUntil([&] { return item->overBaked; }, item->timeOfBurning + 0.5));
}

}  // namespace
}  // namespace coalside::customers_test
