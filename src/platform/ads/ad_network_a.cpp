/*
 * Forwards the first network's calls to one provider shared by the whole process. The provider is
 * chosen on first use, so calls work without an earlier SetProvider.
 */
#include "platform/ads/ad_network_a.hpp"

#include "platform/ads/test_ad_network.hpp"
#include "platform/sys/process_state.hpp"

namespace engine::ads {
namespace {
std::shared_ptr<AdNetworkA::Provider>& Current() {
  static std::shared_ptr<AdNetworkA::Provider> provider;
  // A static initialiser runs once, so repeated calls register a single reset. That reset empties
  // the pointer, and the next provider() call fetches the test network's provider again.
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("AdNetworkA provider", [] { provider.reset(); });
  return provider;
}
}  // namespace

AdNetworkA::Provider& AdNetworkA::provider() {
  if (!Current()) Current() = TestAdNetwork::ProviderA();
  // The reference lasts only as long as the provider does, so fetch it anew rather than keep it
  // across SetProvider.
  return *Current();
}

void AdNetworkA::SetProvider(std::shared_ptr<Provider> p) {
  // Only the pointer changes: an earlier Initialize or SetPauseOnBackground is not repeated on the
  // new provider.
  Current() = std::move(p);
}

void AdNetworkA::Initialize(const std::string& appId) {
  provider().Initialize(appId);
}

void AdNetworkA::SetPauseOnBackground(bool pause) {
  provider().SetPauseOnBackground(pause);
}

std::shared_ptr<BannerView> AdNetworkA::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
  return provider().CreateBannerView(adUnitId, size, position);
}

std::shared_ptr<InterstitialAd> AdNetworkA::CreateInterstitialAd(const std::string& adUnitId) {
  return provider().CreateInterstitialAd(adUnitId);
}

std::shared_ptr<RewardedAd> AdNetworkA::CreateRewardedAd(const std::string& adUnitId) {
  return provider().CreateRewardedAd(adUnitId);
}

}  // namespace engine::ads
