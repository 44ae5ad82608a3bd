#pragma once
#include <string>
#include <vector>

#include "ads/mob_ads_network.hpp"
#include "ads/rewarded_video.hpp"
#include "frontend/loading_scene.hpp"
#include "frontend/main_scene.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/ads/ad_network_a.hpp"
#include "platform/ads/ad_network_b.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/sys/application.hpp"

namespace coalside::testing_ads {

// The advert and scene-flow state lives for the process; each test starts it afresh, as a new
// launch of the game would, with test adverts that load on the next frame.
inline void FreshLaunch(double loadDelay = 0) {
  namespace ads = engine::ads;
  ads::AdNetworkA::SetProvider(nullptr);
  ads::AdNetworkB::SetProvider(nullptr);
  ads::TestAdNetwork::Reset();
  auto settings = ads::TestAdNetwork::settings();
  settings.loadDelay = loadDelay;
  ads::TestAdNetwork::Configure(settings);
  MobAdsNetwork::FirstTimeFlag = false;
  MobAdsNetwork::isBannerLoaded = false;
  MobAdsNetwork::bannerView = nullptr;
  MobAdsNetwork::interstitial = nullptr;
  MobAdsNetwork::AppIDFinal.clear();
  RewardedVideo::FirstTimeFlag = false;
  RewardedVideo::rewardedAd = nullptr;
  RewardedVideo::PelorinRewardedVideoID = "test-publisher/rewarded-1";
  LoadingScene::showVideoAd = false;
  LoadingScene::AdNumber = 0;
  MainScene::BgMusic = nullptr;
  SelectionScene::ResetRecord();
  engine::AudioListener::SetVolume(1);
  engine::Application::SetOpener(nullptr);
}

// Links handed to the desktop opener.
inline std::vector<std::string>& OpenedLinks() {
  static std::vector<std::string> links;
  return links;
}
inline bool RecordLink(const std::string& url) {
  OpenedLinks().push_back(url);
  return true;
}

// A scene with one advert controller, written the way the menu carries it.
inline std::string AdsScene(const std::string& fields, const std::string& extra = "") {
  return R"({ "objects": [ { "name": "MobAdsNetwork", "components": [ { "type": "MobAdsNetwork")" +
         (fields.empty() ? "" : ", " + fields) + " } ] }" + (extra.empty() ? "" : ", " + extra) +
         " ] }";
}

// Distinct units, so that every request names which setting it came from.
inline const char* kUnits =
    R"("AppID": "pub~app", "orvaneID": "game-7", "BannerID": "pub/banner",
       "FirstInterstitial": "pub/first", "SecondInterstitial": "pub/second",
       "ThirdInterstitial": "pub/third", "PackageName": "com.example.stall", "AppIDManifest": true)";

}  // namespace coalside::testing_ads
