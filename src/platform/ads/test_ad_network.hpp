#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_network_a.hpp"
#include "platform/ads/ad_network_b.hpp"

namespace engine::ads {

// The built-in network behind both advert interfaces. It serves clearly labelled test adverts
// drawn inside the game window by TestAdOverlay. A load finishes `loadDelay` seconds of real
// time after it was asked for; events and results are delivered at the start of a later frame,
// so none ever arrives from within the call that caused it. Process-wide, main thread only.
class TestAdNetwork {
 public:
  struct Settings {
    bool fill = true;            // false: every load fails with "No fill"
    std::string failure;         // not empty: every load fails with this reason
    double loadDelay = 0.5;      // real seconds
    double rewardedSeconds = 5;  // countdown before a rewarded video may be closed
    Reward reward{"coins", 10};  // what the first network's rewarded advert grants
  };
  static const Settings& settings();
  // Applies at the next completion; second-network placements that failed are fetched again.
  static void Configure(const Settings& settings);
  // Forgets every advert (old handles go quiet), placement, pending event and initialisation,
  // and restores the default settings.
  static void Reset();

  // What the game passed in, for tests and dumps.
  struct Record {
    bool initializedA = false;
    std::string appId;
    bool pauseOnBackground = false;
    bool initializedB = false;
    std::string gameId;
    bool testMode = false;
    int bannersCreated = 0, interstitialsCreated = 0, rewardedCreated = 0;
    int loadRequests = 0;  // LoadAd calls of the first network
    AdRequest lastRequest;
  };
  static const Record& record();

  enum class Screen { None, Interstitial, Rewarded };
  // What is on screen now.
  struct View {
    bool banner = false;
    AdSize bannerSize = AdSize::FullWidth;
    AdPosition bannerPosition = AdPosition::Bottom;
    Screen screen = Screen::None;
    double countdown = 0;  // rewarded: real seconds left before it may be closed
  };
  static View view();

  // The overlay's buttons. Close works on an interstitial, and on a rewarded video once its
  // countdown has ended (reward, then closed). Skip ends a rewarded video during the countdown.
  static void CloseScreen();
  static void SkipScreen();

  // Once a frame (the overlay's service): finishes due loads, runs the countdown, then
  // delivers the events queued before.
  static void Tick(double realDelta);

  static std::shared_ptr<AdNetworkA::Provider> ProviderA();
  static std::shared_ptr<AdNetworkB::Provider> ProviderB();
};

}  // namespace engine::ads
