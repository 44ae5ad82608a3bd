#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

namespace coalside {

// A button that offers coins for a video of the second ad network. A press shows the video
// when one is ready, otherwise the no-internet notice for a second. A video watched to the
// end adds 150 coins to "Coins", sets the key named after this object to 1 and shows the
// success notice for 3 s. The reward is paid also when the button's scene has gone meanwhile.
class RewardedVideo2 : public engine::Behaviour {
  ENGINE_COMPONENT(RewardedVideo2)
 public:
  static constexpr int32_t kRewardCoins = 150;
  static constexpr float kNoInternetSeconds = 1.0f;
  static constexpr float kSuccessSeconds = 3.0f;

  engine::Ref<engine::GameObject> noInternetPopUp;
  engine::Ref<engine::GameObject> successText;
  bool adAvailable = false;

  void Start() override;
  void Update() override;
  // A notice left up when the button goes (its shop closes) would lose its hide.
  void OnDisable() override;

  void OnClickButton();
  // Show results: failed 0, skipped 1, finished 2; any other value does nothing.
  void HandleShowResult(int32_t result);
  void HidePopUp();

  const std::string& placement() const { return placementId; }

 private:
  // Logs the result and, for a finished video, writes the reward under `rewardKey`.
  static bool Settle(int32_t result, const std::string& rewardKey);

  engine::Ref<engine::Image> gameObjectRenderer;
  engine::Ref<engine::Button> myButton;
  std::string placementId = "rewardedVideo";
};

}  // namespace coalside
