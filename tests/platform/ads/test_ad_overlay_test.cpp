/*
 * Drives a banner advert through a simulated ad network and checks what the overlay draws, and
 * where. The first test replays tables of load, wait, show, hide and destroy steps and compares
 * visibility after each one. The second renders the overlay beside a game page and checks that the
 * advert is drawn last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ads/ad_fixture.hpp"

namespace engine {
namespace {

using namespace ads;
using OverlayTest = testing::AdFixture;

TEST_F(OverlayTest, BannerIsOnScreenOnlyWhenLoadedShownAndNotDestroyed) {
  enum class Op { Load, Wait, Show, Hide, Destroy };
  struct Step {
    Op op;
    // Expected visibility right after `op`, before another frame runs.
    bool shown;
  };
  struct Case {
    const char* name;
    AdPosition position;
    AdSize size;
    bool fill;
    std::vector<Step> steps;
    // The origin is the bottom left of a 960 x 640 screen: a top banner 90 high starts at 640 - 90
    // = 550, and one 640 wide is centred at (960 - 640) / 2 = 160.
    Rect screen;  // where it sits when shown
  } cases[] = {
      {"shows itself once loaded, then toggles",
       AdPosition::Top,
       AdSize::FullWidth,
       true,
       {{Op::Load, false},
        {Op::Wait, true},
        {Op::Hide, false},
        {Op::Show, true},
        {Op::Destroy, false},
        {Op::Show, false}},
       {0, 550, 960, 90}},
      {"hidden before its load ends stays hidden",
       AdPosition::Bottom,
       AdSize::Standard,
       true,
       {{Op::Load, false}, {Op::Hide, false}, {Op::Wait, false}, {Op::Show, true}},
       {160, 0, 640, 90}},
      {"never on screen without a fill",
       AdPosition::Top,
       AdSize::FullWidth,
       false,
       {{Op::Load, false}, {Op::Wait, false}, {Op::Show, false}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdNetwork::Reset();
    Configure(0.5, c.fill);
    auto banner = AdNetworkA::CreateBannerView("pub/banner", c.size, c.position);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      switch (c.steps[i].op) {
        case Op::Load:
          banner->LoadAd(AdRequest().AddKeyword("game"));
          break;
        case Op::Wait:
          Frames(2);
          break;
        case Op::Show:
          banner->Show();
          break;
        case Op::Hide:
          banner->Hide();
          break;
        case Op::Destroy:
          banner->Destroy();
          break;
      }
      // The objects follow at once, without waiting for a frame.
      ASSERT_EQ(Shown("Banner"), c.steps[i].shown);
      // The rectangle is compared only while the banner is visible, so the case without a fill can
      // leave `screen` empty.
      if (c.steps[i].shown) {
        EXPECT_EQ(UI::ScreenRect(Overlay("Banner")), c.screen);
      }
    }
  }
}

TEST_F(OverlayTest, OverlayLivesOnAPersistentCanvasAboveEveryOther) {
  Configure(0);
  EXPECT_EQ(world.Get<TestAdOverlay>().root(), nullptr);  // nothing built before an advert
  auto banner = AdNetworkA::CreateBannerView("pub/banner", AdSize::FullWidth, AdPosition::Top);
  banner->LoadAd(AdRequest());
  Frames(1);
  GameObject* root = world.Get<TestAdOverlay>().root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->scene(), &world.persistentScene());
  auto* adCanvas = root->GetComponent<Canvas>();
  ASSERT_NE(adCanvas, nullptr);
  // Strictly greater, because the game's canvas is raised to exactly 1000 below and a tie would
  // not settle which one is on top.
  EXPECT_GT(adCanvas->sortingOrder, 1000);
  // Drawn after the game's canvas even when that one sorts high.
  canvas->GetComponent<Canvas>()->sortingOrder = 1000;
  // Gives the game's canvas something to draw; with the banner alone, the last item would belong
  // to the overlay whatever the order.
  AddUI("Page", {0, 0}, {960, 640})->AddComponent<Image>();
  std::vector<UI::Item> items;
  UI::Collect(world, items, nullptr, false);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(UI::CanvasOf(items.back().graphic->gameObject()), root);
}

}  // namespace
}  // namespace engine
