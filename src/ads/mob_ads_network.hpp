#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/ad_request.hpp"
#include "platform/ads/banner_view.hpp"
#include "platform/ads/interstitial_ad.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

// The process-wide advert state of the first ad network, behind static operations any scene
// may call: one banner and one interstitial slot. The identifiers are scene settings; the
// first object of the process to start copies them into the ...Final statics that every
// operation uses, and initialises both ad networks.
class MobAdsNetwork : public engine::Behaviour {
  ENGINE_COMPONENT(MobAdsNetwork)
 public:
  // Built-in test units, used until a build sets its own.
  static constexpr const char* kSampleBanner = "test-publisher/banner-1";
  static constexpr const char* kSampleFirstInterstitial = "test-publisher/interstitial-1";
  static constexpr const char* kSampleSecondInterstitial = "test-publisher/interstitial-2";
  static constexpr const char* kStoreLink = "market://details?id=";

  std::string orvaneID;
  std::string AppID;
  std::string BannerID = kSampleBanner;
  std::string FirstInterstitial = kSampleFirstInterstitial;
  std::string SecondInterstitial = kSampleSecondInterstitial;
  std::string ThirdInterstitial = kSampleSecondInterstitial;
  std::string PackageName;
  bool AppIDManifest = false;

  static inline std::string AppIDFinal;
  static inline std::shared_ptr<engine::ads::BannerView> bannerView;
  static inline std::shared_ptr<engine::ads::InterstitialAd> interstitial;
  static inline bool FirstTimeFlag = false;
  static inline bool isBannerLoaded = false;
  ENGINE_RESET_STATIC(AppIDFinal);
  ENGINE_RESET_STATIC(bannerView);
  ENGINE_RESET_STATIC(interstitial);
  ENGINE_RESET_STATIC(FirstTimeFlag);
  ENGINE_RESET_STATIC(isBannerLoaded);

  // Start-up: only the first object of the process acts.
  void Start() override;

  // The banner is requested once per process; show and hide do nothing without one.
  static void loadBanner();
  static void showBanner();
  static void HideBanner();

  // One interstitial slot: each load destroys what was there and requests the unit afresh.
  static void loadFirstInterstitial();
  static void loadSecondInterstitial();
  static void loadThirdInterstitial();
  static void ShowInterstitial();

  // Opens the app's store page with the package name from the scene settings.
  static void RateUs();

  // What every load asks for.
  static engine::ads::AdRequest MakeRequest();

  // Each only writes its log line.
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const engine::ads::AdErrorEventArgs& args);
  static void HandleAdOpened();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const engine::ads::AdErrorEventArgs& args);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();

  // The identifiers in force (for dumps and tests).
  static const std::string& bannerUnit() { return BannerFinal; }
  static const std::string& packageName() { return PackageNameFinal; }

 private:
  static void loadInterstitial(const std::string& unit);

  static inline std::string FirstInterstitialFinal;
  static inline std::string SecondInterstitialFinal;
  static inline std::string ThirdInterstitialFinal;
  static inline std::string BannerFinal;
  static inline std::string PackageNameFinal;
  ENGINE_RESET_STATIC(FirstInterstitialFinal);
  ENGINE_RESET_STATIC(SecondInterstitialFinal);
  ENGINE_RESET_STATIC(ThirdInterstitialFinal);
  ENGINE_RESET_STATIC(BannerFinal);
  ENGINE_RESET_STATIC(PackageNameFinal);
};

}  // namespace coalside
