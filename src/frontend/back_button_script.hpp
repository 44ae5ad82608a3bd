#pragma once
#include <string>

#include "platform/core/behaviour.hpp"

namespace coalside {

// The Back key, or the screen's home button, goes straight to the named scene: no fade, no
// loading scene, no advert. With a pop-up open, Back closes it instead.
class BackButtonScript : public engine::Behaviour {
  ENGINE_COMPONENT(BackButtonScript)
 public:
  std::string goToSceneName;

  void Update() override;
  void GoBack();
};

}  // namespace coalside
