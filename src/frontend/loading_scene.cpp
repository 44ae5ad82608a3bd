#include "frontend/loading_scene.hpp"

#include "platform/core/scene_manager.hpp"

namespace coalside {

const char* LoadingScene::SceneName(int32_t sceneNumber) {
  switch (sceneNumber) {
    case 0: return "1.MainScene";
    case 1: return "2.SelectionScene";
    case 2: return "3.GamePlayScene";
    default: return nullptr;
  }
}

void LoadingScene::LoadScene(int32_t sceneNumber) {
  SceneNumber = sceneNumber;
  // Straight to the target in the background until the loading screen joins the road.
  if (const char* name = SceneName(sceneNumber)) engine::SceneManager::LoadSceneAsync(name);
}

}  // namespace coalside
