#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_network_a.hpp"
#include "platform/ads/ad_network_b.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "platform/ads/test_ad_overlay.hpp"
#include "platform/sys/log.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace engine::testing {

// Every advert event in arrival order. An event that arrives while the test is inside a call
// into a network is marked, so that any test catches a re-entrant delivery.
struct AdRecorder {
  std::vector<std::string> events;
  bool inCall = false;

  void Add(std::string e) { events.push_back(inCall ? "REENTRANT " + e : std::move(e)); }
  template <class F>
  void Call(F&& f) {
    inCall = true;
    f();
    inCall = false;
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  void Wire(ads::BannerView& b) {
    b.OnAdLoaded += [this] { Add("loaded"); };
    b.OnAdFailedToLoad += [this](const ads::AdErrorEventArgs& e) { Add("failed:" + e.message); };
    b.OnAdOpening += [this] { Add("opening"); };
    b.OnAdClosed += [this] { Add("closed"); };
  }
  void Wire(ads::InterstitialAd& a) {
    a.OnAdLoaded += [this] { Add("loaded"); };
    a.OnAdFailedToLoad += [this](const ads::AdErrorEventArgs& e) { Add("failed:" + e.message); };
    a.OnAdOpening += [this] { Add("opening"); };
    a.OnAdClosed += [this] { Add("closed"); };
  }
  void Wire(ads::RewardedAd& a) {
    a.OnAdLoaded += [this] { Add("loaded"); };
    a.OnAdFailedToLoad += [this](const ads::AdErrorEventArgs& e) { Add("failed:" + e.message); };
    a.OnAdOpening += [this] { Add("opening"); };
    a.OnAdFailedToShow +=
        [this](const ads::AdErrorEventArgs& e) { Add("failed to show:" + e.message); };
    a.OnUserEarnedReward += [this](const ads::Reward& r) {
      Add("reward:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
    };
    a.OnAdClosed += [this] { Add("closed"); };
  }
  ads::AdNetworkB::ShowCallback Result() {
    return [this](ads::ShowResult r) {
      const char* names[] = {"failed", "skipped", "finished"};
      Add(std::string("result:") + names[static_cast<int>(r)]);
    };
  }
};

// A UI world with the test network reset, frames of a quarter second (exact in binary, so
// delays add up without rounding), and the log recorded.
class AdFixture : public UIFixture {
 protected:
  static constexpr double kFrame = 0.25;

  AdFixture() {
    ads::AdNetworkA::SetProvider(nullptr);
    ads::AdNetworkB::SetProvider(nullptr);
    ads::TestAdNetwork::Reset();
    sink_ = Log::AddSink([this](LogLevel l, const std::string& m) { log.emplace_back(l, m); });
  }
  ~AdFixture() override {
    Log::RemoveSink(sink_);
    ads::TestAdNetwork::Reset();
  }

  void Configure(double delay, bool fill = true, std::string failure = {}) {
    auto s = ads::TestAdNetwork::settings();
    s.loadDelay = delay;
    s.fill = fill;
    s.failure = std::move(failure);
    ads::TestAdNetwork::Configure(s);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // An object of the overlay by path below its root, or null.
  GameObject* Overlay(const char* path) {
    GameObject* root = world.Get<ads::TestAdOverlay>().root();
    return root ? root->FindPath(path) : nullptr;
  }
  bool Shown(const char* path) {
    GameObject* o = Overlay(path);
    return o && o->activeInHierarchy();
  }
  // A press and a release on the middle of a UI object, through the pointer.
  void Tap(GameObject* o) {
    ASSERT_NE(o, nullptr);
    Rect r = UI::ScreenRect(o);
    Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    Press(at);
    Release(at);
  }
  bool Logged(LogLevel level, const std::string& part) const {
    for (auto& [l, m] : log)
      if (l == level && m.find(part) != std::string::npos) return true;
    return false;
  }

  AdRecorder rec;
  std::vector<std::pair<LogLevel, std::string>> log;

 private:
  int sink_ = 0;
};

}  // namespace engine::testing
