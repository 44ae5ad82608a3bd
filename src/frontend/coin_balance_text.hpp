#pragma once
#include <string>

#include "platform/core/behaviour.hpp"

namespace coalside {

// Keeps the Text on its object at the saved balance, after `prefix`, every frame.
class CoinBalanceText : public engine::Behaviour {
  ENGINE_COMPONENT(CoinBalanceText)
 public:
  std::string prefix;

  void Update() override;
};

}  // namespace coalside
