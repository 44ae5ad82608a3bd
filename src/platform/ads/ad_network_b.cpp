/*
 * Forwards the second network's calls to a provider of its own, held apart from the first
 * network's and likewise chosen on first use.
 */
#include "platform/ads/ad_network_b.hpp"

#include "platform/ads/test_ad_network.hpp"
#include "platform/sys/process_state.hpp"

namespace engine::ads {
namespace {
std::shared_ptr<AdNetworkB::Provider>& Current() {
  static std::shared_ptr<AdNetworkB::Provider> provider;
  // Registered on the first call to Current, under a name that differs from the first network's.
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("AdNetworkB provider", [] { provider.reset(); });
  return provider;
}
}  // namespace

AdNetworkB::Provider& AdNetworkB::provider() {
  if (!Current()) Current() = TestAdNetwork::ProviderB();
  return *Current();
}

void AdNetworkB::SetProvider(std::shared_ptr<Provider> p) {
  // The new provider is not initialised here; Initialize has to be called again for it.
  Current() = std::move(p);
}

void AdNetworkB::Initialize(const std::string& gameId, bool testMode) {
  provider().Initialize(gameId, testMode);
}

bool AdNetworkB::IsInitialized() {
  return provider().IsInitialized();
}

bool AdNetworkB::IsReady(const std::string& placementId) {
  return provider().IsReady(placementId);
}

void AdNetworkB::Show(const std::string& placementId, ShowCallback callback) {
  // The callback was taken by value, so it can be moved on without a second copy.
  provider().Show(placementId, std::move(callback));
}

}  // namespace engine::ads
