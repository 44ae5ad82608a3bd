/*
 * Simulates two advert networks with timers in place of real requests. One process-wide State,
 * reached through S(), holds the settings, the loads, the single full-screen slot and a queue of
 * events. First-network adverts are objects the game owns and the state tracks weakly;
 * second-network placements are map entries, and both measure progress with Load. Calls change the
 * state at once but queue their events with Post. Tick moves loads and the countdown on and then
 * runs the queue, so nothing loads or is delivered unless it is called regularly.
 */
#include "platform/ads/test_ad_network.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/ads/test_ad_overlay.hpp"
#include "platform/core/world.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"

namespace engine::ads {
namespace {

using Settings = TestAdNetwork::Settings;
using Screen = TestAdNetwork::Screen;

// A load goes from Idle to Loading, then to Loaded or Failed, and from Loaded to Shown. A Shown
// advert no longer counts as loaded, which limits each load to one showing; StartLoad must run
// again before the next.
enum class LoadState { Idle, Loading, Loaded, Failed, Shown };

// A small slack so that delays summed from frame deltas finish on the frame they add up to.
constexpr double kDue = 1e-9;

struct Load {
  LoadState state = LoadState::Idle;
  double remaining = 0;
};

// What a finished load gives: empty for a fill, else the reason it failed.
std::string Outcome(const Settings& s, const std::string& unit) {
  // The first match wins: with fill off and a failure text of "Timeout" the result is "Timeout",
  // not "No fill". An empty unit fails whatever the settings say.
  if (unit.empty()) return "Invalid ad unit id";
  if (!s.failure.empty()) return s.failure;
  if (!s.fill) return "No fill";
  return {};
}

// The part shared by the first network's test adverts.
class TestAd {
 public:
  virtual ~TestAd() = default;
  virtual const char* kind() const = 0;
  virtual const std::string& unit() const = 0;
  // Finish calls this or PostFailed during Tick. They only queue the event, and the queue runs
  // after the loads and the countdown.
  virtual void PostLoaded() = 0;
  virtual void PostFailed(const std::string& reason) = 0;

  Load load;
  bool destroyed = false;
};

// The one full-screen slot, shared by both networks. networkB tells which fields count: ad for the
// first network, placement and callback for the second.
struct FullScreen {
  Screen screen = Screen::None;
  std::shared_ptr<TestAd> ad;  // first network: kept alive while on screen
  bool networkB = false;
  std::string placement;
  AdNetworkB::ShowCallback callback;
  double countdown = 0;
};

class TestBanner;

struct State {
  Settings settings;
  TestAdNetwork::Record record;
  std::vector<std::weak_ptr<TestAd>> ads;
  std::weak_ptr<TestBanner> banner;  // the one on screen once loaded and not hidden
  std::map<std::string, Load> placements;
  FullScreen full;
  std::vector<std::function<void()>> pending;
};

State& S() {
  static State state;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("TestAdNetwork state", [] { TestAdNetwork::Reset(); });
  return state;
}

void Post(std::function<void()> event) {
  S().pending.push_back(std::move(event));
}

void StartLoad(Load& load) {
  load.state = LoadState::Loading;
  load.remaining = S().settings.loadDelay;
}

// Brings the overlay of the running world in line at once, so that a shown advert catches the
// pointer from the very next pointer pass.
void Refresh() {
  // Reset also comes through here and may run when there is no world to draw in.
  if (!World::HasCurrent()) return;
  World& world = World::Current();
  world.Get<TestAdOverlay>().Sync(world);
}

void NoteRequest(const AdRequest& request) {
  ++S().record.loadRequests;
  S().record.lastRequest = request;
}

// Events go through a weak handle: an advert that is gone or destroyed raises nothing.
template <class Ad, class Fn>
void PostTo(const std::weak_ptr<Ad>& weak, Fn fn) {
  // The lock holds the advert during the call, so a handler may drop the game's last handle to it.
  // The destroyed test is made at delivery, so a Destroy before the next Tick also silences events
  // already queued.
  Post([weak, fn] {
    if (auto ad = weak.lock(); ad && !ad->destroyed) fn(*ad);
  });
}

class TestBanner final : public BannerView, public TestAd {
 public:
  TestBanner(const std::string& unit, AdSize size, AdPosition position)
      : BannerView(unit, size, position) {}

