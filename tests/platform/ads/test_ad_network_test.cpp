#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/ad_fixture.hpp"
#include "platform/core/scene.hpp"

namespace engine {
namespace {

using namespace ads;
using Strings = std::vector<std::string>;
using AdsTest = testing::AdFixture;

// The request the game builds for every load.
AdRequest GameRequest() {
  MediationExtras extras;
  extras.allPlacements = {"PLACEMENT_1", "PLACEMENT_2"};
  return AdRequest().AddKeyword("game").AddMediationExtras(extras);
}

TEST_F(AdsTest, LoadEndsAfterTheDelayWithAFillOrAReason) {
  struct Case {
    const char* name;
    double delay;
    bool fill;
    const char* failure;
    const char* unit;
    int frame;  // of a quarter second each
    const char* event;
  } cases[] = {
      {"no delay: the next frame", 0, true, "", "pub/1", 1, "loaded"},
      {"half a second", 0.5, true, "", "pub/1", 2, "loaded"},
      {"five quarters", 1.25, true, "", "pub/1", 5, "loaded"},
      {"no fill", 0.5, false, "", "pub/1", 2, "failed:No fill"},
      {"a set failure wins", 0.5, true, "Network error", "pub/1", 2, "failed:Network error"},
      {"no unit (ids not set yet)", 0, true, "", "", 1, "failed:Invalid ad unit id"},
  };
  // Each kind of advert of the first network, behind the same steps.
  struct Kind {
    const char* name;
    std::function<std::function<bool()>(const std::string&, testing::AdRecorder&)> make;
  } kinds[] = {
      {"banner",
       [](const std::string& unit, testing::AdRecorder& recorder) -> std::function<bool()> {
         auto b = AdNetworkA::CreateBannerView(unit, AdSize::FullWidth, AdPosition::Top);
         recorder.Wire(*b);
         recorder.Call([&] { b->LoadAd(GameRequest()); });
         return [b] { return TestAdNetwork::view().banner; };
       }},
      {"interstitial",
       [](const std::string& unit, testing::AdRecorder& recorder) -> std::function<bool()> {
         auto a = AdNetworkA::CreateInterstitialAd(unit);
         recorder.Wire(*a);
         recorder.Call([&] { a->LoadAd(GameRequest()); });
         return [a] { return a->IsLoaded(); };
       }},
      {"rewarded",
       [](const std::string& unit, testing::AdRecorder& recorder) -> std::function<bool()> {
         auto a = AdNetworkA::CreateRewardedAd(unit);
         recorder.Wire(*a);
         recorder.Call([&] { a->LoadAd(GameRequest()); });
         return [a] { return a->IsLoaded(); };
       }},
  };
  for (const auto& c : cases)
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(c.name) + " / " + k.name);
      TestAdNetwork::Reset();
      log.clear();
      Configure(c.delay, c.fill, c.failure);
      auto loaded = k.make(c.unit, rec);
      EXPECT_EQ(TestAdNetwork::record().lastRequest, GameRequest());
      int frame = 0;
      while (rec.events.empty() && frame < 20) {
        EXPECT_FALSE(loaded());
        Frames(1);
        ++frame;
      }
      EXPECT_EQ(frame, c.frame);
      EXPECT_EQ(rec.Take(), Strings{c.event});
      const bool ok = std::string(c.event) == "loaded";
      EXPECT_EQ(loaded(), ok);
      if (ok)
        EXPECT_TRUE(Logged(LogLevel::Info, "loaded"));
      else
        EXPECT_TRUE(Logged(LogLevel::Warning, std::string(c.event).substr(7)));
      // Nothing more comes later.
      Frames(8);
      EXPECT_TRUE(rec.events.empty());
    }
}

