#pragma once
#include "platform/core/behaviour.hpp"

namespace coalside {

// The first scene: the logo animates, then the main menu (index 1 of the scene list) loads in
// the background after 2.5 s of game time.
class SplashScript : public engine::Behaviour {
  ENGINE_COMPONENT(SplashScript)
 public:
  static constexpr float kSplashSeconds = 2.5f;
  static constexpr int kMainMenuIndex = 1;

  engine::Ref<engine::GameObject> companyLogo;

  void Start() override;

 private:
  engine::Routine LoadMainMenu();
};

}  // namespace coalside
