#pragma once
#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"

namespace coalside {

// Asks the player to rate the game. On a counting scene it is offered every
// `afterHowMuchIteration` starts of such scenes in one run (the 5th, 9th, 13th... with the
// default), while "IsWeRated" is 0 and the network is reachable; a start without network is
// still counted. While it is up the game's time stands still.
class RateUsScript : public engine::Behaviour {
  ENGINE_COMPONENT(RateUsScript)
 public:
  static inline engine::Ref<RateUsScript> instance;
  ENGINE_RESET_STATIC(instance);

  engine::Ref<engine::Image> blackTexture;
  engine::Ref<engine::GameObject> rateUsPopUp;
  bool isCounterBased = false;
  int32_t afterHowMuchIteration = 4;

  void Awake() override;
  void Start() override;
  // Lets Back close the pop-up on a screen with no Back action of its own.
  void Update() override;
  void ShowRateUsPopUp();
  void rateUsButton();
  void WillRateUsLaterButton();

  static int32_t counter() { return iterationCounter; }
  // A new launch (tests).
  static void ResetCounter() { iterationCounter = 0; }

 private:
  void HideRateUs();
  engine::Tween& TweenDim(float alpha);

  static inline int32_t iterationCounter = 0;
  ENGINE_RESET_STATIC(iterationCounter);
};

}  // namespace coalside
