/*
 * Runs the advert controller against the test advert network and checks the log, the network's
 * record of requests and the controller's static slots. Tests load a scene with one controller
 * through Start, call the static methods directly, and step frames so that requested adverts can
 * load and report. The controller's state outlives a world, so the fixture resets it around each
 * test, and the tests that loop over cases and start a controller in each reset it again per case.
 */
#include "ads/mob_ads_network.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/advert_state.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

namespace ads = engine::ads;
using testing_ads::AdsScene;
using testing_ads::FreshLaunch;
using testing_ads::kUnits;
using testing_support::TestWorld;

class MobAdsNetworkTest : public ::testing::Test {
 protected:
  MobAdsNetworkTest() { FreshLaunch(); }
  // Resetting here as well leaves no adverts or settings to tests of other fixtures. The body runs
  // before tw is destroyed, so the world still exists during the reset.
  ~MobAdsNetworkTest() override { FreshLaunch(); }

  // Loads the controller and runs its start-up.
  void Start(const std::string& fields) {
    tw.LoadJson(AdsScene(fields));
    tw.Step();
  }
  int Count(const std::string& line) const {
    int n = 0;
    // Compares whole lines, including the leading "I " or "E " that marks the level.
    for (const auto& l : tw.log()) n += l == line;
    return n;
  }

  TestWorld tw;
};