  const char* kind() const override { return "banner"; }
  const std::string& unit() const override { return adUnitId(); }

  void LoadAd(const AdRequest& request) override {
    if (destroyed) return;
    NoteRequest(request);
    StartLoad(load);
    // The last banner to call LoadAd or Show takes the only banner slot. During a reload the state
    // is Loading, so view() reports no banner until the load succeeds.
    S().banner = self;
    Refresh();
  }
  void Show() override {
    if (destroyed) return;
    visible = true;
    S().banner = self;
    Refresh();
  }
  void Hide() override {
    visible = false;
    Refresh();
  }
  void Destroy() override {
    destroyed = true;
    load.state = LoadState::Idle;
    Refresh();
  }
  void PostLoaded() override {
    PostTo(self, [](TestBanner& b) { b.OnAdLoaded.Raise("BannerView.OnAdLoaded"); });
  }
  void PostFailed(const std::string& reason) override {
    PostTo(self, [reason](TestBanner& b) {
      b.OnAdFailedToLoad.Raise("BannerView.OnAdFailedToLoad", AdErrorEventArgs{reason});
    });
  }

  std::weak_ptr<TestBanner> self;
  // Starts true, so a loaded banner appears without a call to Show; LoadAd leaves a hidden one
  // hidden.
  bool visible = true;
};

// Common steps of showing a full-screen advert of the first network; false when refused.
template <class Ad>
bool BeginFullScreen(Ad& ad, const std::shared_ptr<TestAd>& keep, Screen screen,
                     std::string& refusal) {
  if (ad.load.state != LoadState::Loaded) {
    refusal = "Ad is not loaded";
  } else if (S().full.screen != Screen::None) {
    refusal = "Another ad is on screen";
  } else {
    ad.load.state = LoadState::Shown;
    S().full = FullScreen{};
    S().full.screen = screen;
    S().full.ad = keep;
    // An interstitial gets 0 and can be closed at once. A video takes the setting as it is now, so
    // a later Configure does not change a countdown under way.
    S().full.countdown = screen == Screen::Rewarded ? S().settings.rewardedSeconds : 0;
    return true;
  }
  Log::Warning(std::string("Test ads: ") + ad.kind() + " not shown (unit " + ad.unit() +
               "): " + refusal);
  return false;
}

class TestInterstitial final : public InterstitialAd, public TestAd {
 public:
  explicit TestInterstitial(const std::string& unit) : InterstitialAd(unit) {}

  const char* kind() const override { return "interstitial"; }
  const std::string& unit() const override { return adUnitId(); }

  void LoadAd(const AdRequest& request) override {
    if (destroyed) return;
    NoteRequest(request);
    StartLoad(load);
  }
  bool IsLoaded() const override { return !destroyed && load.state == LoadState::Loaded; }
  void Show() override {
    std::string refusal;
    // A refusal is only logged here; no event tells the game, unlike TestRewarded::Show.
    if (destroyed || !BeginFullScreen(*this, self.lock(), Screen::Interstitial, refusal)) return;
    PostTo(self, [](TestInterstitial& a) { a.OnAdOpening.Raise("InterstitialAd.OnAdOpening"); });
    Refresh();
  }
  // An advert on screen stays there until closed; it only stops raising events.
  void Destroy() override {
    destroyed = true;
    if (load.state != LoadState::Shown) load.state = LoadState::Idle;
  }
  void PostLoaded() override {
    PostTo(self, [](TestInterstitial& a) { a.OnAdLoaded.Raise("InterstitialAd.OnAdLoaded"); });
  }
  void PostFailed(const std::string& reason) override {
    PostTo(self, [reason](TestInterstitial& a) {
      a.OnAdFailedToLoad.Raise("InterstitialAd.OnAdFailedToLoad", AdErrorEventArgs{reason});
    });
  }
  void PostClosed() {
    PostTo(self, [](TestInterstitial& a) { a.OnAdClosed.Raise("InterstitialAd.OnAdClosed"); });
  }

