#include "customers/dust_bin.hpp"

#include <algorithm>

#include "customers/gameplay_fixture.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "platform/core/world.hpp"

namespace coalside::customers_test {
namespace {

struct Thrown {
  const char* name;
  const char* tag;
  int price;
  int savedBefore;
  bool taken;
};

class DustBinTest : public GameplayTest, public ::testing::WithParamInterface<Thrown> {};

// A cooked or burnt item over the bin is charged once to the level's counter and to the saved
// balance, neither of which stops at 0, while it hops into the bin and shrinks away over a
// second, leaving and re-entering the trigger on the way. Anything else passes untouched.
TEST_P(DustBinTest, ChargesOnceAndSwallowsCookedItems) {
  const Thrown& c = GetParam();
  UseGrillLevel(1);
  SavedProgress::Set(keys::kCoins, c.savedBefore);
  Load();
  tw.Step(2);
  engine::GameObject& bin = tw.Get("Kitchen/DustBin");
  const auto* binTrigger = bin.GetComponent<engine::BoxCollider2D>();

  engine::GameObject* item = tw.world.CreateObject("Item");
  item->tag = c.tag;
  item->AddComponent<ProductDetails>()->ProductPrice = c.price;
  item->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
  item->SetPosition({1.5f, -2.0f, 0});
  engine::Ref<engine::GameObject> ref(item);
  const auto* box = item->GetComponent<engine::BoxCollider2D>();
  tw.Step(2);
  tw.ClearRecords();

  // Dragged over the bin: taken on contact, without a release.
  item->SetPosition(bin.position());
  tw.Step();
  const int charged = c.taken ? c.price : 0;
  EXPECT_EQ(CoinsCounter(), -charged);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), c.savedBefore - charged);
  EXPECT_EQ(item->tag, c.taken ? tags::kUntagged : c.tag);
  EXPECT_EQ(tw.Logged("..The Item is Going inside the dustbin.."), c.taken);

  std::vector<bool> inside;
  int frames = 1;
  float halfway = 1;
  while (ref && frames < 2 * kFps) {
    inside.push_back(box->Overlaps(*binTrigger));
    if (frames == kFps / 2) halfway = item->localScale().x;
    tw.Step();
    ++frames;
  }
  EXPECT_EQ(CoinsCounter(), -charged);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), c.savedBefore - charged);
  const auto sounds = tw.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "dustbin"), c.taken ? 1 : 0);
  if (!c.taken) {
    EXPECT_NE(ref.get(), nullptr);
    EXPECT_EQ(item->localScale().x, 1);
    return;
  }
  EXPECT_NEAR(frames, kFps, 2);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  // The hop carries it out of the trigger and back in before it vanishes.
  auto out = std::find(inside.begin(), inside.end(), false);
  ASSERT_NE(out, inside.end());
  EXPECT_NE(std::find(out, inside.end(), true), inside.end());
}

INSTANTIATE_TEST_SUITE_P(Items, DustBinTest,
                         ::testing::Values(Thrown{"Cooked", tags::kCooked, 7, 20, true},
                                           Thrown{"BurntBelowZero", tags::kOverCooked, 12, 5, true},
                                           Thrown{"Untagged", tags::kUntagged, 9, 20, false},
                                           Thrown{"OtherTag", "Raw", 9, 20, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
