/*
 * Turns a press on a level's button into the start of that level. Start reads the save to decide
 * whether the button opens, and hooks its click. GoToGamePlayScene then locks the button, copies
 * the settings into the statics of SelectionScene and starts the fade. Those statics carry the
 * level into the gameplay scene, where MainScript and GamePlay read them, so they must be written
 * before the load.
 */
#include "level/level_selection_button.hpp"

#include "frontend/loading_scene.hpp"
#include "frontend/screen_fader.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/data/reflect.hpp"
#include "platform/fx/animator.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(LevelSelectionButton) {
  using B = LevelSelectionButton;
  f.Field("unlockButtonAt", &B::unlockButtonAt)
      .Field("levelNumber", &B::levelNumber, engine::limits::kLevelNumber)
      .Field("unlockedComponent", &B::unlockedComponent)
      .Field("characterInScene", &B::characterInScene, engine::limits::kCustomers)
      .Field("playingTimeInScene", &B::playingTimeInScene, engine::limits::kSeconds)
      .Field("TargetCoinsForThisLevel", &B::TargetCoinsForThisLevel, engine::limits::kCoins)
      .Field("isBBQOn", &B::isBBQOn)
      .Field("isSteakOn", &B::isSteakOn)
      .Field("isSausageOn", &B::isSausageOn)
      .Field("isAppleJuiceOn", &B::isAppleJuiceOn)
      .Field("isOrangeJuiceOn", &B::isOrangeJuiceOn)
      .Field("isStrawberryJuiceOn", &B::isStrawberryJuiceOn)
      .Field("isPapperFriesOn", &B::isPapperFriesOn)
      .Field("isSaltyFriesOn", &B::isSaltyFriesOn)
      .Field("isSpicyFriesOn", &B::isSpicyFriesOn)
      .Field("LevelToLoad", &B::LevelToLoad, engine::limits::kLoadingDestination)
      .Method("GoToGamePlayScene", &B::GoToGamePlayScene)
      .Method("WriteLevelSettings", &B::WriteLevelSettings);
}

void LevelSelectionButton::Start() {
  // Open when its own key holds exactly 1, when it names no key, or when all levels were bought.
  // Otherwise the button keeps the look the scene gave it.
  bool unlocked = SavedProgress::Get(unlockButtonAt, 0) == 1 || unlockButtonAt.empty() ||
                  SavedProgress::IsSet(keys::kUnlockAllLevels);
  auto* button = GetComponent<engine::Button>();
  // Hooked on locked levels too, so ShowUnlocked only has to make the button interactable later.
  if (button) button->onClick.AddListener(this, [this] { GoToGamePlayScene(); });
  if (unlocked) ShowUnlocked();
}

void LevelSelectionButton::ShowUnlocked() {
  if (unlockedComponent) unlockedComponent->SetActive(true);
  if (auto* button = GetComponent<engine::Button>()) button->interactable = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
}

// Flags that are off are written as well, so no dish of a level chosen earlier stays on.
void LevelSelectionButton::WriteLevelSettings() {
  SelectionScene::numberOfCharacterApears = characterInScene;
  // The text must begin with a number: std::stoi throws on one that does not.
  SelectionScene::selectedLevelNumber = std::stoi(levelNumber);
  SelectionScene::selectedTimeForThisLevel = playingTimeInScene;
  SelectionScene::TargetCoinsForThisLevel = TargetCoinsForThisLevel;
  SelectionScene::isBBQOn = isBBQOn;
  SelectionScene::isSteakOn = isSteakOn;
  SelectionScene::isSausageOn = isSausageOn;
  SelectionScene::isAppleJuiceOn = isAppleJuiceOn;
  SelectionScene::isOrangeJuiceOn = isOrangeJuiceOn;
  SelectionScene::isStrawberryJuiceOn = isStrawberryJuiceOn;
  SelectionScene::isPapperFriesOn = isPapperFriesOn;
  SelectionScene::isSaltyFriesOn = isSaltyFriesOn;
  SelectionScene::isSpicyFriesOn = isSpicyFriesOn;
}

void LevelSelectionButton::GoToGamePlayScene() {
  // Stops a second press during the fade from starting a second load.
  if (auto* button = GetComponent<engine::Button>()) button->interactable = false;
  WriteLevelSettings();
  StartCoroutine(FadeAndLoad());
}

engine::Routine LevelSelectionButton::FadeAndLoad() {
  float wait = 0;
  if (ScreenFader* fader = ScreenFader::instance.get()) {
    fader->sceneLoaded(1);
    wait = fader->FadingSpeed;
  }
  // Lets the fade finish first; with no fader the wait stays 0.
  co_await engine::WaitRealtime(wait);
  LoadingScene::showVideoAd = true;
  LoadingScene::LoadScene(LevelToLoad);
}

}  // namespace coalside
