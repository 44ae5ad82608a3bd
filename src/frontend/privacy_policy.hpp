#pragma once
#include <vector>

#include "platform/core/behaviour.hpp"

namespace coalside {

// The privacy text, a panel on the object that carries this behaviour. Opening it hides the
// listed buttons; closing it (its button or Back) shows them again. While it is open the exit
// pop-up stays shut.
class PrivacyPolicy : public engine::Behaviour {
  ENGINE_COMPONENT(PrivacyPolicy)
 public:
  std::vector<engine::Ref<engine::GameObject>> arrayOfButtonsToHide;

  void OnEnablePolicy();
  void OnDisablePolicy();
};

}  // namespace coalside
