#include "frontend/back_button_script.hpp"

#include "platform/data/reflect.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"

namespace coalside {

ENGINE_REGISTER(BackButtonScript) {
  f.Field("goToSceneName", &BackButtonScript::goToSceneName);
}

void BackButtonScript::Update() {
  if (engine::Input::BackDown()) engine::SceneManager::LoadScene(goToSceneName);
}

}  // namespace coalside
