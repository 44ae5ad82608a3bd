#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

// The coin shop: a pop-up with tab pages where saved coins buy permanent upgrades and boosts.
// A purchase takes the price from "Coins" and sets the item's key to 1; the level applies what
// was bought when it starts. Prices are the arguments of the item buttons' bindings. A refused
// purchase shows the not-enough-coins notice for a moment. A bought item's button is no longer
// interactable and, when it has them, hides its child "Price" and shows its child "Bought".
class InAppScript : public engine::Behaviour {
  ENGINE_COMPONENT(InAppScript)
 public:
  static constexpr float kNoticeSeconds = 1.5f;

  engine::Ref<engine::Image> blackTexture;
  engine::Ref<engine::GameObject> inAppPopUp;
  engine::Ref<engine::GameObject> shopButton;
  std::vector<engine::Ref<engine::GameObject>> arrayOfButtonsToHide;
  std::vector<engine::Ref<engine::GameObject>> arrayOfPanels;
  std::vector<engine::Ref<engine::Button>> arrayOfPanelsButtons;
  // 0 burner, 1 fryer, 2 juicer, 3 burn-proof.
  std::vector<engine::Ref<engine::Button>> arrayOfUpgradeButtons;
  std::vector<engine::Ref<engine::Button>> arrayOfLevelButtons;
  // 0 three more customers, 1 unlock all levels, 2 time boost, 3 remove time bar.
  std::vector<engine::Ref<engine::Button>> arrayOfBoostButtons;
  engine::Ref<engine::GameObject> notEnoughCoinsNotice;

  void Start() override;
  // Lets Back close the pop-up on a screen with no Back action of its own.
  void Update() override;
  void OpenPanel();
  void ClosePanel();
  void TurnOnThisPage(int x);
  // Called by name from the content, never by the engine (it is not OnEnable).
  void OnEnabled();  // NOLINT(bugprone-virtual-near-miss)

  void purchaseBurner(int32_t price);
  void purchaseFryer(int32_t price);
  void purchaseJuicer(int32_t price);
  void purchaseBurnProof(int32_t price);
  void Buy3CustomerBoost(int32_t price);
  void BuyUnlockAllLevels(int32_t price);
  void BuyTimeBoost(int32_t price);
  void BuyRemoveTimeBarPower(int32_t price);

 private:
  void CheckWhatToActive();
  // False (and the notice) when the balance would fall below 0.
  bool Buy(int32_t price, const SavedKey& key, std::vector<engine::Ref<engine::Button>>& buttons,
           size_t index);
  void MarkBought(std::vector<engine::Ref<engine::Button>>& buttons, size_t index);
  void ShowNotice();
  void HideNotice();
  void SetDim(float alpha);
};

}  // namespace coalside
