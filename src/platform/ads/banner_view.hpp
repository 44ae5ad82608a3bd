#pragma once
#include <string>
#include <utility>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/ad_request.hpp"

namespace engine::ads {

// FullWidth spans the screen's width (960 x 90 reference pixels); Standard is 640 x 90.
enum class AdSize { Standard, FullWidth };
enum class AdPosition { Top, Bottom };

// A strip advert of the first network. It shows itself once loaded unless hidden; Show and
// Hide only change whether it is on screen. After Destroy it does nothing and raises nothing.
class BannerView {
 public:
  virtual ~BannerView() = default;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeftApplication;

 protected:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
};

}  // namespace engine::ads
