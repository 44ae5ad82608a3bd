/*
 * Keeps the one GameManager on the heap and registers a callback that assigns it a fresh value in
 * place, so references stay valid.
 */
#include "ads/game_manager.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

GameManager& GameManager::Instance() {
  static GameManager* instance = new GameManager;
  [[maybe_unused]] static const bool registered =
      engine::ProcessState::Register("GameManager instance", [] { *instance = GameManager(); });
  return *instance;
}

}  // namespace coalside