// A full-screen game button under the overlay, on a canvas of its own that sorts high.
TEST_F(AdsTest, InterstitialOpensOnShowCatchesThePointerAndClosesWithItsButton) {
  struct Case {
    const char* name;
    bool loaded;
    bool shown;
    Strings afterShow, afterClose;
  } cases[] = {
      {"loaded", true, true, {"opening"}, {"closed"}},
      {"shown before it loaded", false, false, {}, {}},
  };
  canvas->GetComponent<Canvas>()->sortingOrder = 1000;
  int gameClicks = 0;
  AddButton("Play", {0, 0}, {960, 640}, &gameClicks);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdNetwork::Reset();
    Configure(c.loaded ? 0 : 10);
    auto ad = AdNetworkA::CreateInterstitialAd("pub/inter");
    rec.Wire(*ad);
    ad->LoadAd(GameRequest());
    Frames(1);
    rec.Take();
    rec.Call([&] { ad->Show(); });
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(Shown("Interstitial"), c.shown);
    Frames(1);
    EXPECT_EQ(rec.Take(), c.afterShow);
    EXPECT_FALSE(ad->IsLoaded());  // once shown, or not loaded at all

    // A press on the middle of the screen: the game's button gets it only without the advert.
    Tap(canvas->Find("Play"));
    EXPECT_EQ(gameClicks, c.shown ? 0 : 1);
    gameClicks = 0;
    if (c.shown) Tap(Overlay("Interstitial/Close"));
    Frames(1);
    EXPECT_EQ(rec.Take(), c.afterClose);
    EXPECT_FALSE(Shown("Interstitial"));
    EXPECT_EQ(TestAdNetwork::view().screen, TestAdNetwork::Screen::None);
  }
}

// The loading scene shows the interstitial, at once asks for the next unit (destroying the
// shown one) and moves on to the next scene.
TEST_F(AdsTest, InterstitialDestroyedWhileOnScreenStaysUntilClosedAndRaisesNothing) {
  Configure(0);
  auto ad = AdNetworkA::CreateInterstitialAd("pub/inter");
  rec.Wire(*ad);
  ad->LoadAd(GameRequest());
  Frames(1);
  rec.Take();
  ad->Show();
  ad->Destroy();
  auto next = AdNetworkA::CreateInterstitialAd("pub/next");
  next->LoadAd(GameRequest());
  world.SetActiveScene(std::make_unique<Scene>("Next"));
  Frames(2);
  EXPECT_TRUE(Shown("Interstitial"));
  EXPECT_TRUE(next->IsLoaded());
  Tap(Overlay("Interstitial/Close"));
  Frames(1);
  EXPECT_FALSE(Shown("Interstitial"));
  EXPECT_TRUE(rec.events.empty());
  // The next one can be shown in its turn.
  next->Show();
  EXPECT_TRUE(Shown("Interstitial"));
}

