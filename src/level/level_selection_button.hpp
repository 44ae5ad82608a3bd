#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/ui/button.hpp"

namespace coalside {

// One level of the selection screen: its complete settings, the key that unlocks it, and
// the press that starts it.
class LevelSelectionButton : public engine::Behaviour {
  ENGINE_COMPONENT(LevelSelectionButton)
 public:
  std::string unlockButtonAt;
  std::string levelNumber;
  engine::Ref<engine::GameObject> unlockedComponent;
  int32_t characterInScene = 0;
  int32_t playingTimeInScene = 0;
  int32_t TargetCoinsForThisLevel = 0;
  bool isBBQOn = false, isSteakOn = false, isSausageOn = false;
  bool isAppleJuiceOn = false, isOrangeJuiceOn = false, isStrawberryJuiceOn = false;
  bool isPapperFriesOn = false, isSaltyFriesOn = false, isSpicyFriesOn = false;
  int32_t LevelToLoad = 2;

  void Start() override;
  // The unlocked look, the press and the idle animation (also when every level is bought open).
  void ShowUnlocked();
  void GoToGamePlayScene();
  // The record part of the press: copies this level's settings into the level settings.
  void WriteLevelSettings();

 private:
  engine::Routine FadeAndLoad();
};

}  // namespace coalside
