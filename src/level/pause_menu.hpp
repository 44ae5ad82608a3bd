#pragma once
#include "platform/core/behaviour.hpp"

namespace coalside {

// The level's pause page: the status bar's menu button or the Back key opens it while the
// level runs, and it holds the game's time at 0 until resume. Its buttons resume, restart the
// level, go home to the level selection, and switch the sound. After the level has ended,
// Back goes home as the page buttons do.
class PauseMenu : public engine::Behaviour {
  ENGINE_COMPONENT(PauseMenu)
 public:
  // Full screen: dims the level and catches every press while open.
  engine::Ref<engine::GameObject> page;

  void Start() override;
  void Update() override;
  void Pause();
  void Resume();
  void Restart();
  void Home();

  bool isPaused() const { return page && page->activeSelf(); }
};

}  // namespace coalside
