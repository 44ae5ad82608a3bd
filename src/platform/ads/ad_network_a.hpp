#pragma once
#include <memory>
#include <string>

#include "platform/ads/banner_view.hpp"
#include "platform/ads/interstitial_ad.hpp"
#include "platform/ads/rewarded_ad.hpp"

namespace engine::ads {

// The first advert network: banners, interstitials and rewarded videos, each made from an ad
// unit identifier and loaded with an AdRequest. The built-in test network serves it unless a
// real network is plugged in with SetProvider.
//
//   AdNetworkA::Initialize(appId);
//   auto banner = AdNetworkA::CreateBannerView(unit, AdSize::FullWidth, AdPosition::Top);
//   banner->OnAdLoaded += [] { ... };
//   banner->LoadAd(AdRequest().AddKeyword("game"));
class AdNetworkA {
 public:
  class Provider {
   public:
    virtual ~Provider() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual void SetPauseOnBackground(bool pause) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  };

  static void Initialize(const std::string& appId);
  // Whether the app pauses while a full-screen advert covers it on platforms that support
  // it; the desktop ignores it.
  static void SetPauseOnBackground(bool pause);

  static std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                      AdPosition position);
  static std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId);
  static std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId);

  // Null goes back to the built-in test network.
  static void SetProvider(std::shared_ptr<Provider> provider);
  static Provider& provider();
};

}  // namespace engine::ads
