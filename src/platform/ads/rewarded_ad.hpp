#pragma once
#include <string>
#include <utility>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/ad_request.hpp"

namespace engine::ads {

// A full-screen video of the first network, shown once per load. Watched to the end and
// closed, it raises OnUserEarnedReward then OnAdClosed; skipped, only OnAdClosed. Show when
// it is not loaded (or while another advert is on screen) raises OnAdFailedToShow.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  const std::string& adUnitId() const { return adUnitId_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToShow;
  AdEvent<const Reward&> OnUserEarnedReward;
  AdEvent<> OnAdClosed;

 protected:
  explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

 private:
  std::string adUnitId_;
};

}  // namespace engine::ads
