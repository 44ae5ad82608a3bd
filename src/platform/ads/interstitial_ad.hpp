#pragma once
#include <string>
#include <utility>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/ad_request.hpp"

namespace engine::ads {

// A full-screen advert of the first network, shown once per load. Show does nothing unless
// IsLoaded. Destroy while it is on screen leaves it there until the player closes it, but no
// event is raised any more.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  const std::string& adUnitId() const { return adUnitId_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeftApplication;

 protected:
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

 private:
  std::string adUnitId_;
};

}  // namespace engine::ads
