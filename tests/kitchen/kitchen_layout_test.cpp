// The kitchen as laid out in the content, for every level's menu with every upgrade bought:
// the touch box of nothing a finger picks up or taps overlaps the touch box of anything else it
// could pick up or tap (or the dustbin's, which catches presses too), and every place things
// are dropped on is big enough for a finger.
#include <algorithm>
#include <string>
#include <vector>

#include "customers/gameplay_fixture.hpp"
#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "kitchen/dispensers/item_generator_and_attacher.hpp"
#include "kitchen/fryer/bake_and_attacher_script.hpp"
#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/juice/glass_item_handler.hpp"
#include "kitchen/seasoning/sause_bottle_script.hpp"
#include "platform/physics/polygon_collider_2d.hpp"
#include "platform/physics/press_callbacks.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace coalside::customers_test {
namespace {

struct Box {
  std::string what;
  float x0, y0, x1, y1;
  int group;  // boxes of one tray are never pickable at the same time
};

Box FromBounds(const std::string& what, const engine::Bounds& b, int group = -1) {
  return {what, b.min().x, b.min().y, b.max().x, b.max().y, group};
}

Box TouchBoxOf(const engine::GameObject& o, int group = -1) {
  return FromBounds(o.Path(), TouchBox(o), group);
}

// The touch box of a sprite as it would be drawn with its pivot at `at` and this world scale.
Box SpriteTouchBoxAt(const std::string& what, const engine::SpriteRenderer& r, engine::Vec3 at,
                     float scale) {
  engine::Rect local = r.LocalRect();
  const engine::Vec3 lo{at.x + local.x * scale, at.y + local.y * scale, 0};
  const engine::Vec3 hi{at.x + (local.x + local.w) * scale, at.y + (local.y + local.h) * scale, 0};
  return FromBounds(what, engine::PressCallbacks::TouchBox(engine::Bounds::FromMinMax(lo, hi)));
}

bool Overlap(const Box& a, const Box& b) {
  constexpr float kTouch = 1e-3f;  // touching edges are apart
  return a.x0 < b.x1 - kTouch && b.x0 < a.x1 - kTouch && a.y0 < b.y1 - kTouch &&
         b.y0 < a.y1 - kTouch;
}

class KitchenLayoutTest : public GameplayTest, public ::testing::WithParamInterface<int> {
 public:
  static void BuyEveryUpgrade() {
    for (const auto* key :
         {&keys::kIsBurnerPurchased, &keys::kIsJuicerPurchased, &keys::kIsFryerPurchased})
      SavedProgress::Set(*key, 1);
  }
  // The level of the test's menu with every upgrade bought.
  void LoadUpgraded() {
    UseLevel(GetParam());
    BuyEveryUpgrade();
    Load();
    tw.Step();
  }
};

TEST_P(KitchenLayoutTest, TouchBoxesKeepApartAndDropTargetsFitAFinger) {
  LoadUpgraded();

  std::vector<Box> pickable, targets;
  auto shown = [](const engine::GameObject* o) { return o->activeInHierarchy(); };
  auto sprite = [](const engine::GameObject* o) {
    return o->GetComponent<engine::SpriteRenderer>();
  };

  // Stations of the shown sections.
  for (auto* d : tw.world.FindObjectsOfType<ItemGeneratorAndAttacher>())
    pickable.push_back(TouchBoxOf(*d->gameObject()));
  for (auto* b : tw.world.FindObjectsOfType<SauseBottleScript>())
    pickable.push_back(TouchBoxOf(*b->gameObject()));
  for (auto* m : tw.world.FindObjectsOfType<ClickToItemGenerationScript>()) {
    pickable.push_back(TouchBoxOf(*m->gameObject()));
    // A portion in each basket, at the size the maker makes it.
    const auto* portion = m->itemPrefab ? sprite(m->itemPrefab.get()) : nullptr;
    ASSERT_NE(portion, nullptr);
    for (auto& place : m->arrayOfItemPositions)
      if (place && shown(place.get()))
        pickable.push_back(SpriteTouchBoxAt(place->Path() + " portion", *portion, place->position(),
                                            place->lossyScale().x));
  }
  const engine::GameObject& bin = tw.Get("Kitchen/DustBin");
  pickable.push_back(TouchBoxOf(bin));
  targets.push_back(FromBounds("dustbin", bin.GetComponent<engine::Collider2D>()->bounds()));

  // Each seat's tray with what lies on it, and the meat of every dish on every burner place.
  std::vector<const engine::GameObject*> burnerPlaces;
  std::vector<const engine::SpriteRenderer*> juicers;  // one glass at a time at each
  for (int seat = 0; seat < kSeats; ++seat) {
    engine::GameObject& tray = tw.Get("TrayTemplates/Tray" + std::to_string(seat));
    targets.push_back(
        FromBounds(tray.Path(), tray.GetComponent<engine::PolygonCollider2D>()->bounds()));
    pickable.push_back(TouchBoxOf(tray, seat));
    std::vector<engine::GameObject*> stack{&tray};
    while (!stack.empty()) {
      engine::GameObject* o = stack.back();
      stack.pop_back();
      for (auto& c : o->children()) stack.push_back(c.get());
      if (auto* meat = o->GetComponent<BBQBakerAndAttacher>()) {
        pickable.push_back(TouchBoxOf(*o, seat));
        if (seat != 0) continue;
        for (auto& place : meat->arrayOfCookingArea) {
          ASSERT_TRUE(place);
          if (!place->parent()->activeInHierarchy()) continue;
          const float scale = o->lossyScale().x + meat->scalingFactor;
          pickable.push_back(SpriteTouchBoxAt(place->Path() + " " + o->name, *sprite(o),
                                              place->position(), scale));
          if (std::find(burnerPlaces.begin(), burnerPlaces.end(), place.get()) ==
              burnerPlaces.end()) {
            burnerPlaces.push_back(place.get());
            targets.push_back(
                FromBounds(place->Path(), place->GetComponent<engine::BoxCollider2D>()->bounds()));
          }
        }
      }
      if (o->GetComponent<GlassItemHandler>()) {
        pickable.push_back(TouchBoxOf(*o, seat));
        if (seat == 0)
          for (auto& juicer : o->GetComponent<GlassItemHandler>()->arrayOfArea)
            if (juicer && shown(juicer->gameObject()) &&
                std::find(juicers.begin(), juicers.end(), juicer.get()) == juicers.end()) {
              juicers.push_back(juicer.get());
              targets.push_back(FromBounds(juicer->gameObject()->Path(), juicer->bounds()));
              // The juiced glass waits at the spout to be taken back.
              const engine::GameObject* spout = juicer->gameObject()->Find("SpoutPoint");
              ASSERT_NE(spout, nullptr);
              const engine::Vec3 by = spout->position() - o->position();
              Box atSpout = TouchBoxOf(*o);
              atSpout.what = juicer->gameObject()->Path() + " glass";
              atSpout.x0 += by.x, atSpout.x1 += by.x, atSpout.y0 += by.y, atSpout.y1 += by.y;
              pickable.push_back(atSpout);
            }
      }
    }
  }

  for (size_t i = 0; i < pickable.size(); ++i)
    for (size_t k = i + 1; k < pickable.size(); ++k) {
      const Box &a = pickable[i], &b = pickable[k];
      if (a.group >= 0 && a.group == b.group) continue;
      // Different dishes of one burner place never lie there together.
      if (a.what.substr(0, a.what.rfind(' ')) == b.what.substr(0, b.what.rfind(' ')) &&
          a.what.find("/Place") != std::string::npos)
        continue;
      EXPECT_FALSE(Overlap(a, b)) << a.what << " and " << b.what;
    }
  for (const Box& t : targets) {
    EXPECT_GE(t.x1 - t.x0, 0.6f - 1e-4f) << t.what;
    EXPECT_GE(t.y1 - t.y0, 0.6f - 1e-4f) << t.what;
  }
  for (const Box& b : pickable) {
    EXPECT_GE(b.x0, -4.8f) << b.what;
    EXPECT_LE(b.x1, 4.8f) << b.what;
    EXPECT_GE(b.y0, -3.2f) << b.what;
  }
}

// The bin takes whatever cooked thing passes over it, so it stands off every way a portion of
// fries takes from its basket to a tray: the portion's touch box, as wide as a fingertip, moved
// in a straight line from each basket to each tray, never touches the bin's trigger.
TEST_P(KitchenLayoutTest, NoStraightDragFromABasketToATrayCrossesTheBin) {
  LoadUpgraded();
  const engine::Bounds bin = tw.Get("Kitchen/DustBin").GetComponent<engine::Collider2D>()->bounds();
  const Box binBox = FromBounds("the bin", bin);
  for (auto* maker : tw.world.FindObjectsOfType<ClickToItemGenerationScript>()) {
    const engine::GameObject* portion = maker->itemPrefab.get();
    ASSERT_NE(portion, nullptr);
    const auto* fries = portion->GetComponent<BakeAndAttacherScript>();
    ASSERT_NE(fries, nullptr);
    for (auto& place : maker->arrayOfItemPositions) {
      if (!place || !place->activeInHierarchy()) continue;
      const float carried = place->lossyScale().x + fries->scalingFactor;
      for (int seat = 0; seat < kSeats; ++seat) {
        const engine::Vec3 from = place->position(), to = TrayPoint(seat).position();
        for (int k = 0; k <= 100; ++k) {
          const engine::Vec3 at = from + (to - from) * (k / 100.0f);
          const Box b =
              SpriteTouchBoxAt(place->Path() + " to tray " + std::to_string(seat),
                               *portion->GetComponent<engine::SpriteRenderer>(), at, carried);
          if (Overlap(b, binBox)) {
            ADD_FAILURE() << b.what << " passes over the bin at " << at.x << ", " << at.y;
            break;
          }
        }
      }
    }
  }
}

// Each half of the floor holds either the level's sections or its furniture, never both and
// never neither; with every upgrade bought too.
TEST_P(KitchenLayoutTest, EachHalfOfTheFloorIsFurnishedOrUsed) {
  UseLevel(GetParam());
  Load();
  tw.Step(2);
  for (int upgraded = 0; upgraded < 2; ++upgraded) {
    for (const auto& [half, sections] :
         {std::pair{"LeftHalf", std::vector<std::string>{"JuiceSection", "FriesBesideBBQSection"}},
          std::pair{"RightHalf", std::vector<std::string>{"BBQSection", "FriesSection"}}}) {
      bool used = false;
      for (const auto& s : sections) used = used || tw.Get("Kitchen/" + s).activeSelf();
      EXPECT_NE(tw.Get(std::string("Kitchen/") + half + "/Props").activeInHierarchy(), used)
          << half << (upgraded ? " with the upgrades" : "");
    }
    BuyEveryUpgrade();
    Load();
    tw.Step(2);
  }
}

// The furniture is to look at: a press on the prep table in the middle of a level takes
// nothing, moves nothing and sounds nothing.
TEST_F(GameplayTest, TheFurnitureTakesNoPress) {
  UseLevel(2);
  Load();
  Play();
  engine::GameObject& props = tw.Get("Kitchen/LeftHalf/Props");
  ASSERT_TRUE(props.activeInHierarchy());
  const engine::Vec2 at = props.GetComponent<engine::SpriteRenderer>()->bounds().center.xy();
  const engine::Vec3 start = props.position();
  tw.ClearRecords();
  tw.Press(at);
  tw.Step(2);
  EXPECT_EQ(tw.world.Get<engine::PressCallbacks>().pressed(), nullptr);
  tw.MoveTo(at + engine::Vec2{0.5f, 0.5f});
  tw.Step(2);
  tw.Release(at + engine::Vec2{0.5f, 0.5f});
  tw.Step(2);
  EXPECT_EQ(props.position(), start);
  EXPECT_TRUE(tw.Sounds().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryMenu, KitchenLayoutTest, ::testing::Range(1, 21),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace coalside::customers_test