  std::weak_ptr<TestInterstitial> self;
};

class TestRewarded final : public RewardedAd, public TestAd {
 public:
  explicit TestRewarded(const std::string& unit) : RewardedAd(unit) {}

  const char* kind() const override { return "rewarded ad"; }
  const std::string& unit() const override { return adUnitId(); }

  void LoadAd(const AdRequest& request) override {
    if (destroyed) return;
    NoteRequest(request);
    StartLoad(load);
  }
  bool IsLoaded() const override { return !destroyed && load.state == LoadState::Loaded; }
  void Show() override {
    if (destroyed) return;
    std::string refusal;
    if (!BeginFullScreen(*this, self.lock(), Screen::Rewarded, refusal)) {
      PostTo(self, [refusal](TestRewarded& a) {
        a.OnAdFailedToShow.Raise("RewardedAd.OnAdFailedToShow", AdErrorEventArgs{refusal});
      });
      return;
    }
    PostTo(self, [](TestRewarded& a) { a.OnAdOpening.Raise("RewardedAd.OnAdOpening"); });
    Refresh();
  }
  void PostLoaded() override {
    PostTo(self, [](TestRewarded& a) { a.OnAdLoaded.Raise("RewardedAd.OnAdLoaded"); });
  }
  void PostFailed(const std::string& reason) override {
    PostTo(self, [reason](TestRewarded& a) {
      a.OnAdFailedToLoad.Raise("RewardedAd.OnAdFailedToLoad", AdErrorEventArgs{reason});
    });
  }
  void PostEnded(bool rewarded) {
    if (rewarded) {
      // The reward is copied now, so a Configure before delivery does not alter what was earned.
      // It is queued ahead of OnAdClosed, and the queue runs in order.
      Reward reward = S().settings.reward;
      PostTo(self, [reward](TestRewarded& a) {
        a.OnUserEarnedReward.Raise("RewardedAd.OnUserEarnedReward", reward);
      });
    }
    PostTo(self, [](TestRewarded& a) { a.OnAdClosed.Raise("RewardedAd.OnAdClosed"); });
  }

  std::weak_ptr<TestRewarded> self;
};

// A new advert has to pass through here before use: events and Show need self, and Tick finishes
// only the loads of listed adverts. The list is weak, so it keeps no advert alive, and expired
// entries are dropped on each creation.
template <class Ad>
std::shared_ptr<Ad> Track(std::shared_ptr<Ad> ad) {
  ad->self = ad;
  auto& ads = S().ads;
  std::erase_if(ads, [](const std::weak_ptr<TestAd>& w) { return w.expired(); });
  ads.push_back(ad);
  return ad;
}

class ProviderAImpl final : public AdNetworkA::Provider {
 public:
  void Initialize(const std::string& appId) override {
    auto& r = S().record;
    r.initializedA = true;
    r.appId = appId;
    if (appId.empty())
      Log::Warning("Test ads: network A initialised without an application id");
    else
      Log::Info("Test ads: network A initialised (application " + appId + ")");
  }
  void SetPauseOnBackground(bool pause) override { S().record.pauseOnBackground = pause; }
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size,
                                               AdPosition position) override {
    ++S().record.bannersCreated;
    return Track(std::make_shared<TestBanner>(unit, size, position));
  }
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unit) override {
    ++S().record.interstitialsCreated;
    return Track(std::make_shared<TestInterstitial>(unit));
  }
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unit) override {
    ++S().record.rewardedCreated;
    return Track(std::make_shared<TestRewarded>(unit));
  }
};

