#pragma once
#include <memory>

#include "platform/ads/banner_view.hpp"

namespace coalside {

// The process-wide advert state of the first ad network, behind static operations any scene
// may call.
class MobAdsNetwork {
 public:
  static inline std::shared_ptr<engine::ads::BannerView> bannerView;
  static inline bool FirstTimeFlag = false;
  static inline bool isBannerLoaded = false;

  // With no banner they do nothing.
  static void showBanner();
  static void HideBanner();
};

}  // namespace coalside
