#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::ads {

// How a video of the second network ended.
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

// The second advert network: videos by placement name, after initialising with a game
// identifier. The result callback comes on the main thread in a later frame, never from
// within Show; a placement that is not ready gives Failed. The built-in test network serves
// it unless a real network is plugged in with SetProvider.
//
//   AdNetworkB::Initialize(gameId);
//   if (AdNetworkB::IsReady("rewardedVideo"))
//     AdNetworkB::Show("rewardedVideo", [](ShowResult r) { ... });
class AdNetworkB {
 public:
  using ShowCallback = std::function<void(ShowResult)>;

  class Provider {
   public:
    virtual ~Provider() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId, ShowCallback callback) = 0;
  };

  static void Initialize(const std::string& gameId, bool testMode = false);
  static bool IsInitialized();
  // Asking about a placement also starts fetching it when needed.
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId, ShowCallback callback);

  // Null goes back to the built-in test network.
  static void SetProvider(std::shared_ptr<Provider> provider);
  static Provider& provider();
};

}  // namespace engine::ads
