/*
 * Handles the gameplay pages' buttons, from starting the level to leaving it. PlayTheGame shrinks
 * the starting page, and StartPlaying takes over when that tween completes: it sets the state to
 * Playing, starts the customers and opens the tutorials that the SelectionScene settings call for.
 * GoToSelectionScene waits for a fade in a coroutine before it loads scene 1, while the two
 * TryAgain handlers load their scene at once.
 */
#include "level/ui_functions.hpp"

#include "customers/character_manager.hpp"
#include "frontend/loading_scene.hpp"
#include "frontend/screen_fader.hpp"
#include "level/game_play.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/data/reflect.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/sound_manager.hpp"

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
  MainScript* main = RequireInstance(MainScript::instance);
  if (!main || !main->RequireRef(main->StartingPage, "a StartingPage")) return;
  // Set only after the checks above, so a press that finds no MainScript or StartingPage does not
  // use up the one start.
  playPressed_ = true;
  // The level starts without this texture too; only the fade is lost.
  if (main->RequireRef(main->blackTexture, "a blackTexture"))
    engine::Tweens::Color(main->blackTexture, engine::Color::Black(0), 0.5f);
  SoundManager::Effect(*this, &SoundManager::popUpSound);
  engine::Tweens::Scale(main->StartingPage, 0.0f, 0.5f).OnComplete(this, [this] {
    StartPlaying();
  });
}

void UI_Functions::StartPlaying() {
  // Looked up afresh, as half a second has passed since the press. Nothing is changed unless all
  // three are there.
  MainScript* main = RequireInstance(MainScript::instance);
  GamePlay* play = RequireInstance(GamePlay::instance);
  CharacterManager* flow = RequireInstance(CharacterManager::instance);
  if (!main || !play || !flow) return;
  play->SetGameStates(GameState::Playing);
  if (main->RequireRef(main->menuButton, "a menuButton")) main->menuButton->SetActive(true);
  flow->StartCoroutine(flow->SendRangeOfCharacters());
  // A tutorial the content lacks does not hold the level still: nothing would close it.
  auto tutorial = [main](const engine::Ref<engine::GameObject>& page, const char* what) {
    if (!main->RequireRef(page, what)) return;
    // While this is true, SceneTimeManager::Update does not count the level's time down.
    MainScript::isTutorial = true;
    page->SetActive(true);
  };
  using S = SelectionScene;
  // A tutorial needs the first item of its group on and the other two off. The groups are tested
  // separately, so a level with just BBQ and apple juice opens two pages.
  if (S::isBBQOn && !S::isSteakOn && !S::isSausageOn) tutorial(main->BBQTutorial, "a BBQTutorial");
  if (S::isAppleJuiceOn && !S::isOrangeJuiceOn && !S::isStrawberryJuiceOn)
    tutorial(main->JuiceTutorial, "a JuiceTutorial");
  if (S::isPapperFriesOn && !S::isSaltyFriesOn && !S::isSpicyFriesOn)
    tutorial(main->FriesTutorial, "a FriesTutorial");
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
  // Waits in real time, so the time scale does not stretch it. With no fader the wait is 0.
  co_await engine::WaitRealtime(wait);
  LoadingScene::LoadScene(1);
}

void UI_Functions::TryAgainYes() {
  LoadingScene::LoadScene(2);
}
void UI_Functions::TryAgainNo() {
  LoadingScene::LoadScene(1);
}

}  // namespace coalside
