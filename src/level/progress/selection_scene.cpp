/*
 * Runs the level selection screen: it keeps the coin text current and slides the camera between
 * two heights for the next and back buttons. Start looks up the main camera that those moves use
 * later. The level settings are static, so ResetRecord clears them for the whole process and not
 * for one object.
 */
#include "level/progress/selection_scene.hpp"

#include "platform/data/reflect.hpp"
#include "platform/data/string_table.hpp"
#include "platform/tween/tweens.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(SelectionScene) {
  f.Field("nextButton", &SelectionScene::nextButton)
      .Field("backButton", &SelectionScene::backButton)
      .Field("coinsText", &SelectionScene::coinsText)
      .Method("NextButton", &SelectionScene::NextButton)
      .Method("BackButton", &SelectionScene::BackButton);
}

void SelectionScene::ResetRecord() {
  numberOfCharacterApears = selectedLevelNumber = selectedTimeForThisLevel = 0;
  TargetCoinsForThisLevel = 0;
  isBBQOn = isSteakOn = isSausageOn = false;
  isAppleJuiceOn = isOrangeJuiceOn = isStrawberryJuiceOn = false;
  isPapperFriesOn = isSaltyFriesOn = isSpicyFriesOn = false;
}

void SelectionScene::Start() {
  myCamera = engine::Camera::main();
  if (RequireRef(myCamera, "a main camera")) myCamera->aspect = 1.5f;
  RequireRef(coinsText, "a coinsText");
}

void SelectionScene::Update() {
  // Read from SavedProgress on each frame, so a change in the coins shows without a notice to this
  // screen.
  if (coinsText)
    coinsText->text = engine::StringTable::Fill(engine::PlayerText("Coins: {0}"),
                                                {std::to_string(SavedProgress::Get(keys::kCoins))});
}

void SelectionScene::NextButton() {
  MoveCameraTo(6.4f);
}

void SelectionScene::BackButton() {
  MoveCameraTo(0.0f);
}

// y is the height to reach, not a distance: Back passes 0 to return.
void SelectionScene::MoveCameraTo(float y) {
  if (RequireRef(myCamera, "a main camera"))
    engine::Tweens::MoveY(engine::Ref<engine::GameObject>(myCamera->gameObject()), y, 1.0f);
}

}  // namespace coalside
