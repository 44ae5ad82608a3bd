#include "ads/mob_ads_network.hpp"

namespace coalside {

void MobAdsNetwork::showBanner() {
  if (bannerView) bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
  if (bannerView) bannerView->Hide();
}

}  // namespace coalside
