/*
 * Runs a button that plays a rewarded video from the second ad network and pays for it. Update
 * polls whether a video is ready; a click then either shows it or raises a timed no-internet
 * notice. The result goes to Settle, the one place here that writes saved progress. The game
 * object's name is the key the reward is saved under, so renaming the object changes that key.
 */
#include "ads/rewarded_video2.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/ads/ad_network_b.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

using engine::Log;
namespace ads = engine::ads;

ENGINE_REGISTER(RewardedVideo2) {
  using R = RewardedVideo2;
  f.Field("noInternetPopUp", &R::noInternetPopUp)
      .Field("successText", &R::successText)
      .State("adAvailable", &R::adAvailable)
      .Method("OnClickButton", &R::OnClickButton)
      .Method("HidePopUp", &R::HidePopUp);
}

void RewardedVideo2::Start() {
  gameObjectRenderer = GetComponent<engine::Image>();
  myButton = Require<engine::Button>(gameObject());
  if (myButton) myButton->onClick.AddListener(this, [this] { OnClickButton(); });
}

void RewardedVideo2::Update() {
  if (myButton) adAvailable = ads::AdNetworkB::IsReady(placementId);
}

// Clears both notices at once, since the timers cannot be relied on to do it while the object is
// disabled.
void RewardedVideo2::OnDisable() {
  HidePopUp();
}

void RewardedVideo2::OnClickButton() {
  Log::Info("Clicked");
  if (adAvailable) {
    engine::Ref<RewardedVideo2> self(this);
    // Copied before the video starts, because the result may arrive when the object can no longer
    // be asked for its name.
    std::string rewardKey = gameObject()->name;
    ads::AdNetworkB::Show(placementId, [self, rewardKey](ads::ShowResult result) {
      if (RewardedVideo2* live = self.get())
        live->HandleShowResult(static_cast<int32_t>(result));
      else
        Settle(static_cast<int32_t>(result), rewardKey);
    });
    return;
  }
  if (noInternetPopUp) noInternetPopUp->SetActive(true);
  Invoke([this] { HidePopUp(); }, kNoInternetSeconds);
}

// Static, so a finished video is paid for even if the button is gone. True means the reward was
// paid; a number outside the three results pays nothing.
bool RewardedVideo2::Settle(int32_t result, const std::string& rewardKey) {
  switch (result) {
    case static_cast<int32_t>(ads::ShowResult::Failed):
      Log::Error(
          "---------------------------------Video failed to "
          "show-------------------------------------");
      return false;
    case static_cast<int32_t>(ads::ShowResult::Skipped):
      Log::Warning(
          "------------------------Video was skipped - Do NOT reward the "
          "player-------------------------------");
      return false;
    case static_cast<int32_t>(ads::ShowResult::Finished):
      Log::Info(
          "-----------------------------Video completed - Offer a reward to the "
          "player-----------------------");
      // Each finished video runs both lines: the key is set to 1 again, while the coins are added
      // again.
      SavedProgress::Set(rewardKey, 1);
      SavedProgress::Add(keys::kCoins, kRewardCoins);
      return true;
    default:
      return false;
  }
}

// Settle must stay first in the condition, so that payment happens before the active check can end
// the method.
void RewardedVideo2::HandleShowResult(int32_t result) {
  // A hidden button could not time the notice away; the coins are paid all the same.
  if (!Settle(result, gameObject()->name) || !isActiveAndEnabled()) return;
  if (successText) successText->SetActive(true);
  Invoke([this] { HidePopUp(); }, kSuccessSeconds);
}

void RewardedVideo2::HidePopUp() {
  if (noInternetPopUp) noInternetPopUp->SetActive(false);
  if (successText) successText->SetActive(false);
}

}  // namespace coalside
