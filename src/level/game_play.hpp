#pragma once
#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

enum class GameState : int32_t { Start = 0, Playing = 1, Pause = 2, Win = 3, Lose = 4, End = 5 };

// The running level's state, and the starting, winning and losing pages it leads to.
class GamePlay : public engine::Behaviour {
  ENGINE_COMPONENT(GamePlay)
 public:
  static inline engine::Ref<GamePlay> instance;
  ENGINE_RESET_STATIC(instance);

  GameState GameStates() const { return gameStates; }
  // Stores the state first, then reacts: End runs the ending now, Start starts the
  // starting routine.
  void SetGameStates(GameState value);
  // Also called directly by the customer flow. Only the first call of a level ends it.
  void EndingState();

  // The level's time limit in seconds, with the bought time boost and the assist mode.
  static int32_t LevelTimeLimit();

  void Awake() override;
  void Update() override;

  GameState gameStates = GameState::Start;
  // Assist was on at some moment of this level.
  bool assistPlayed = false;

 private:
  engine::Routine StartingState();
  engine::Routine LosingState();
  engine::Routine WinningState();
  bool ended_ = false;
};

}  // namespace coalside
