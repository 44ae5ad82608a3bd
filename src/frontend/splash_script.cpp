#include "frontend/splash_script.hpp"

#include "platform/data/reflect.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/fx/animator.hpp"

namespace coalside {

ENGINE_REGISTER(SplashScript) {
  f.Field("companyLogo", &SplashScript::companyLogo);
}

void SplashScript::Start() {
  // A missing logo must not keep the player on the splash screen.
  if (engine::GameObject* logo = companyLogo.get())
    if (auto* animator = logo->GetComponent<engine::Animator>()) animator->SetEnabled(true);
  StartCoroutine(LoadMainMenu());
}

engine::Routine SplashScript::LoadMainMenu() {
  co_await engine::Wait(kSplashSeconds);
  engine::SceneManager::LoadSceneAsync(kMainMenuIndex);
}

}  // namespace coalside
