#include "customers/character_manager.hpp"

#include <set>

#include "customers/gameplay_fixture.hpp"
#include "platform/core/world.hpp"

namespace coalside::customers_test {
namespace {

using CharacterManagerTest = GameplayTest;

// One range on its own, for each number of free seats, over many seeds: with one or two free
// seats it seats one customer; with more, between one and all but one of them.
TEST_F(CharacterManagerTest, RangeSizeDependsOnTheFreeSeats) {
  struct Case {
    int freeSeats;
    std::set<int> sizes;  // every size seen over the seeds, exactly
  };
  const Case cases[] = {{1, {1}}, {2, {1}}, {3, {1, 2}}, {4, {1, 2, 3}}};
  UseGrillLevel(0);
  Load();
  // Game time runs fast here: only the seatings are counted, not when they happen.
  engine::Time::SetTimeScale(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freeSeats) + " free seats");
    std::set<int> sizes;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      for (int i = c.freeSeats; i < kSeats; ++i) Occupy(i);
      Flow().GenerateCharactersForThisScene(
          kSeats - static_cast<int>(Flow().arrayOfCharactersInScene.size()));
      const size_t queued = Flow().arrayOfCharactersInScene.size();
      engine::Random::Seed(seed);
      Flow().StartCoroutine(Flow().SendRangeOfCharacters());
      // Long enough for three seatings 2.1 s apart.
      tw.StepSeconds(7.0 / 20);
      const int seated = static_cast<int>(queued - Flow().arrayOfCharactersInScene.size());
      sizes.insert(seated);
      // Clear the restaurant for the next range.
      for (int i = 0; i < kSeats; ++i) {
        for (auto& child : Seat(i).children()) engine::Destroy(child.get());
        for (auto& tray : TrayPoint(i).children()) engine::Destroy(tray.get());
      }
      tw.Step();
    }
    EXPECT_EQ(sizes, c.sizes);
  }
}

// The first range of a level without customers finds nobody to come and every seat empty.
TEST_F(CharacterManagerTest, LevelWithoutCustomersEndsATenthOfASecondAfterPlay) {
  UseGrillLevel(0);
  Load();
  Play();
  int frames = 0;
  while (!tw.Logged(kAllServed) && frames < kFps) {
    tw.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, kFps / 10.0, 2);
  EXPECT_EQ(GamePlay::instance->GameStates(), GameState::End);
  EXPECT_EQ(Count(kSending), 0);
  // Nobody was due, so nobody was missed.
  tw.StepSeconds(0.5);
  EXPECT_TRUE(tw.Logged("Game is in the Winning state"));
}

// While a paid customer counts its coins it still sits on its seat, with the coin burst
// beside it, and a range started then finds no seat.
TEST_F(CharacterManagerTest, SeatOfACustomerCountingCoinsIsNotFree) {
  UseGrillLevel(2);
  Load();
  for (int i = 1; i < kSeats; ++i) Occupy(i);
  Play();
  ASSERT_EQ(WaitForOrder(), 0);
  FinishTray(0);
  CharacterController* first = CustomerAt(0);
  HandOver(0, 0);
  ASSERT_TRUE(first->customerGoingHome);
  // The coins burst a second after the hand-over and are counted from two seconds on.
  tw.StepSeconds(1.5);
  EXPECT_NE(Seat(0).Find("CoinBurst"), nullptr);
  EXPECT_EQ(CustomerAt(0), first);
  EXPECT_FALSE(IsFree(0));
  Flow().StartCoroutine(Flow().SendRangeOfCharacters());
  tw.StepSeconds(0.3);
  EXPECT_EQ(Flow().arrayOfCharactersInScene.size(), 1u);
  EXPECT_EQ(CustomerAt(0), first);
  // Once it has detached, the range it starts itself seats the next customer there.
  ASSERT_TRUE(tw.StepUntil([&] { return IsFree(0); }, 1));
  EXPECT_EQ(Seat(0).Find("CoinBurst"), nullptr);
  EXPECT_EQ(CoinsCounter(), 10);
  ASSERT_TRUE(tw.StepUntil([&] { return CustomerAt(0) != nullptr; }, 2));
  EXPECT_TRUE(Flow().arrayOfCharactersInScene.empty());
}

// Neighbouring queue entries never share a figure, across the three extra customers of the
// boost too; with a single figure the draw repeats it instead of never ending.
TEST_F(CharacterManagerTest, QueueFiguresDifferFromTheirNeighbours) {
  UseGrillLevel(12);
  SavedProgress::Set(keys::k3CustomerMorePower, 1);
  Load();
  auto figures = [&] {
    std::vector<std::string> out;
    for (auto& c : Flow().arrayOfCharactersInScene)
      out.push_back(c->GetComponent<CharacterController>()->characterAnimatorName);
    return out;
  };
  std::vector<std::string> queue = figures();
  ASSERT_EQ(queue.size(), 15u);
  EXPECT_EQ(
      tw.Get("Canvas/StatusBar/CustomersPanel/CustomersText").GetComponent<engine::Text>()->text,
      "15");
  for (size_t k = 1; k < queue.size(); ++k) EXPECT_NE(queue[k], queue[k - 1]) << "entry " << k;
  EXPECT_GT(std::set<std::string>(queue.begin(), queue.end()).size(), 2u);

  Flow().arrayOfTotalCharacter.resize(1);
  Flow().GenerateCharactersForThisScene(3);
  queue = figures();
  ASSERT_EQ(queue.size(), 18u);
  for (size_t k = 15; k < 18; ++k) EXPECT_EQ(queue[k], "Customer1");
}

}  // namespace
}  // namespace coalside::customers_test