void PostResult(AdNetworkB::ShowCallback callback, ShowResult result) {
  if (!callback) return;
  Post([callback = std::move(callback), result] {
    // An exception that got out of here would leave the loop in Tick and lose the events still
    // waiting in that batch.
    try {
      callback(result);
    } catch (const std::exception& e) {
      Log::Error(std::string("AdNetworkB.Show result: ") + e.what());
    } catch (...) {
      Log::Error("AdNetworkB.Show result: unknown exception");
    }
  });
}

class ProviderBImpl final : public AdNetworkB::Provider {
 public:
  void Initialize(const std::string& gameId, bool testMode) override {
    auto& r = S().record;
    if (r.initializedB) {
      Log::Warning("Test ads: network B is already initialised");
      return;
    }
    r.initializedB = true;
    r.gameId = gameId;
    r.testMode = testMode;
    if (gameId.empty())
      Log::Warning("Test ads: network B initialised without a game id");
    else
      Log::Info("Test ads: network B initialised (game " + gameId +
                (testMode ? ", test mode)" : ")"));
  }
  bool IsInitialized() const override { return S().record.initializedB; }
  bool IsReady(const std::string& placement) override {
    if (!IsInitialized()) return false;
    Load& load = S().placements[placement];
    // Asking is what starts the first fetch. With a delay of 0.5 the first call gives false, and
    // later ones give true once Tick has counted off half a second and the load is filled. A
    // Failed placement is not retried here.
    if (load.state == LoadState::Idle) StartLoad(load);
    return load.state == LoadState::Loaded;
  }
  void Show(const std::string& placement, AdNetworkB::ShowCallback callback) override {
    const char* refusal = nullptr;
    // IsReady has a side effect: on an initialised network, showing a placement that was never
    // asked about fails this time but starts its load.
    if (!IsReady(placement))
      refusal = "is not ready";
    else if (S().full.screen != Screen::None)
      refusal = "waits: another ad is on screen";
    if (refusal) {
      Log::Warning("Test ads: placement " + placement + " " + refusal);
      PostResult(std::move(callback), ShowResult::Failed);
      return;
    }
    S().placements[placement].state = LoadState::Shown;
    S().full = FullScreen{};
    S().full.screen = Screen::Rewarded;
    S().full.networkB = true;
    S().full.placement = placement;
    S().full.callback = std::move(callback);
    S().full.countdown = S().settings.rewardedSeconds;
    Refresh();
  }
};

// Ends what is on screen; `finished` when the video ran to the end (or for an interstitial).
void EndFullScreen(bool finished) {
  // The slot is emptied before the final Refresh, so the overlay finds nothing on screen and hides
  // the advert at once.
  FullScreen full = std::move(S().full);
  S().full = FullScreen{};
  if (full.networkB) {
    // A second-network placement starts loading again by itself after a showing, whereas a
    // first-network advert waits for the game to call LoadAd.
    PostResult(std::move(full.callback), finished ? ShowResult::Finished : ShowResult::Skipped);
    if (auto it = S().placements.find(full.placement); it != S().placements.end())
      StartLoad(it->second);
  } else if (full.screen == Screen::Interstitial) {
    if (auto* a = dynamic_cast<TestInterstitial*>(full.ad.get())) a->PostClosed();
  } else if (auto* r = dynamic_cast<TestRewarded*>(full.ad.get())) {
    r->PostEnded(finished);
  }
  Refresh();
}

// An empty reason means success. The state changes before the event is queued, so IsLoaded is
// already up to date when handlers run.
void Finish(Load& load, const std::string& what, const std::string& unit,
            const std::function<void()>& loaded,
            const std::function<void(const std::string&)>& failed) {
  std::string reason = Outcome(S().settings, unit);
  if (reason.empty()) {
    load.state = LoadState::Loaded;
    Log::Info("Test ads: " + what + " loaded");
    loaded();
  } else {
    load.state = LoadState::Failed;
    Log::Warning("Test ads: " + what + " failed to load: " + reason);
    failed(reason);
  }
}

