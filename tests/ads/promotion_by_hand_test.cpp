// A new player's road to the promotion: level 2 won at the counter by hand, the promoted
// game shown and closed, the level won again and the promoted link followed.
#include "ads/game_manager.hpp"
#include "ads/promotion_server.hpp"
#include "customers/gameplay_fixture.hpp"
#include "platform/net/http.hpp"
#include "support/kitchen_hand.hpp"
#include "support/promo_test_server.hpp"

namespace coalside::customers_test {
namespace {

class PromotionByHandTest : public GameplayTest {
 public:
  PromotionByHandTest() { Clean(); }
  ~PromotionByHandTest() override { Clean(); }
  static void Clean() {
    GameManager::Instance() = GameManager{};
    PromotionServer::SetOverride(std::string());
    engine::Http::Shutdown();
  }

  // Serves every customer of the level that is open and waits for the promotion to stand.
  void WinAndSeeThePromotion() {
    Play();
    const int customers = SelectionScene::numberOfCharacterApears;
    ASSERT_EQ(static_cast<int>(hand.ServeCustomers(customers).size()), customers)
        << hand.lastError();
    ASSERT_TRUE(tw.StepUntil([] { return GamePlay::instance->GameStates() == GameState::End; }, 5));
    ASSERT_TRUE(tw.StepUntil([] { return engine::Time::timeScale() == 0; }, 2));
    EXPECT_TRUE(tw.Get("Canvas/WinningPage").activeSelf());
    EXPECT_FLOAT_EQ(tw.Get("Canvas/PromoPopUp/Panel").localPosition().x, 0);
  }

  testing_support::KitchenHand hand{tw};
};

TEST_F(PromotionByHandTest, LevelTwoWonTwiceShowsThePromotionThenFollowsItsLink) {
  testing_support::PromoTestServer server(testing_support::PromoTestServer::Behaviour::Answers);
  PromotionServer::SetOverride(server.url());
  UseLevel(2);
  Load();
  WinAndSeeThePromotion();
  EXPECT_NE(GameManager::Instance().texture, nullptr);
  tw.Tap("Canvas/PromoPopUp/Panel/CloseButton");
  tw.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

  // The winning page's buttons work again once the pop-up has gone.
  tw.Tap("Canvas/WinningPage/ReplayButton");
  ASSERT_TRUE(tw.StepUntil(
      [] { return GamePlay::instance && GamePlay::instance->GameStates() == GameState::Start; },
      10));
  WinAndSeeThePromotion();
  tw.Tap("Canvas/PromoPopUp/Panel/LinkButton");
  tw.Step();
  EXPECT_TRUE(tw.Logged("open https://example.org/other-game"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

}  // namespace
}  // namespace coalside::customers_test
