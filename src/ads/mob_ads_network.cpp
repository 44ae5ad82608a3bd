/*
 * Runs the adverts on process-wide static state. Start copies the scene's identifiers into static
 * strings and initialises both networks; the load calls read those copies, so they need Start to
 * have run first. Each load builds a new advert object, attaches handlers that only log, and then
 * sends the request from MakeRequest. Showing is a separate, later call.
 */
#include "ads/mob_ads_network.hpp"

#include "platform/ads/ad_network_a.hpp"
#include "platform/ads/ad_network_b.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"

namespace coalside {

using engine::Log;
namespace ads = engine::ads;

// Registers by name the eight settings that Start reads. The static copies are left out, as they
// belong to the process and not to one object.
ENGINE_REGISTER(MobAdsNetwork) {
  using M = MobAdsNetwork;
  f.Field("orvaneID", &M::orvaneID)
      .Field("AppID", &M::AppID)
      .Field("BannerID", &M::BannerID)
      .Field("FirstInterstitial", &M::FirstInterstitial)
      .Field("SecondInterstitial", &M::SecondInterstitial)
      .Field("ThirdInterstitial", &M::ThirdInterstitial)
      .Field("PackageName", &M::PackageName)
      .Field("AppIDManifest", &M::AppIDManifest);
}

void MobAdsNetwork::Start() {
  // Later objects, for example after a scene change, stop here, so their identifiers are ignored
  // and the networks are not initialised twice.
  if (FirstTimeFlag) return;
  FirstTimeFlag = true;
  AppIDFinal = AppID;
  BannerFinal = BannerID;
  FirstInterstitialFinal = FirstInterstitial;
  SecondInterstitialFinal = SecondInterstitial;
  ThirdInterstitialFinal = ThirdInterstitial;
  PackageNameFinal = PackageName;
  // Both checks only warn the developer; the adverts start anyway.
  if (PackageName.empty())
    Log::Error("Enter a valid package name in inspector view!");
  else
    Log::Info("Package Name IS :" + PackageNameFinal);
  // The flag is a setting that someone ticks by hand; the manifest itself is not read here.
  if (!AppIDManifest)
    Log::Error("Enter publisher id in Assets/Plugins/Android/VantrelPlugin/AndroidManifest");
  ads::AdNetworkA::Initialize(AppIDFinal);
  ads::AdNetworkA::SetPauseOnBackground(true);
  // This identifier goes straight from the scene field, with no static copy, because no later
  // operation of this class needs it.
  ads::AdNetworkB::Initialize(orvaneID);
}

// RewardedVideo uses this request too, so a change here affects the banner, the interstitials and
// the rewarded advert alike.
ads::AdRequest MobAdsNetwork::MakeRequest() {
  ads::MediationExtras extras;
  extras.allPlacements = {"ANDROID_PLACEMENT_1", "ANDROID_PLACEMENT_2"};
  return ads::AdRequest().AddKeyword("game").AddMediationExtras(std::move(extras));
}

void MobAdsNetwork::loadBanner() {
  if (isBannerLoaded) return;
  if (bannerView) bannerView->Destroy();
  bannerView =
      ads::AdNetworkA::CreateBannerView(BannerFinal, ads::AdSize::FullWidth, ads::AdPosition::Top);
  // The handlers go on before LoadAd so that no outcome can arrive unheard. They are static
  // functions and hold no pointer to a scene object, so the banner can go on raising events after
  // the scene that loaded it is gone.
  bannerView->OnAdLoaded += &HandleAdLoaded;
  bannerView->OnAdFailedToLoad += &HandleAdFailedToLoad;
  bannerView->OnAdOpening += &HandleAdOpened;
  bannerView->OnAdClosed += &HandleAdClosed;
  bannerView->OnAdLeftApplication += &HandleAdLeftApplication;
  bannerView->LoadAd(MakeRequest());
  // Requested once per process, whatever the outcome.
  isBannerLoaded = true;
}

void MobAdsNetwork::showBanner() {
  if (bannerView) bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void MobAdsNetwork::loadInterstitial(const std::string& unit) {
  // Whatever held the slot goes, loaded, on screen or not.
  if (interstitial) interstitial->Destroy();
  // The three public loads share this one slot: loading the first unit and then the second leaves
  // only the second to be shown.
  interstitial = ads::AdNetworkA::CreateInterstitialAd(unit);
  interstitial->OnAdLoaded += &HandleInterstitialLoaded;
  interstitial->OnAdFailedToLoad += &HandleInterstitialFailedToLoad;
  interstitial->OnAdOpening += &HandleInterstitialOpened;
  interstitial->OnAdClosed += &HandleInterstitialClosed;
  interstitial->OnAdLeftApplication += &HandleInterstitialLeftApplication;
  interstitial->LoadAd(MakeRequest());
}

void MobAdsNetwork::loadFirstInterstitial() {
  loadInterstitial(FirstInterstitialFinal);
}
void MobAdsNetwork::loadSecondInterstitial() {
  loadInterstitial(SecondInterstitialFinal);
}
void MobAdsNetwork::loadThirdInterstitial() {
  loadInterstitial(ThirdInterstitialFinal);
}

void MobAdsNetwork::ShowInterstitial() {
  // The slot is null before the first load and not yet loaded while a request is pending; both
  // cases end in the log line, and no new request is made.
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
  else
    Log::Info("Interstitial is not ready yet");
}

void MobAdsNetwork::RateUs() {
  engine::Application::OpenURL(kStoreLink + PackageNameFinal);
}

void MobAdsNetwork::HandleAdLoaded() {
  Log::Info("HandleAdLoaded event received");
}

// The logged text says HandleFailedToReceiveAd, not this method's name, which matters when
// searching a log.
void MobAdsNetwork::HandleAdFailedToLoad(const ads::AdErrorEventArgs& args) {
  Log::Info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void MobAdsNetwork::HandleAdOpened() {
  Log::Info("HandleAdOpened event received");
}
void MobAdsNetwork::HandleAdClosed() {
  Log::Info("HandleAdClosed event received");
}

void MobAdsNetwork::HandleAdLeftApplication() {
  Log::Info("HandleAdLeftApplication event received");
}

void MobAdsNetwork::HandleInterstitialLoaded() {
  Log::Info("HandleInterstitialLoaded event received");
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const ads::AdErrorEventArgs& args) {
  Log::Info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void MobAdsNetwork::HandleInterstitialOpened() {
  Log::Info("HandleInterstitialOpened event received");
}

// Closing does not request a replacement. The slot keeps the same advert object until one of the
// load methods is called again.
void MobAdsNetwork::HandleInterstitialClosed() {
  Log::Info("HandleInterstitialClosed event received");
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
  Log::Info("HandleInterstitialLeftApplication event received");
}

}  // namespace coalside
