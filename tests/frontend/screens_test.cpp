// What a player sees on the menus at 960 x 640: things inside their panels and the screen,
// arrows the right way up, a balance in its plain colour, no bright strip over a dimmed page.
#include <gtest/gtest.h>

#include <string>

#include "ads/advert_state.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

using engine::Rect;
using testing_support::TestWorld;

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() { testing_ads::FreshLaunch(); }
  ~ScreensTest() override { testing_ads::FreshLaunch(); }
  Rect On(const std::string& path) { return engine::UI::ScreenRect(&tw.Get(path)); }
  static bool Inside(const Rect& inner, const Rect& outer, float margin) {
    return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
           inner.x + inner.w <= outer.x + outer.w - margin &&
           inner.y + inner.h <= outer.y + outer.h - margin;
  }
  TestWorld tw;
};

TEST_F(ScreensTest, LevelSelection) {
  tw.LoadScene("2.SelectionScene");
  tw.StepSeconds(1);
  // The up arrow goes up to the second page and sits above the down arrow.
  EXPECT_GT(On("HUD/NextButton").y, On("HUD/BackButton").y);
  // The video's "+150" stays clear of the screen's foot.
  EXPECT_TRUE(Inside(On("HUD/VideoReward/Badge"), {0, 0, 960, 640}, 6));
  // A locked level is drawn solid, with nothing of the street showing through it.
  auto* locked = tw.Get("Levels/Level2").GetComponent<engine::Button>();
  ASSERT_FALSE(locked->IsInteractable());
  EXPECT_EQ(locked->CurrentTint().a, 1.0f);
  // The bunting crosses the street at 315 to 365 px from the top: no button row meets it.
  for (const char* level : {"Levels/Level1", "Levels/Level6"}) {
    const Rect r = On(level);
    EXPECT_TRUE(r.y >= 640 - 315 || r.y + r.h <= 640 - 365) << level;
  }
  // The balance in the shop is a plain figure, not the warning red of a refused purchase.
  const engine::Color balance =
      tw.Get("HUD/Shop/PopUp/Balance").GetComponent<engine::Text>()->color;
  EXPECT_FALSE(balance.r > 0.6f && balance.g < 0.35f);
}

TEST_F(ScreensTest, PrivacyPage) {
  tw.LoadScene("1.MainScene");
  tw.StepSeconds(1);
  tw.Tap("Canvas/PrivacyButton");
  tw.StepSeconds(1);
  // The OK button lies inside the panel, off its frame, and the text reads at arm's length.
  EXPECT_TRUE(Inside(On("Canvas/PrivacyPanel/OkButton"), On("Canvas/PrivacyPanel/Panel"), 40));
  EXPECT_GE(tw.Get("Canvas/PrivacyPanel/Text").GetComponent<engine::Text>()->fontSize, 22);
  // The banner advert darkens with the page under it.
  engine::GameObject* shade = tw.Find("TestAds/Banner/Shade");
  ASSERT_NE(shade, nullptr);
  ASSERT_TRUE(tw.Get("TestAds/Banner").activeInHierarchy());
  EXPECT_NEAR(shade->GetComponent<engine::Image>()->color.a, 0.55f, 0.01f);
}

}  // namespace
}  // namespace coalside
