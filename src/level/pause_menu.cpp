/*
 * Opens and closes the level's pause page and stops game time with it. Update turns a Back press
 * into Pause, or into Home once the game state is End. Pause shows the page, sets the time scale
 * to 0 and registers with PopUpStack; Resume undoes those three steps.
 */
#include "level/pause_menu.hpp"

#include "frontend/loading_scene.hpp"
#include "level/game_play.hpp"
#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/time/time.hpp"
#include "services/pop_up_stack.hpp"

namespace coalside {

ENGINE_REGISTER(PauseMenu) {
  using P = PauseMenu;
  f.Field("page", &P::page)
      .Method("Pause", &P::Pause)
      .Method("Resume", &P::Resume)
      .Method("Restart", &P::Restart)
      .Method("Home", &P::Home);
}

void PauseMenu::Start() {
  if (page) page->SetActive(false);
}

void PauseMenu::Update() {
  const bool free = PopUpStack::BackReachesScreen();
  // A press that does not reach the screen is left unspent here.
  if (!engine::Input::BackDown() || !free) return;
  PopUpStack::SpendBack();
  GamePlay* play = GamePlay::instance.get();
  if (play && play->GameStates() == GameState::End)
    Home();
  else
    Pause();
}

void PauseMenu::Pause() {
  // The winning and losing pages have their own way out.
  GamePlay* play = GamePlay::instance.get();
  // The isPaused test keeps a second call from registering an open page again.
  if (!page || isPaused() || (play && play->GameStates() == GameState::End)) return;
  page->SetActive(true);
  engine::Time::SetTimeScale(0);
  // Resume is handed over as the callback and reports back through Closed with the same page.
  PopUpStack::Opened(this, page.get(), [this] { Resume(); });
}

void PauseMenu::Resume() {
  if (!page) return;
  page->SetActive(false);
  engine::Time::SetTimeScale(1);
  PopUpStack::Closed(page.get());
}

// Leaving the level gives time back first: the next scenes run on it.
void PauseMenu::Restart() {
  engine::Time::SetTimeScale(1);
  LoadingScene::LoadScene(2);
}

void PauseMenu::Home() {
  engine::Time::SetTimeScale(1);
  LoadingScene::LoadScene(1);
}

}  // namespace coalside
