#include "ads/rewarded_video2.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ads/advert_state.hpp"
#include "platform/ads/ad_network_b.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/net/http.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

namespace ads = engine::ads;
using testing_ads::FreshLaunch;
using testing_support::TestWorld;

constexpr const char* kButton = "HUD/VideoReward";
constexpr const char* kNoVideo = "HUD/NoVideoNotice";
constexpr const char* kPaid = "HUD/VideoPaidNotice";
constexpr const char* kFinishedLine =
    "I -----------------------------Video completed - Offer a reward to the "
    "player-----------------------";

// The level selection's video button, with the test network's second half set going as the
// menu would (videos ready on the next frame, 0.5 s of countdown).
class RewardedVideo2Test : public ::testing::Test {
 protected:
  RewardedVideo2Test() {
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.rewardedSeconds = 0.5;
    ads::TestAdNetwork::Configure(s);
  }
  ~RewardedVideo2Test() override { FreshLaunch(); }

  void Load(int coins, bool network = true) {
    // No rate-us pop-up holding time still on the fifth visit.
    engine::Http::OverrideReachability(engine::NetworkReachability::NotReachable);
    SavedProgress::Set(keys::kCoins, coins);
    if (network) ads::AdNetworkB::Initialize("game-7", true);
    tw.LoadScene("2.SelectionScene");
    tw.Step(2);
  }
  RewardedVideo2& Video() { return *tw.Get(kButton).GetComponent<RewardedVideo2>(); }
  bool Shown(const char* path) { return tw.Get(path).activeSelf(); }
  int Coins() { return SavedProgress::Get(keys::kCoins); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : tw.log()) n += l == line;
    return n;
  }

  TestWorld tw;
};

// Only a finished video pays: 150 each time, whatever the balance, and its key says one did.
TEST_F(RewardedVideo2Test, TheResultTable) {
  struct Case {
    const char* name;
    std::vector<int> results;
    int coinsBefore;
    int paid;
    const char* line;
  } cases[] = {
      {"failed",
       {0},
       40,
       0,
       "E ---------------------------------Video failed to "
       "show-------------------------------------"},
      {"skipped",
       {1},
       40,
       0,
       "W ------------------------Video was skipped - Do NOT reward the "
       "player-------------------------------"},
      {"finished", {2}, 40, 150, kFinishedLine},
      {"finished twice", {2, 2}, 40, 300, kFinishedLine},
      {"finished on a negative balance", {2}, -70, 150, kFinishedLine},
      {"not a result", {3, -1}, 40, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tw.ClearRecords();
    SavedProgress::Set("VideoReward", 0);
    Load(c.coinsBefore, false);
    for (int r : c.results) Video().HandleShowResult(r);
    EXPECT_EQ(Coins(), c.coinsBefore + c.paid);
    EXPECT_EQ(SavedProgress::Get("VideoReward", 0), c.paid > 0 ? 1 : 0);
    EXPECT_EQ(Shown(kPaid), c.paid > 0);
    EXPECT_FALSE(Shown(kNoVideo));
    if (c.line) {
      EXPECT_EQ(Count(c.line), static_cast<int>(c.results.size()));
    }
    tw.StepSeconds(RewardedVideo2::kSuccessSeconds + 0.05);
    EXPECT_FALSE(Shown(kPaid));
  }
}

// The notice of a press with no video goes 1 s after the first press, a second press within
// that second notwithstanding; a press soon after a paid video hides both notices at the
// earlier of the two hides.
TEST_F(RewardedVideo2Test, TheTwoHideTimers) {
  Load(0, false);
  tw.Tap(kButton);
  EXPECT_TRUE(Shown(kNoVideo));
  EXPECT_EQ(Count("I Clicked"), 1);
  tw.StepSeconds(0.5);
  tw.Tap(kButton);
  tw.StepSeconds(0.4);
  EXPECT_TRUE(Shown(kNoVideo));
  tw.StepSeconds(0.15);
  EXPECT_FALSE(Shown(kNoVideo));
  tw.StepSeconds(0.5);  // the second press's hide is due too

  Video().HandleShowResult(2);
  tw.StepSeconds(2.5);
  tw.Tap(kButton);
  ASSERT_TRUE(Shown(kPaid) && Shown(kNoVideo));
  tw.StepSeconds(0.55);
  EXPECT_FALSE(Shown(kPaid));
  EXPECT_FALSE(Shown(kNoVideo));
  EXPECT_EQ(Coins(), 150);
}

// Through the built-in test network: the video covers the screen; watched to the end and
// closed it pays 150, skipped it pays nothing. The button stays pressable for the next one.
TEST_F(RewardedVideo2Test, WatchingATestVideo) {
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched to the end" : "skipped");
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.rewardedSeconds = 0.5;
    ads::TestAdNetwork::Configure(s);
    Load(10);
    ASSERT_TRUE(Video().adAvailable);
    tw.Tap(kButton);
    tw.Step();
    ASSERT_EQ(ads::TestAdNetwork::view().screen, ads::TestAdNetwork::Screen::Rewarded);
    if (watch) {
      tw.StepSeconds(0.6);
      ads::TestAdNetwork::CloseScreen();
    } else {
      ads::TestAdNetwork::SkipScreen();
    }
    tw.Step(2);
    EXPECT_EQ(ads::TestAdNetwork::view().screen, ads::TestAdNetwork::Screen::None);
    EXPECT_EQ(Coins(), watch ? 160 : 10);
    EXPECT_EQ(Shown(kPaid), watch);
    EXPECT_FALSE(Shown(kNoVideo));
    tw.Step(2);
    EXPECT_TRUE(Video().adAvailable);
  }
}

// A video watched while its button's screen goes away (Back under the video) still pays.
TEST_F(RewardedVideo2Test, AFinishedVideoPaysAfterItsScreenHasGone) {
  Load(10);
  tw.Tap(kButton);
  tw.Step();
  ASSERT_EQ(ads::TestAdNetwork::view().screen, ads::TestAdNetwork::Screen::Rewarded);
  tw.LoadScene("1.MainScene");
  tw.StepSeconds(0.6);
  ads::TestAdNetwork::CloseScreen();
  tw.Step(2);
  EXPECT_EQ(Coins(), 160);
  EXPECT_EQ(SavedProgress::Get("VideoReward", 0), 1);
  EXPECT_EQ(Count(kFinishedLine), 1);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

// Back under a video is the video's: during the countdown it skips (no coins), after it it
// closes (150 coins); the screen behind stays where it is.
TEST_F(RewardedVideo2Test, BackSkipsOrClosesTheVideo) {
  for (bool waited : {false, true}) {
    SCOPED_TRACE(waited ? "after the countdown" : "during the countdown");
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.rewardedSeconds = 0.5;
    ads::TestAdNetwork::Configure(s);
    Load(10);
    tw.Tap(kButton);
    tw.Step();
    ASSERT_EQ(ads::TestAdNetwork::view().screen, ads::TestAdNetwork::Screen::Rewarded);
    if (waited) tw.StepSeconds(0.6);
    engine::Input::Queue({engine::Input::EventType::BackDown, {}});
    tw.StepSeconds(0.5);
    engine::Input::Queue({engine::Input::EventType::BackUp, {}});
    tw.Step();
    EXPECT_EQ(ads::TestAdNetwork::view().screen, ads::TestAdNetwork::Screen::None);
    EXPECT_EQ(Coins(), waited ? 160 : 10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "2.SelectionScene");
  }
}

}  // namespace
}  // namespace coalside
