// A person's hand: its time to decide and Fitts' law movements, its scattering aim that misses
// and tries again, and the campaign the bot plays with it from an empty save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/kitchen_hand.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/time/time.hpp"
#include "support/kitchen_hand.hpp"
#include "support/run_game.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

using engine::Vec2;

// Every press with when and where it came.
class PressRecorder : public testing_support::TestWorldHandDevice {
 public:
  using TestWorldHandDevice::TestWorldHandDevice;
  void Press(Vec2 w) override {
    presses.push_back({engine::Time::realtimeSinceStartup(), w});
    TestWorldHandDevice::Press(w);
  }
  struct Pressed {
    double at;
    Vec2 where;
  };
  std::vector<Pressed> presses;
};

class PersonHandTest : public ::testing::Test {
 protected:
  // A target with a box collider of this size, its middle at `at`.
  engine::GameObject& Target(Vec2 at, Vec2 size) {
    engine::GameObject* o = tw.world.CreateObject("Target");
    o->SetPosition({at.x, at.y, 0});
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    tw.Step();
    return *o;
  }
  testing_support::TestWorld tw;
};

// Time from the start of a tap to its press: the time to decide, then a + b log2(D / W + 1),
// W the narrower side of the touch box, never under a fingertip's 0.75. The pointer starts at
// the origin.
TEST_F(PersonHandTest, ATapTakesTheTimeToDecideAndFittsLawsMovement) {
  const struct {
    const char* hand;
    Vec2 at, size;
    double width;  // the touch box's narrower side
  } cases[] = {
      {"casual", {4, 0}, {0.3f, 0.3f}, 0.75},   {"casual", {1, 0}, {2, 1.5f}, 1.5},
      {"practised", {4, 3}, {1, 1}, 1.0},       {"practised", {0.5f, 0}, {0.2f, 3}, 0.75},
      {"expert", {6, 0}, {0.75f, 0.75f}, 0.75}, {"expert", {3, 0}, {3, 3}, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hand) + " to " + std::to_string(c.at.x) + ", " +
                 std::to_string(c.at.y));
    HandPace pace = *PersonHand(c.hand);
    pace.scatter = 0;
    PressRecorder device(tw);
    KitchenHand hand(device, pace);
    engine::GameObject& target = Target(c.at, c.size);
    const double start = engine::Time::realtimeSinceStartup();
    hand.Tap(target);
    ASSERT_EQ(device.presses.size(), 1u);
    const double d = std::hypot(c.at.x, c.at.y);
    const double expected = pace.decide + pace.fittsA + pace.fittsB * std::log2(d / c.width + 1);
    EXPECT_NEAR(device.presses[0].at - start, expected, 1.5 / 60);
    EXPECT_NEAR(hand.lastMoveSeconds(), expected - pace.decide, 1e-6);
    EXPECT_EQ(hand.misses(), 0);
    engine::Destroy(&target);
    tw.Step();
  }
}

// An aim wider than the target misses now and then: each miss lands outside the touch box,
// the hand tries again with its time to decide, and the tap that counts lands inside. The
// same seed scatters the same way.
TEST_F(PersonHandTest, AMissedTargetIsTriedAgainAndASeedReplays) {
  HandPace pace = *PersonHand("expert", 7);
  pace.scatter = 0.25;  // a fingertip's spread against a target of the smallest touch box
  std::vector<Vec2> first;
  int misses = 0;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    PressRecorder device(tw);
    KitchenHand hand(device, pace);
    engine::GameObject& target = Target({2, 1}, {0.2f, 0.2f});
    for (int tap = 0; tap < 12; ++tap) hand.Tap(target);
    misses = hand.misses();
    EXPECT_GT(misses, 0);
    ASSERT_EQ(static_cast<int>(device.presses.size()), 12 + misses);
    int inside = 0;
    for (size_t i = 0; i < device.presses.size(); ++i) {
      const Vec2 p = device.presses[i].where;
      const bool in = std::abs(p.x - 2) <= 0.375f && std::abs(p.y - 1) <= 0.375f;
      inside += in;
      // A miss is followed by another try; the hand never gives up on a target it can reach.
      if (!in) {
        EXPECT_LT(i + 1, device.presses.size());
      }
      if (i > 0 && !in) {
        EXPECT_GE(device.presses[i].at - device.presses[i - 1].at, pace.decide);
      }
    }
    EXPECT_EQ(inside, 12);
    std::vector<Vec2> points;
    for (const auto& p : device.presses) points.push_back(p.where);
    if (run == 0) {
      first = points;
    } else {
      ASSERT_EQ(points.size(), first.size());
      for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, first[i].x);
        EXPECT_FLOAT_EQ(points[i].y, first[i].y);
      }
    }
    engine::Destroy(&target);
    tw.Step();
  }
}

namespace fs = std::filesystem;

// The real game on a copy of its content where level 1 is too short to win: from the menus
// the bot first buys every upgrade its coins cover, in its buying order, then plays level 1,
// loses it and tries it again.
TEST(CampaignTest, TheBotBuysInItsOrderAndRetriesALostLevel) {
  const fs::path root =
      fs::temp_directory_path() / ("coalside-campaign-" + std::to_string(getpid()));
  fs::remove_all(root);
  testing_support::CopyContent(root);
  const fs::path selection = root / "assets" / "scenes" / "2.SelectionScene.json";
  std::stringstream text;
  text << std::ifstream(selection).rdbuf();
  const std::string shortened = std::regex_replace(
      text.str(),
      std::regex(R"("levelNumber": "1", ("characterInScene": \d+), "playingTimeInScene": \d+)"),
      R"("levelNumber": "1", $1, "playingTimeInScene": 6)");
  ASSERT_NE(shortened, text.str());
  std::ofstream(selection) << shortened;

  // 400 coins cover all four upgrades (390); the save is fresh otherwise.
  const testing_support::GameRun run =
      testing_support::RunGame({"--headless", "--autoplay", "--hand", "expert", "--seed", "3",
                                "--seconds", "130", "--assets", (root / "assets").string(),
                                "--save-dir", (root / "save").string(), "--set", "Coins=400"});
  fs::remove_all(root);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> lines;
  std::istringstream out(run.output);
  for (std::string line; std::getline(out, line);)
    if (auto at = line.find("autoplay: "); at != std::string::npos)
      lines.push_back(line.substr(at));
  const std::vector<std::string> expected = {
      "autoplay: bought Burner for 60 before level 1",
      "autoplay: bought Fryer for 100 before level 1",
      "autoplay: bought Juicer for 80 before level 1",
      "autoplay: bought BurnProof for 150 before level 1",
      "autoplay: level 1 start coins 10",
  };
  ASSERT_GE(lines.size(), expected.size() + 3) << run.output;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
  EXPECT_EQ(lines[5].rfind("autoplay: level 1 lost", 0), 0u) << lines[5];
  EXPECT_EQ(lines[6], "autoplay: level 1 start coins 10") << "tried again";
  EXPECT_EQ(lines[7].rfind("autoplay: level 1 lost", 0), 0u) << lines[7];
}

}  // namespace
}  // namespace coalside
