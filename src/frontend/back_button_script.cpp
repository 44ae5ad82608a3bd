/*
 * Turns a Back press into a direct load of the named scene, unless the pop-up stack claims that
 * press.
 */
#include "frontend/back_button_script.hpp"

#include "platform/data/reflect.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "services/pop_up_stack.hpp"

namespace coalside {

ENGINE_REGISTER(BackButtonScript) {
  f.Field("goToSceneName", &BackButtonScript::goToSceneName)
      .Method("GoBack", &BackButtonScript::GoBack);
}

void BackButtonScript::Update() {
  // An open pop-up takes the press first.
  const bool free = PopUpStack::BackReachesScreen();
  if (!engine::Input::BackDown() || !free) return;
  // Marked as used before leaving, so the same press is not acted on again.
  PopUpStack::SpendBack();
  GoBack();
}

void BackButtonScript::GoBack() {
  engine::SceneManager::LoadScene(goToSceneName);
}

}  // namespace coalside
