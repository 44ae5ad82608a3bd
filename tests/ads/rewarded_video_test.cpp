/*
 * Runs the rewarded-video component in one-object JSON scenes against the built-in test ad
 * network, judging it by its log lines and the network's record of adverts created. The advert and
 * its unit are static, so they outlive the scene whose object loaded them, and the tests swap
 * scenes to show this. That state would also leak between cases, so FreshLaunch runs around each
 * test and again for each table row, with the settings configured after it.
 */
#include "ads/rewarded_video.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ads/advert_state.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

namespace ads = engine::ads;
using testing_ads::FreshLaunch;
using testing_support::TestWorld;

// The scene name is spliced into the JSON unescaped, so it must hold no quote or backslash.
std::string VideoScene(const char* activeScene) {
  return std::string(R"({ "objects": [ { "name": "RewardedVideo", "components": [
      { "type": "RewardedVideo", "activeScene": ")") +
         activeScene + R"(" } ] } ] })";
}

class RewardedVideoTest : public ::testing::Test {
 protected:
  RewardedVideoTest() {
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.rewardedSeconds = 0.5;
    ads::TestAdNetwork::Configure(s);
  }
  ~RewardedVideoTest() override { FreshLaunch(); }

  // Looked up on every call because LoadJson replaces the scene; don't keep the pointer across a
  // load.
  RewardedVideo* Video() { return tw.Get("RewardedVideo").GetComponent<RewardedVideo>(); }
  // Matches whole lines, including the leading severity letter and space.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : tw.log()) n += l == line;
    return n;
  }

  TestWorld tw;
};

TEST_F(RewardedVideoTest, TheFirstObjectLoadsOneAdvertASecondAfterItStarts) {
  RewardedVideo::PelorinRewardedVideoID = "pub/rewarded";
  tw.LoadJson(VideoScene("MainMenu"));
  tw.StepSeconds(0.9);
  // Checks at 0.9 s and 1.1 s bracket the one-second delay.
  EXPECT_EQ(ads::TestAdNetwork::record().rewardedCreated, 0);
  tw.StepSeconds(0.2);
  EXPECT_EQ(ads::TestAdNetwork::record().rewardedCreated, 1);
  ASSERT_TRUE(RewardedVideo::rewardedAd);
  EXPECT_EQ(RewardedVideo::rewardedAd->adUnitId(), "pub/rewarded");
  EXPECT_EQ(ads::TestAdNetwork::record().lastRequest.keywords, std::vector<std::string>{"game"});
  tw.Step();
  EXPECT_EQ(Count("I RewardedAdLoaded event received"), 1);
  // Later objects, and a later change of the unit, do nothing.
  RewardedVideo::PelorinRewardedVideoID = "pub/other";
  // Two seconds outlast the new object's own delay, so a second load would show in the count.
  tw.LoadJson(VideoScene("Gameplay"));
  tw.StepSeconds(2);
  EXPECT_EQ(ads::TestAdNetwork::record().rewardedCreated, 1);
  EXPECT_EQ(RewardedVideo::unitInUse(), "pub/rewarded");
}

TEST_F(RewardedVideoTest, AFinishedViewLogsTheSceneOfTheFirstObjectFromAnyScene) {
  struct Case {
    const char* scene;
    const char* label;
  } cases[] = {
      {"MainMenu", "I onSuccess: MM"},
      {"Selection", "I onSuccess: SS"},
      {"Level", "I onSuccess: LS"},
      {"Gameplay", "I onSuccess: GP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.rewardedSeconds = 0.5;
    ads::TestAdNetwork::Configure(s);
    tw.ClearRecords();
    tw.LoadJson(VideoScene(c.scene));
    tw.StepSeconds(1.2);
    ASSERT_TRUE(RewardedVideo::rewardedAd && RewardedVideo::rewardedAd->IsLoaded());
    // The first object's scene is gone; the button of another scene shows the advert.
    tw.LoadJson(VideoScene(std::string(c.scene) == "MainMenu" ? "Gameplay" : "MainMenu"));
    // The object pressed carries a different scene from the one that loaded: in the first row
    // Gameplay is pressed, yet MM must be logged.
    tw.Step();
    Video()->ShowRewardedAd();
    // Longer than the 0.5 s countdown, so closing counts as a finished view.
    tw.StepSeconds(0.6);
    ads::TestAdNetwork::CloseScreen();
    tw.Step();
    std::vector<std::string> success;
    for (const auto& l : tw.log())
      if (l.find("onSuccess") != std::string::npos) success.push_back(l);
    // Comparing the whole list also fails on a second success line.
    EXPECT_EQ(success, std::vector<std::string>{c.label});
    EXPECT_EQ(Count("I RewardedAdOpening event received"), 1);
    EXPECT_EQ(Count("I RewardedAdClosed event received"), 1);
  }
}

TEST_F(RewardedVideoTest, NothingReloadsTheAdvert) {
  struct Case {
    const char* name;
    bool fill;
    bool watch;
    const char* line;
  } cases[] = {
      {"shown once", true, true, "I RewardedAdClosed event received"},
      {"failed to load", false, false,
       "I RewardedAdFailedToLoad event received with message: No fill"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLaunch();
    auto s = ads::TestAdNetwork::settings();
    s.fill = c.fill;
    s.rewardedSeconds = 0.5;
    ads::TestAdNetwork::Configure(s);
    tw.ClearRecords();
    tw.LoadJson(VideoScene("Selection"));
    tw.StepSeconds(1.2);
    if (c.watch) {
      Video()->ShowRewardedAd();
      tw.StepSeconds(0.6);
      ads::TestAdNetwork::CloseScreen();
      tw.Step();
    }
    EXPECT_EQ(Count(c.line), 1);
    // For the row already watched this is the second press, for the unfilled one the first. The
    // count of 1 also proves that the earlier, successful press did not log this line.
    Video()->ShowRewardedAd();
    EXPECT_EQ(Count("I Rewarded ad is not ready yet"), 1);
    tw.StepSeconds(2);
    EXPECT_EQ(ads::TestAdNetwork::record().rewardedCreated, 1);
  }
}

}  // namespace
}  // namespace coalside
