#pragma once
#include "platform/core/behaviour.hpp"

namespace coalside {

// The handlers of the gameplay pages' buttons.
class UI_Functions : public engine::Behaviour {
  ENGINE_COMPONENT(UI_Functions)
 public:
  void PlayTheGame();
  void GoToSelectionScene();
  void TryAgainYes();
  void TryAgainNo();

 private:
  // When the starting page has closed: the level runs, the customers come, a first level's
  // tutorial shows.
  void StartPlaying();
  engine::Routine FadeAndLoadSelection();
  bool playPressed_ = false;
};

}  // namespace coalside
