#pragma once
#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/render/camera.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

// The level selection screen's controller. Its static fields are the level settings record:
// written whole by a level button, read by the gameplay scene, never saved.
class SelectionScene : public engine::Behaviour {
  ENGINE_COMPONENT(SelectionScene)
 public:
  static inline int32_t numberOfCharacterApears = 0;
  static inline int32_t selectedLevelNumber = 0;
  static inline int32_t selectedTimeForThisLevel = 0;
  static inline int32_t TargetCoinsForThisLevel = 0;
  static inline bool isBBQOn = false;
  static inline bool isSteakOn = false;
  static inline bool isSausageOn = false;
  static inline bool isAppleJuiceOn = false;
  static inline bool isOrangeJuiceOn = false;
  static inline bool isStrawberryJuiceOn = false;
  static inline bool isPapperFriesOn = false;
  static inline bool isSaltyFriesOn = false;
  static inline bool isSpicyFriesOn = false;
  ENGINE_RESET_STATIC(numberOfCharacterApears);
  ENGINE_RESET_STATIC(selectedLevelNumber);
  ENGINE_RESET_STATIC(selectedTimeForThisLevel);
  ENGINE_RESET_STATIC(TargetCoinsForThisLevel);
  ENGINE_RESET_STATIC(isBBQOn);
  ENGINE_RESET_STATIC(isSteakOn);
  ENGINE_RESET_STATIC(isSausageOn);
  ENGINE_RESET_STATIC(isAppleJuiceOn);
  ENGINE_RESET_STATIC(isOrangeJuiceOn);
  ENGINE_RESET_STATIC(isStrawberryJuiceOn);
  ENGINE_RESET_STATIC(isPapperFriesOn);
  ENGINE_RESET_STATIC(isSaltyFriesOn);
  ENGINE_RESET_STATIC(isSpicyFriesOn);

  // Back to the values of a fresh process, for the next row of a test's table.
  static void ResetRecord();

  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> backButton;
  engine::Ref<engine::Text> coinsText;

  void Start() override;
  void Update() override;
  void NextButton();
  void BackButton();

 private:
  void MoveCameraTo(float y);
  engine::Ref<engine::Camera> myCamera;
};

}  // namespace coalside