// With a delay of 0.5 and frames of 0.1, rounding can leave a tiny positive remainder after the
// fifth call; kDue lets it count as done. Loads in other states are left alone, so each one
// finishes once.
bool Advance(Load& load, double delta) {
  if (load.state != LoadState::Loading) return false;
  load.remaining -= delta;
  return load.remaining <= kDue;
}

}  // namespace

const Settings& TestAdNetwork::settings() {
  return S().settings;
}

void TestAdNetwork::Configure(const Settings& settings) {
  // Failed placements are restarted here because IsReady starts only Idle ones. Loads already
  // running keep the time they have left.
  S().settings = settings;
  for (auto& [name, load] : S().placements)
    if (load.state == LoadState::Failed) StartLoad(load);
}

void TestAdNetwork::Reset() {
  State& s = S();
  // The adverts are marked before the state is replaced, because the list is lost with it while
  // the game may still hold handles.
  for (auto& w : s.ads)
    if (auto ad = w.lock()) ad->destroyed = true;
  s = State{};
  Refresh();
}

const TestAdNetwork::Record& TestAdNetwork::record() {
  return S().record;
}

TestAdNetwork::View TestAdNetwork::view() {
  View v;
  if (auto b = S().banner.lock();
      b && !b->destroyed && b->visible && b->load.state == LoadState::Loaded) {
    v.banner = true;
    v.bannerSize = b->size();
    v.bannerPosition = b->position();
  }
  v.screen = S().full.screen;
  v.countdown = S().full.countdown;
  return v;
}

void TestAdNetwork::CloseScreen() {
  const FullScreen& full = S().full;
  if (full.screen == Screen::None) return;
  // This test and the one in SkipScreen split at zero, so exactly one of the two works on a video:
  // with 0.2 left only the skip, at 0 only the close.
  if (full.screen == Screen::Rewarded && full.countdown > 0) return;
  EndFullScreen(true);
}

void TestAdNetwork::SkipScreen() {
  const FullScreen& full = S().full;
  if (full.screen != Screen::Rewarded || full.countdown <= 0) return;
  EndFullScreen(false);
}

void TestAdNetwork::Tick(double realDelta) {
  State& s = S();
  // Snapshot: a completion only queues events, but keep the loop safe anyway.
  auto ads = s.ads;
  for (auto& w : ads) {
    auto ad = w.lock();
    if (!ad || ad->destroyed || !Advance(ad->load, realDelta)) continue;
    std::string what = std::string(ad->kind()) + " (unit " + ad->unit() + ")";
    Finish(
        ad->load, what, ad->unit(), [&] { ad->PostLoaded(); },
        [&](const std::string& reason) { ad->PostFailed(reason); });
  }
  for (auto& [name, load] : s.placements)
    if (Advance(load, realDelta))
      Finish(
          load, "placement " + name, name, [] {}, [](const std::string&) {});
  // Clamped to exactly 0, the value CloseScreen and the overlay compare with: 0.01 left and a
  // frame of 0.016 give 0, not -0.006.
  if (s.full.screen == Screen::Rewarded && s.full.countdown > 0)
    s.full.countdown = std::max(0.0, s.full.countdown - realDelta);

  // Events queued while these run wait for the next frame.
  auto due = std::move(s.pending);
  s.pending.clear();
  // The batch is a local list, so a handler may queue more events, by calling Show for instance,
  // without disturbing the loop. Loads finished above are delivered here in the same Tick.
  for (auto& event : due) event();
}

std::shared_ptr<AdNetworkA::Provider> TestAdNetwork::ProviderA() {
  // Not reset: what it does lives in the network\'s state.
  static auto provider = std::make_shared<ProviderAImpl>();
  return provider;
}

std::shared_ptr<AdNetworkB::Provider> TestAdNetwork::ProviderB() {
  // Not reset: what it does lives in the network\'s state.
  static auto provider = std::make_shared<ProviderBImpl>();
  return provider;
}

}  // namespace engine::ads
