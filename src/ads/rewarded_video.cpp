/*
 * Keeps one rewarded advert in static state. The first object to start schedules the load;
 * CreateAndLoadRewardedAd then builds the advert, attaches the handlers and sends the request.
 * Showing is a separate call that any of these objects can make once loading has finished. An
 * earned reward ends in a log label chosen by scene.
 */
#include "ads/rewarded_video.hpp"

#include "ads/mob_ads_network.hpp"
#include "platform/ads/ad_network_a.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"

namespace coalside {

using engine::Log;
namespace ads = engine::ads;

ENGINE_REGISTER(RewardedVideo) {
  f.Field("activeScene", &RewardedVideo::activeScene)
      .Method("ShowRewardedAd", &RewardedVideo::ShowRewardedAd)
      .Method("CreateAndLoadRewardedAd", &RewardedVideo::CreateAndLoadRewardedAd);
}

void RewardedVideo::Start() {
  if (FirstTimeFlag) return;
  FirstTimeFlag = true;
  // The unit is fixed here: a later change to PelorinRewardedVideoID does not reach the load,
  // which reads this copy.
  RewardedInterstitialFinal = PelorinRewardedVideoID;
  // This class does not initialise the ad network; MobAdsNetwork::Start does, and the delay leaves
  // time for that when both objects start together.
  Invoke([this] { CreateAndLoadRewardedAd(); }, 1.0f);
}

void RewardedVideo::CreateAndLoadRewardedAd() {
  adUnitId = RewardedInterstitialFinal;
  // Each call replaces the shared advert with a new one, which must load before it can be shown.
  rewardedAd = ads::AdNetworkA::CreateRewardedAd(adUnitId);
  // The advert outlives this object's scene: the success handler goes to the object while it
  // exists and otherwise logs with the scene it was set up in.
  engine::Ref<RewardedVideo> self(this);
  // Copied by value because the lambda cannot read the member once this object is gone.
  ActiveScene scene = activeScene;
  rewardedAd->OnAdLoaded += &HandleRewardedAdLoaded;
  rewardedAd->OnAdFailedToLoad += &HandleRewardedAdFailedToLoad;
  rewardedAd->OnAdOpening += &HandleRewardedAdOpening;
  rewardedAd->OnAdFailedToShow += &HandleRewardedAdFailedToShow;
  rewardedAd->OnUserEarnedReward += [self, scene](const ads::Reward& reward) {
    if (RewardedVideo* live = self.get())
      live->OnSuccess(reward);
    else if (const char* label = SuccessLabel(scene))
      Log::Info(label);
  };
  rewardedAd->OnAdClosed += &HandleRewardedAdClosed;
  rewardedAd->LoadAd(MobAdsNetwork::MakeRequest());
}

void RewardedVideo::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->IsLoaded())
    rewardedAd->Show();
  else
    Log::Info("Rewarded ad is not ready yet");
}

void RewardedVideo::HandleRewardedAdLoaded() {
  Log::Info("RewardedAdLoaded event received");
}

void RewardedVideo::HandleRewardedAdFailedToLoad(const ads::AdErrorEventArgs& args) {
  Log::Info("RewardedAdFailedToLoad event received with message: " + args.message);
}

void RewardedVideo::HandleRewardedAdOpening() {
  Log::Info("RewardedAdOpening event received");
}

void RewardedVideo::HandleRewardedAdFailedToShow(const ads::AdErrorEventArgs& args) {
  Log::Info("RewardedAdFailedToShow event received with message: " + args.message);
}

// Closing does not load another advert; that takes a new call to CreateAndLoadRewardedAd.
void RewardedVideo::HandleRewardedAdClosed() {
  Log::Info("RewardedAdClosed event received");
}

// Reads the scene as it is now, while the fallback in the reward handler uses the copy taken at
// load time.
void RewardedVideo::OnSuccess(const ads::Reward& /*reward*/) {
  if (const char* label = SuccessLabel(activeScene)) Log::Info(label);
}

const char* RewardedVideo::SuccessLabel(ActiveScene scene) {
  switch (scene) {
    case ActiveScene::MainMenu:
      return "onSuccess: MM";
    case ActiveScene::Selection:
      return "onSuccess: SS";
    case ActiveScene::Level:
      return "onSuccess: LS";
    case ActiveScene::Gameplay:
      return "onSuccess: GP";
  }
  // Reached by a number without an enumerator, such as 4; both callers then log nothing.
  return nullptr;
}

}  // namespace coalside
