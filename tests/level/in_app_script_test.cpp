#include "level/in_app_script.hpp"

#include <string>

#include "level/level_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"

namespace coalside {
namespace {

// The shop as the level selection carries it, bought from with the pointer.
class InAppScriptTest : public LevelTest {
 protected:
  static constexpr const char* kPopUp = "HUD/Shop/PopUp";

  void OpenShop(int coins) {
    SavedProgress::Set(keys::kCoins, coins);
    tw().LoadScene("2.SelectionScene");
    tw().Tap("HUD/ShopButton");
  }
  static std::string BuyButton(const std::string& page, const std::string& item) {
    return std::string(kPopUp) + "/" + page + "/" + item + "/Buy";
  }
  bool Shown(const std::string& path) { return tw().Get(path).activeInHierarchy(); }
  bool Pressable(const std::string& buy) {
    return tw().Get(buy).GetComponent<engine::Button>()->interactable;
  }
  // Bought: not pressable, "Bought" instead of the price.
  bool LooksBought(const std::string& buy) {
    const bool bought = tw().Get(buy + "/Bought").activeSelf();
    EXPECT_EQ(bought, !tw().Get(buy + "/Price").activeSelf()) << buy;
    EXPECT_EQ(bought, !Pressable(buy)) << buy;
    return bought;
  }
  void ShowBoosts() { tw().Tap(std::string(kPopUp) + "/BoostsTab"); }
};

// Every item at its price from the binding: exactly enough leaves 0, one coin short changes
// nothing and says so, a negative balance buys nothing.
TEST_F(InAppScriptTest, ThePriceTable) {
  struct Item {
    const char* page;
    const char* name;
    SavedKey key;
    int price;
  };
  const Item items[] = {
      {"UpgradesPage", "Burner", keys::kIsBurnerPurchased, 60},
      {"UpgradesPage", "Fryer", keys::kIsFryerPurchased, 100},
      {"UpgradesPage", "Juicer", keys::kIsJuicerPurchased, 80},
      {"BoostsPage", "MoreCustomers", keys::k3CustomerMorePower, 120},
      {"BoostsPage", "UnlockLevels", keys::kUnlockAllLevels, 300},
      {"BoostsPage", "TimeBoost", keys::kTimeBoostPower, 150},
      {"BoostsPage", "NoTimeBar", keys::kRemoveTimeBarPower, 250},
  };
  struct Balance {
    const char* name;
    int coins(int price) const { return negative ? -5 : price + overPrice; }
    int overPrice;
    bool negative;
    bool sold;
  };
  const Balance balances[] = {{"exactly enough", 0, false, true},
                              {"one short", -1, false, false},
                              {"negative balance", 0, true, false}};
  for (const Item& item : items) {
    for (const Balance& b : balances) {
      SCOPED_TRACE(std::string(item.name) + ", " + b.name);
      Fresh();
      const int coins = b.coins(item.price);
      OpenShop(coins);
      if (std::string(item.page) == "BoostsPage") ShowBoosts();
      const std::string buy = BuyButton(item.page, item.name);
      ASSERT_TRUE(Shown(buy));
      ASSERT_TRUE(Pressable(buy));
      tw().Tap(buy);
      EXPECT_EQ(SavedProgress::Get(keys::kCoins), b.sold ? 0 : coins);
      EXPECT_EQ(SavedProgress::Get(item.key), b.sold ? 1 : 0);
      EXPECT_EQ(LooksBought(buy), b.sold);
      EXPECT_EQ(Shown(std::string(kPopUp) + "/NotEnoughCoins"), !b.sold);
      tw().StepSeconds(InAppScript::kNoticeSeconds + 0.1);
      EXPECT_FALSE(Shown(std::string(kPopUp) + "/NotEnoughCoins"));
    }
  }
  EXPECT_TRUE(tw().Errors().empty()) << tw().Errors().front();
}

// Bought once: a second press, or the binding called again, charges nothing; the next visit
// and the other screen show it bought.
TEST_F(InAppScriptTest, AnItemIsBoughtOnceAndStaysBought) {
  OpenShop(200);
  const std::string burner = BuyButton("UpgradesPage", "Burner");
  tw().Tap(burner);
  tw().Tap(burner);
  tw().Get("HUD/Shop").GetComponent<InAppScript>()->purchaseBurner(60);
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 140);
  EXPECT_FALSE(Shown(std::string(kPopUp) + "/NotEnoughCoins"));

  tw().LoadScene("1.MainScene");
  tw().Tap("Canvas/ShopButton");
  EXPECT_TRUE(LooksBought("Canvas/Shop/PopUp/UpgradesPage/Burner/Buy"));
  EXPECT_FALSE(LooksBought("Canvas/Shop/PopUp/UpgradesPage/Juicer/Buy"));
  tw().LoadScene("2.SelectionScene");
  tw().Tap("HUD/ShopButton");
  EXPECT_TRUE(LooksBought(burner));
}

// Opening dims the screen, hides the screen's buttons and catches presses meant for what is
// behind; the close button and Back each close it again, and that Back press stays in the
// shop instead of leaving the screen.
TEST_F(InAppScriptTest, OpenAndCloseByMouseAndBack) {
  for (bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "Back" : "close button");
    Fresh();
    OpenShop(0);
    EXPECT_TRUE(Shown(kPopUp));
    EXPECT_FALSE(Shown("HUD/ShopButton"));
    EXPECT_FALSE(Shown("HUD/NextButton"));
    EXPECT_GE(tw().Get("HUD/Shop/Dim").GetComponent<engine::Image>()->color.a, 0.5f);
    // Level 1 lies under the pop-up's dimming: the press goes nowhere.
    tw().Tap("Levels/Level1");
    tw().StepSeconds(1.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "2.SelectionScene");
    if (byBack) {
      engine::Input::Queue({engine::Input::EventType::BackDown, {}});
      tw().StepSeconds(0.5);
      engine::Input::Queue({engine::Input::EventType::BackUp, {}});
      tw().Step();
    } else {
      tw().Tap(std::string(kPopUp) + "/CloseButton");
    }
    EXPECT_FALSE(Shown(kPopUp));
    EXPECT_TRUE(Shown("HUD/ShopButton"));
    EXPECT_TRUE(Shown("HUD/NextButton"));
    EXPECT_EQ(tw().Get("HUD/Shop/Dim").GetComponent<engine::Image>()->color.a, 0.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "2.SelectionScene");
  }
}

// The unlock-all boost opens every level button at once; an upgrade bought here is in the
// next level.
TEST_F(InAppScriptTest, PurchasesTakeEffect) {
  OpenShop(360);
  tw().Tap(BuyButton("UpgradesPage", "Burner"));
  ShowBoosts();
  tw().Tap(BuyButton("BoostsPage", "UnlockLevels"));
  EXPECT_EQ(SavedProgress::Get(keys::kCoins), 0);
  tw().Tap(std::string(kPopUp) + "/CloseButton");
  EXPECT_TRUE(tw().Get("Levels/Level20").GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(tw().Get("Levels/Level20/Unlocked").activeSelf());

  tw().Tap("Levels/Level1");
  ASSERT_TRUE(tw().StepUntil(
      [] { return engine::SceneManager::GetActiveScene().name == "3.GamePlayScene"; }, 10));
  tw().Step();
  EXPECT_TRUE(tw().Get("Kitchen/BBQSection/ExtraBurner").activeInHierarchy());
}

}  // namespace
}  // namespace coalside