TEST_F(AdsTest, RewardedVideoPaysOnlyWhenWatchedToTheEndAndClosed) {
  enum class Net { A, B };
  struct Case {
    const char* name;
    Net net;
    bool skip;
    Strings events;
  } cases[] = {
      {"first network, skipped", Net::A, true, {"opening", "closed"}},
      {"first network, watched", Net::A, false, {"opening", "reward:coins:10", "closed"}},
      {"second network, skipped", Net::B, true, {"result:skipped"}},
      {"second network, watched", Net::B, false, {"result:finished"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdNetwork::Reset();
    Configure(0);
    std::shared_ptr<RewardedAd> ad;
    if (c.net == Net::A) {
      ad = AdNetworkA::CreateRewardedAd("pub/video");
      rec.Wire(*ad);
      ad->LoadAd(GameRequest());
    } else {
      AdNetworkB::Initialize("game-1", true);
      AdNetworkB::IsReady("rewardedVideo");
    }
    Frames(1);
    rec.Take();
    rec.Call([&] {
      if (ad)
        ad->Show();
      else
        AdNetworkB::Show("rewardedVideo", rec.Result());
    });
    Frames(1);
    ASSERT_TRUE(Shown("Rewarded"));
    EXPECT_EQ(Overlay("Rewarded/Countdown")->GetComponent<Text>()->text, "Reward in 5");
    EXPECT_TRUE(Shown("Rewarded/Skip"));
    EXPECT_FALSE(Shown("Rewarded/Close"));
    if (c.skip) {
      Tap(Overlay("Rewarded/Skip"));
    } else {
      // Five seconds of real time, then only a close is offered.
      Frames(20);
      EXPECT_EQ(Overlay("Rewarded/Countdown")->GetComponent<Text>()->text, "Reward earned");
      EXPECT_FALSE(Shown("Rewarded/Skip"));
      Tap(Overlay("Rewarded/Close"));
    }
    EXPECT_FALSE(Shown("Rewarded"));
    Frames(1);
    EXPECT_EQ(rec.Take(), c.events);
  }
}

TEST_F(AdsTest, PlacementIsReadyOnlyWhenInitialisedAndLoaded) {
  Configure(0.5);
  // Before initialising: never ready; a show fails in a later frame.
  EXPECT_FALSE(AdNetworkB::IsReady("rewardedVideo"));
  rec.Call([&] { AdNetworkB::Show("rewardedVideo", rec.Result()); });
  EXPECT_TRUE(rec.events.empty());
  Frames(1);
  EXPECT_EQ(rec.Take(), Strings{"result:failed"});

  AdNetworkB::Initialize("game-1");
  const struct {
    const char* what;
    std::function<void()> act;
    bool ready;
  } steps[] = {
      {"asked first: loading", [] {}, false},
      {"one quarter", [&] { Frames(1); }, false},
      {"half a second", [&] { Frames(1); }, true},
      {"on screen", [&] { AdNetworkB::Show("rewardedVideo", rec.Result()); }, false},
      {"skipped: fetching the next", [&] { Tap(Overlay("Rewarded/Skip")); }, false},
      {"next one loaded", [&] { Frames(2); }, true},
      {"no fill later: a loaded one stays ready", [&] { Configure(0.5, false); }, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(AdNetworkB::IsReady("rewardedVideo"), s.ready);
  }
  EXPECT_EQ(rec.Take(), Strings{"result:skipped"});

  // Another placement under no fill stays unready until the fill comes back.
  EXPECT_FALSE(AdNetworkB::IsReady("other"));
  Frames(8);
  EXPECT_FALSE(AdNetworkB::IsReady("other"));
  EXPECT_TRUE(Logged(LogLevel::Warning, "No fill"));
  Configure(0.5, true);
  Frames(2);
  EXPECT_TRUE(AdNetworkB::IsReady("other"));
}

// Handlers that call straight back into the networks get their own events in later frames,
// and a handler that throws is logged without stopping the others.
TEST_F(AdsTest, HandlersCallingBackGetLaterEventsAndAThrowIsContained) {
  Configure(0);
  auto ad = AdNetworkA::CreateInterstitialAd("pub/inter");
  rec.Wire(*ad);
  bool shownOnce = false;
  ad->OnAdLoaded += [&] {
    if (!shownOnce) rec.Call([&] { ad->Show(); });
    shownOnce = true;
  };
  ad->OnAdLoaded += [] { throw std::runtime_error("boom"); };
  ad->OnAdClosed += [&] { rec.Call([&] { ad->LoadAd(GameRequest()); }); };
  // The second network is not initialised: a show fails, and so does the one its result asks.
  AdNetworkB::Show("rewardedVideo", [&](ShowResult r) {
    rec.Add(r == ShowResult::Failed ? "first failed" : "first other");
    rec.Call([&] { AdNetworkB::Show("rewardedVideo", rec.Result()); });
  });

  ad->LoadAd(GameRequest());
  Frames(1);
  EXPECT_EQ(rec.Take(), (Strings{"first failed", "loaded"}));
  EXPECT_TRUE(Logged(LogLevel::Error, "InterstitialAd.OnAdLoaded: boom"));
  Frames(1);
  EXPECT_EQ(rec.Take(), (Strings{"result:failed", "opening"}));
  Tap(Overlay("Interstitial/Close"));
  Frames(1);
  EXPECT_EQ(rec.Take(), Strings{"closed"});
  Frames(1);
  EXPECT_EQ(rec.Take(), Strings{"loaded"});
}

}  // namespace
}  // namespace engine
