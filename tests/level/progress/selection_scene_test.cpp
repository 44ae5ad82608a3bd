#include "level/progress/selection_scene.hpp"

#include "level/level_fixture.hpp"
#include "platform/render/camera.hpp"

namespace coalside {
namespace {

using SelectionSceneTest = LevelTest;

// The balance follows the saved coins every frame, negative balances included.
TEST_F(SelectionSceneTest, BalanceText) {
  tw().LoadScene("2.SelectionScene");
  const char* text = "HUD/CoinsPanel/CoinsText";
  EXPECT_EQ(TextOf(text), "Coins: 0");
  for (int coins : {150, -20, 0, 2147483647}) {
    SavedProgress::Set(keys::kCoins, coins);
    tw().Step();
    EXPECT_EQ(TextOf(text), "Coins: " + std::to_string(coins));
  }
}

// The page buttons slide the camera to the second page and back.
TEST_F(SelectionSceneTest, PageButtonsMoveTheCamera) {
  tw().LoadScene("2.SelectionScene");
  auto* screen = tw().Get("SelectionScene").GetComponent<SelectionScene>();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->aspect, 1.5f);
  screen->NextButton();
  tw().StepSeconds(1.1);
  EXPECT_FLOAT_EQ(camera->gameObject()->position().y, 6.4f);
  screen->BackButton();
  tw().StepSeconds(1.1);
  EXPECT_FLOAT_EQ(camera->gameObject()->position().y, 0.0f);
}

}  // namespace
}  // namespace coalside
