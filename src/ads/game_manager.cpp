#include "ads/game_manager.hpp"

namespace coalside {

GameManager& GameManager::Instance() {
  static GameManager* instance = new GameManager;
  return *instance;
}

}  // namespace coalside
