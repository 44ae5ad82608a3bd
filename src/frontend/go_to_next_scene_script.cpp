/*
 * Lets a button leave the scene by way of the loading scene, after a particle burst and a fade.
 */
#include "frontend/go_to_next_scene_script.hpp"

#include "frontend/loading_scene.hpp"
#include "frontend/screen_fader.hpp"
#include "platform/data/reflect.hpp"
#include "platform/ui/button.hpp"

namespace coalside {

ENGINE_REGISTER(GoToNextSceneScript) {
  using G = GoToNextSceneScript;
  f.Field("sceneNumber", &G::sceneNumber, engine::limits::kLoadingDestination)
      .Field("showPelorinInterstitial", &G::showPelorinInterstitial)
      .Field("showOrvaneInterstitial", &G::showOrvaneInterstitial)
      .Field("hit", &G::hit)
      .Method("GoToNextScene", &G::GoToNextScene);
}

void GoToNextSceneScript::Start() {
  // Without a Button on this object nothing is hooked up, though GoToNextScene can still be called
  // directly.
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(this, [this] { GoToNextScene(); });
}

void GoToNextSceneScript::GoToNextScene() {
  if (engine::ParticleSystem* burst = hit.get()) burst->Play();
  StartCoroutine(FadeThenLoad(sceneNumber));
}

engine::Routine GoToNextSceneScript::FadeThenLoad(int32_t sceneNumber) {
  float wait = 0;
  // Without a fader the wait stays 0. With the fader's default speed of 0.8 the load follows 0.8
  // real seconds later.
  if (ScreenFader* fader = ScreenFader::instance.get()) {
    fader->sceneLoaded(1);
    wait = fader->FadingSpeed;
  }
  co_await engine::WaitRealtime(wait);
  LoadingScene::LoadScene(sceneNumber);
}

}  // namespace coalside
