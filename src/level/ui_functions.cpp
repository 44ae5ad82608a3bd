#include "level/ui_functions.hpp"

#include "customers/character_manager.hpp"
#include "frontend/loading_scene.hpp"
#include "frontend/screen_fader.hpp"
#include "frontend/sound_manager.hpp"
#include "level/game_play.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/data/reflect.hpp"
#include "platform/time/time.hpp"
#include "platform/time/tweens.hpp"

namespace coalside {

ENGINE_REGISTER(UI_Functions) {
  f.Method("PlayTheGame", &UI_Functions::PlayTheGame)
      .Method("GoToSelectionScene", &UI_Functions::GoToSelectionScene)
      .Method("TryAgainYes", &UI_Functions::TryAgainYes)
      .Method("TryAgainNo", &UI_Functions::TryAgainNo);
}

void UI_Functions::PlayTheGame() {
  // The page takes half a second to close; a second press meanwhile must not start the level
  // twice.
  if (playPressed_) return;
  playPressed_ = true;
  MainScript& main = *MainScript::instance;
  engine::Tweens::Color(main.blackTexture, engine::Color::Black(0), 0.5f);
  SoundManager::instance->PlayEffect(SoundManager::instance->popUpSound);
  engine::Tweens::Scale(main.StartingPage, 0.0f, 0.5f).OnComplete([] {
    MainScript& m = *MainScript::instance;
    GamePlay::instance->SetGameStates(GameState::Playing);
    m.menuButton->SetActive(true);
    CharacterManager& flow = *CharacterManager::instance;
    flow.StartCoroutine(flow.SendRangeOfCharacters());
    using S = SelectionScene;
    if (S::isBBQOn && !S::isSteakOn && !S::isSausageOn) {
      MainScript::isTutorial = true;
      m.BBQTutorial->SetActive(true);
    }
    if (S::isAppleJuiceOn && !S::isOrangeJuiceOn && !S::isStrawberryJuiceOn) {
      MainScript::isTutorial = true;
      m.JuiceTutorial->SetActive(true);
    }
    if (S::isPapperFriesOn && !S::isSaltyFriesOn && !S::isSpicyFriesOn) {
      MainScript::isTutorial = true;
      m.FriesTutorial->SetActive(true);
    }
  });
}

void UI_Functions::GoToSelectionScene() {
  // A pop-up that holds time at 0 keeps the player here.
  if (engine::Time::timeScale() != 1.0f) return;
  StartCoroutine(FadeAndLoadSelection());
}

engine::Routine UI_Functions::FadeAndLoadSelection() {
  float wait = 0;
  if (ScreenFader* fader = ScreenFader::instance.get()) {
    fader->FadingDirection = 1;
    wait = fader->FadingSpeed;
  }
  co_await engine::WaitRealtime(wait);
  LoadingScene::LoadScene(1);
}

void UI_Functions::TryAgainYes() { LoadingScene::LoadScene(2); }
void UI_Functions::TryAgainNo() { LoadingScene::LoadScene(1); }

}  // namespace coalside