// The two checks are independent: a missing package name swaps the info line for an error, an
// unconfirmed manifest adds its own error, and with nothing set both errors appear in that order.
TEST_F(MobAdsNetworkTest, StartUpRunsOnceAndItsChecksOnlyLog) {
  struct Case {
    const char* name;
    std::string fields;
    std::vector<std::string> lines;  // in order, among the log
  } cases[] = {
      {"all set",
       R"("PackageName": "com.example.stall", "AppIDManifest": true, "AppID": "pub~app")",
       {"I Package Name IS :com.example.stall"}},
      {"no package name",
       R"("AppIDManifest": true)",
       {"E Enter a valid package name in inspector view!"}},
      {"manifest not confirmed",
       R"("PackageName": "com.example.stall")",
       {"I Package Name IS :com.example.stall",
        "E Enter publisher id in Assets/Plugins/Android/VantrelPlugin/AndroidManifest"}},
      {"nothing set",
       "",
       {"E Enter a valid package name in inspector view!",
        "E Enter publisher id in Assets/Plugins/Android/VantrelPlugin/AndroidManifest"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left FirstTimeFlag true; without this reset the next controller would
    // count as a later one and log nothing.
    FreshLaunch();
    tw.ClearRecords();
    Start(c.fields);
    std::vector<std::string> seen;
    // Keeps just the lines of the two checks, so other start-up logging cannot break the
    // comparison.
    for (const auto& l : tw.log())
      if (l.find("Package Name") != std::string::npos || l.find("Enter ") != std::string::npos)
        seen.push_back(l);
    EXPECT_EQ(seen, c.lines);
    // Both networks are initialised whatever the checks said.
    EXPECT_TRUE(ads::TestAdNetwork::record().initializedA);
    EXPECT_TRUE(ads::TestAdNetwork::record().pauseOnBackground);
    EXPECT_TRUE(ads::TestAdNetwork::record().initializedB);
    EXPECT_TRUE(MobAdsNetwork::FirstTimeFlag);
  }
}

// The first controller's settings hold for the process. The second one has no package name and an
// unconfirmed manifest, which would log two errors on a first start-up, so the empty log shows
// that its checks were skipped too.
TEST_F(MobAdsNetworkTest, ALaterControllerChangesNothing) {
  Start(kUnits);
  tw.ClearRecords();
  // A second controller in a later scene, with other settings and no package name.
  tw.LoadJson(AdsScene(R"("AppID": "other~app", "orvaneID": "other", "BannerID": "other/b",
                          "FirstInterstitial": "other/1", "AppIDManifest": false)"));
  tw.Step();
  // The streamed front() is evaluated only when the check fails, that is, when the log has a line
  // to print.
  EXPECT_TRUE(tw.log().empty()) << tw.log().front();
  EXPECT_EQ(MobAdsNetwork::AppIDFinal, "pub~app");
  EXPECT_EQ(MobAdsNetwork::bannerUnit(), "pub/banner");
  EXPECT_EQ(MobAdsNetwork::packageName(), "com.example.stall");
  EXPECT_EQ(ads::TestAdNetwork::record().appId, "pub~app");
  EXPECT_EQ(ads::TestAdNetwork::record().gameId, "game-7");
  // A request made after the second scene has loaded must still use the first controller's unit,
  // not "other/1".
  MobAdsNetwork::loadFirstInterstitial();
  EXPECT_EQ(MobAdsNetwork::interstitial->adUnitId(), "pub/first");
}

TEST_F(MobAdsNetworkTest, DefaultsAreTestUnitsWithTheSecondAndThirdTheSame) {
  // Built outside any scene, so no JSON has overwritten the initial values.
  MobAdsNetwork defaults;
  EXPECT_EQ(defaults.SecondInterstitial, defaults.ThirdInterstitial);
  for (const std::string& unit :
       {defaults.BannerID, defaults.FirstInterstitial, defaults.SecondInterstitial})
    EXPECT_NE(unit.find('/'), std::string::npos) << unit;
  EXPECT_TRUE(defaults.AppID.empty());
  EXPECT_TRUE(defaults.PackageName.empty());
  EXPECT_FALSE(defaults.AppIDManifest);
}

TEST_F(MobAdsNetworkTest, TheBannerIsRequestedOncePerProcessAtTheTop) {
  Start(kUnits);
  MobAdsNetwork::loadBanner();
  auto first = MobAdsNetwork::bannerView;
  // The second call must neither create a view nor replace the first: the count stays 1 and the
  // pointer is the same.
  MobAdsNetwork::loadBanner();
  EXPECT_EQ(ads::TestAdNetwork::record().bannersCreated, 1);
  EXPECT_EQ(MobAdsNetwork::bannerView, first);
  EXPECT_EQ(first->adUnitId(), "pub/banner");
  EXPECT_EQ(first->position(), ads::AdPosition::Top);
  EXPECT_EQ(first->size(), ads::AdSize::FullWidth);
  EXPECT_EQ(ads::TestAdNetwork::record().lastRequest, MobAdsNetwork::MakeRequest());
  EXPECT_EQ(MobAdsNetwork::MakeRequest().keywords, std::vector<std::string>{"game"});
  ASSERT_EQ(MobAdsNetwork::MakeRequest().mediationExtras.size(), 1u);
  EXPECT_EQ(MobAdsNetwork::MakeRequest().mediationExtras[0].allPlacements,
            (std::vector<std::string>{"ANDROID_PLACEMENT_1", "ANDROID_PLACEMENT_2"}));
  // A test advert loads on the next frame, so the loaded event is in the log only after this step.
  tw.Step();
  EXPECT_EQ(Count("I HandleAdLoaded event received"), 1);
  // Hidden and shown again without a new request.
  MobAdsNetwork::HideBanner();
  EXPECT_FALSE(ads::TestAdNetwork::view().banner);
  MobAdsNetwork::showBanner();
  EXPECT_TRUE(ads::TestAdNetwork::view().banner);
  EXPECT_EQ(ads::TestAdNetwork::record().loadRequests, 1);
}

// Start-up alone requests no banner, so bannerView is still null as FreshLaunch left it, and both
// calls must cope with that.
TEST_F(MobAdsNetworkTest, WithoutABannerShowAndHideDoNothing) {
  Start(kUnits);
  MobAdsNetwork::showBanner();
  MobAdsNetwork::HideBanner();
  EXPECT_EQ(ads::TestAdNetwork::record().bannersCreated, 0);
  EXPECT_FALSE(ads::TestAdNetwork::view().banner);
}

// The cases walk through the states of the slot: empty, pending because no frame has passed,
// failed because fill is off, and loaded. Only the last may open the interstitial screen; the
// others log the "not ready" line once.
TEST_F(MobAdsNetworkTest, ShowInterstitialShowsOnlyALoadedOne) {
  struct Case {
    const char* name;
    bool request;
    int framesAfter;
    bool fill;
    bool shown;
  } cases[] = {
      {"nothing requested", false, 1, true, false},
      {"requested, not loaded yet", true, 0, true, false},
      {"requested, failed", true, 1, false, false},
      {"loaded", true, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    // Set in every case and before any request, so no case depends on the fill of the one before.
    s.fill = c.fill;
    ads::TestAdNetwork::Configure(s);
    Start(kUnits);
    if (c.request) MobAdsNetwork::loadFirstInterstitial();
    tw.Step(c.framesAfter);
    // Empties the log only; the network's request count is kept, and the check at the end of the
    // case relies on it.
    tw.ClearRecords();
    MobAdsNetwork::ShowInterstitial();
    EXPECT_EQ(Count("I Interstitial is not ready yet"), c.shown ? 0 : 1);
    EXPECT_EQ(ads::TestAdNetwork::view().screen == ads::TestAdNetwork::Screen::Interstitial,
              c.shown);
    // Nothing is retried.
    tw.Step(2);
    EXPECT_EQ(ads::TestAdNetwork::record().loadRequests, c.request ? 1 : 0);
  }
}

TEST_F(MobAdsNetworkTest, EachLoadReplacesTheOneSlot) {
  Start(kUnits);
  MobAdsNetwork::loadFirstInterstitial();
  tw.Step();
  // Holds on to the first interstitial after the slot moves on, so that its state can still be
  // checked.
  auto loaded = MobAdsNetwork::interstitial;
  ASSERT_TRUE(loaded->IsLoaded());
  MobAdsNetwork::loadSecondInterstitial();
  EXPECT_FALSE(loaded->IsLoaded());
  EXPECT_EQ(MobAdsNetwork::interstitial->adUnitId(), "pub/second");
  MobAdsNetwork::loadThirdInterstitial();
  EXPECT_EQ(MobAdsNetwork::interstitial->adUnitId(), "pub/third");
  EXPECT_EQ(ads::TestAdNetwork::record().interstitialsCreated, 3);
  tw.Step();
  // Only the last request still reports.
  EXPECT_EQ(Count("I HandleInterstitialLoaded event received"), 2);
  EXPECT_TRUE(MobAdsNetwork::interstitial->IsLoaded());
}

// Follows a banner and an interstitial through request, load, show and close, and compares the
// whole sequence of lines. Without fill both requests report a failure, showing logs that nothing
// is ready, and closing adds no line.
TEST_F(MobAdsNetworkTest, EventHandlersWriteTheirLines) {
  struct Case {
    const char* name;
    bool fill;
    std::vector<std::string> lines;
  } cases[] = {
      {"filled",
       true,
       {"I HandleAdLoaded event received", "I HandleInterstitialLoaded event received",
        "I HandleInterstitialOpened event received", "I HandleInterstitialClosed event received"}},
      {"no fill",
       false,
       {"I HandleFailedToReceiveAd event received with message: No fill",
        "I HandleInterstitialFailedToLoad event received with message: No fill",
        "I Interstitial is not ready yet"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.fill = c.fill;
    ads::TestAdNetwork::Configure(s);
    Start(kUnits);
    // Drops the start-up lines, which are not part of the expected sequence.
    tw.ClearRecords();
    MobAdsNetwork::loadBanner();
    MobAdsNetwork::loadFirstInterstitial();
    tw.Step();
    MobAdsNetwork::ShowInterstitial();
    tw.Step();
    ads::TestAdNetwork::CloseScreen();
    tw.Step();
    std::vector<std::string> seen;
    // Leaves out the lines marked "Test ads:", so only the remaining ones are compared.
    for (const auto& l : tw.log())
      if (l.find("Test ads:") == std::string::npos) seen.push_back(l);
    EXPECT_EQ(seen, c.lines);
  }
}

TEST_F(MobAdsNetworkTest, RateUsOpensTheStorePageOfTheConfiguredPackage) {
  struct Case {
    const char* fields;
    const char* link;
  } cases[] = {
      {R"("PackageName": "com.example.stall")", "market://details?id=com.example.stall"},
      // An empty setting is reported at start-up and the link goes out without a name.
      {"", "market://details?id="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    FreshLaunch();
    Start(c.fields);
    // The list is static and would otherwise still hold the previous case's link.
    testing_ads::OpenedLinks().clear();
    // Must come after FreshLaunch, which sets the opener back to null.
    engine::Application::SetOpener(&testing_ads::RecordLink);
    MobAdsNetwork::RateUs();
    EXPECT_EQ(testing_ads::OpenedLinks(), std::vector<std::string>{c.link});
  }
}

}  // namespace
}  // namespace coalside
