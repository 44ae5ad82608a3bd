// Pages, pop-ups and tutorial panels over the kitchen take the presses they cover, whether the
// station under them reads the pointer itself (the grill) or waits for presses on its collider
// (the fries maker).
#include "customers/gameplay_fixture.hpp"
#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

enum class Cover { Nothing, PausePage, LosingPage };
enum class Station { Grill, FriesMaker };

struct CoverCase {
  const char* name;
  Cover cover;
  Station station;
  bool taken;  // the station did what the gesture asks
};

void PrintTo(const CoverCase& c, std::ostream* os) {
  *os << c.name;
}

class PagesOverKitchenTest : public GameplayTest, public ::testing::WithParamInterface<CoverCase> {
 public:
  testing_support::KitchenHand hand{tw};

  // A seat whose customer waits for a grill dish, or -1.
  int GrillSeat() {
    int seat = -1;
    tw.StepUntil(
        [&] {
          for (int i = 0; i < kSeats; ++i)
            if (hand.GrillItem(i)) return (seat = i) >= 0;
          return false;
        },
        30);
    return seat;
  }
};

// Level 2 serves only grill dishes; level 15 has the fries counter.
TEST_P(PagesOverKitchenTest, TheCoverTakesThePress) {
  const CoverCase& c = GetParam();
  UseLevel(c.station == Station::Grill ? 2 : 15);
  Load();
  Play();
  const int seat = c.station == Station::Grill ? GrillSeat() : -1;
  if (c.station == Station::Grill) {
    ASSERT_GE(seat, 0);
  }
  if (c.cover == Cover::PausePage) {
    tw.Tap("Canvas/StatusBar/MenuButton");
    tw.StepSeconds(0.3);
    ASSERT_TRUE(tw.Get("Canvas/PausePage").activeInHierarchy());
  } else if (c.cover == Cover::LosingPage) {
    GamePlay::instance->SetGameStates(GameState::End);
    tw.StepSeconds(1);
    ASSERT_TRUE(tw.Get("Canvas/LosingPage").activeInHierarchy());
  }
  if (c.station == Station::Grill) {
    EXPECT_EQ(hand.PutOnBurner(seat), c.taken) << hand.lastError();
  } else {
    engine::GameObject* maker = hand.FriesMaker();
    ASSERT_NE(maker, nullptr);
    hand.Tap(*maker);
    EXPECT_EQ(maker->GetComponent<ClickToItemGenerationScript>()->isStart, c.taken);
  }
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Covers, PagesOverKitchenTest,
    ::testing::Values(
        CoverCase{"GrillInPlay", Cover::Nothing, Station::Grill, true},
        CoverCase{"GrillUnderThePausePage", Cover::PausePage, Station::Grill, false},
        CoverCase{"GrillAfterALostLevel", Cover::LosingPage, Station::Grill, false},
        CoverCase{"FriesInPlay", Cover::Nothing, Station::FriesMaker, true},
        CoverCase{"FriesUnderThePausePage", Cover::PausePage, Station::FriesMaker, false},
        CoverCase{"FriesAfterALostLevel", Cover::LosingPage, Station::FriesMaker, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace coalside::customers_test
