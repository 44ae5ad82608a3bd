/*
 * Runs the shop pop-up from opening to paid item. OpenPanel and ClosePanel swap the pop-up with
 * the screen's own buttons and tell PopUpStack, whose callback leads back to ClosePanel. The
 * purchase methods hand their key, button row and index to Buy, which lets SavedProgress charge
 * the price and then has MarkBought change the button. The saved keys are the record of what was
 * bought: CheckWhatToActive repaints the buttons from them at start, on opening and through
 * OnEnabled.
 */
#include "level/in_app_script.hpp"

#include "level/level_selection_button.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "services/pop_up_stack.hpp"

namespace coalside {

using engine::Button;
using engine::GameObject;
using engine::Ref;

ENGINE_REGISTER(InAppScript) {
  using S = InAppScript;
  f.Field("blackTexture", &S::blackTexture)
      .Field("inAppPopUp", &S::inAppPopUp)
      .Field("shopButton", &S::shopButton)
      .Field("arrayOfButtonsToHide", &S::arrayOfButtonsToHide)
      .Field("arrayOfPanels", &S::arrayOfPanels)
      .Field("arrayOfPanelsButtons", &S::arrayOfPanelsButtons)
      .Field("arrayOfUpgradeButtons", &S::arrayOfUpgradeButtons)
      .Field("arrayOfLevelButtons", &S::arrayOfLevelButtons)
      .Field("arrayOfBoostButtons", &S::arrayOfBoostButtons)
      .Field("notEnoughCoinsNotice", &S::notEnoughCoinsNotice)
      .Method("OpenPanel", &S::OpenPanel)
      .Method("ClosePanel", &S::ClosePanel)
      .Method("TurnOnThisPage", &S::TurnOnThisPage)
      .Method("OnEnabled", &S::OnEnabled)
      .Method("purchaseBurner", &S::purchaseBurner)
      .Method("purchaseFryer", &S::purchaseFryer)
      .Method("purchaseJuicer", &S::purchaseJuicer)
      .Method("purchaseBurnProof", &S::purchaseBurnProof)
      .Method("Buy3CustomerBoost", &S::Buy3CustomerBoost)
      .Method("BuyUnlockAllLevels", &S::BuyUnlockAllLevels)
      .Method("BuyTimeBoost", &S::BuyTimeBoost)
      .Method("BuyRemoveTimeBarPower", &S::BuyRemoveTimeBarPower);
}

namespace {

// The items: which key each button of which row stands for.
struct Item {
  const SavedKey* key;
  bool boost;
  size_t index;
};
// Row and index must match those the purchase methods pass to Buy: purchaseJuicer marks upgrade
// button 2 right after the sale, and this table marks the same button when the screen next starts.
constexpr Item kItems[] = {
    {&keys::kIsBurnerPurchased, false, 0}, {&keys::kIsFryerPurchased, false, 1},
    {&keys::kIsJuicerPurchased, false, 2}, {&keys::kIsBurnProofPurchased, false, 3},
    {&keys::k3CustomerMorePower, true, 0}, {&keys::kUnlockAllLevels, true, 1},
    {&keys::kTimeBoostPower, true, 2},     {&keys::kRemoveTimeBarPower, true, 3},
};

// Empty places in the list are skipped.
void SetShown(const std::vector<Ref<GameObject>>& objects, bool on) {
  for (const auto& o : objects)
    if (o) o->SetActive(on);
}

}  // namespace

void InAppScript::Update() {
  PopUpStack::BackReachesScreen();
}

// Bought items are marked on hidden pages too; then page 0 is shown, whichever page the scene left
// active.
void InAppScript::Start() {
  CheckWhatToActive();
  TurnOnThisPage(0);
}

void InAppScript::OnEnabled() {  // NOLINT(bugprone-virtual-near-miss): see the header
  CheckWhatToActive();
}

// Only adds the bought look. A button whose key is not set keeps the look it has, so calling this
// again changes nothing for it.
void InAppScript::CheckWhatToActive() {
  for (const Item& item : kItems)
    if (SavedProgress::IsSet(*item.key))
      MarkBought(item.boost ? arrayOfBoostButtons : arrayOfUpgradeButtons, item.index);
}

// Hides the pages and frees the tabs before x is checked, so a bad number leaves no page open.
// With two pages, 1 shows the second and locks its tab, while 2 is reported as missing.
void InAppScript::TurnOnThisPage(int x) {
  for (auto& page : arrayOfPanels)
    if (page) page->SetActive(false);
  for (auto& tab : arrayOfPanelsButtons)
    if (tab) tab->interactable = true;
  // A negative x wraps to a huge index here, so x itself is tested before i is used.
  const auto i = static_cast<size_t>(x);
  if (x < 0 || i >= arrayOfPanels.size() || !arrayOfPanels[i]) {
    ReportMissing(gameObject(), "page " + std::to_string(x) + " of arrayOfPanels");
    return;
  }
  arrayOfPanels[i]->SetActive(true);
  // The open page's tab cannot be pressed again; a page without a tab still opens.
  if (i < arrayOfPanelsButtons.size() && arrayOfPanelsButtons[i])
    arrayOfPanelsButtons[i]->interactable = false;
}

void InAppScript::SetDim(float alpha) {
  // The dimming keeps the colour the scene gave it; only its strength changes.
  if (!blackTexture) return;
  engine::Color c = blackTexture->color;
  c.a = alpha;
  blackTexture->color = c;
}

void InAppScript::OpenPanel() {
  SetDim(0.5f);
  if (inAppPopUp) inAppPopUp->SetActive(true);
  if (shopButton) shopButton->SetActive(false);
  SetShown(arrayOfButtonsToHide, false);
  // The save may have changed since Start, so the buttons are repainted on each opening.
  CheckWhatToActive();
  // The pop-up's pointer identifies this entry: ClosePanel passes the same one to Closed.
  PopUpStack::Opened(this, inAppPopUp.get(), [this] { ClosePanel(); });
}

void InAppScript::ClosePanel() {
  SetDim(0);
  // The notice may still be waiting for its timed hide; it goes now with the pop-up.
  HideNotice();
  if (inAppPopUp) inAppPopUp->SetActive(false);
  if (shopButton) shopButton->SetActive(true);
  SetShown(arrayOfButtonsToHide, true);
  PopUpStack::Closed(inAppPopUp.get());
}

// True only when this call made the sale. With 50 coins and a price of 80 the store refuses, the
// key stays unset and the notice shows.
bool InAppScript::Buy(int32_t price, const SavedKey& key, std::vector<Ref<Button>>& buttons,
                      size_t index) {
  // Every item is sold once: a second call (a binding fired twice) charges nothing.
  if (SavedProgress::IsSet(key)) return false;
  // Checked and charged by the store on the save's own balance: another copy of the game may
  // have spent the coins, or bought the item, since this one read them.
  if (!SavedProgress::Buy(price, key)) {
    if (SavedProgress::IsSet(key))
      MarkBought(buttons, index);
    else
      ShowNotice();
    return false;
  }
  MarkBought(buttons, index);
  return true;
}

void InAppScript::MarkBought(std::vector<Ref<Button>>& buttons, size_t index) {
  // By now the key is set, so a missing button costs the bought look but not the item.
  if (index >= buttons.size() || !buttons[index]) {
    ReportMissing(gameObject(), "item button " + std::to_string(index));
    return;
  }
  Button& button = *buttons[index];
  button.interactable = false;
  GameObject* o = button.gameObject();
  if (GameObject* price = o->Find("Price")) price->SetActive(false);
  if (GameObject* bought = o->Find("Bought")) bought->SetActive(true);
}

void InAppScript::ShowNotice() {
  if (!notEnoughCoinsNotice) return;
  notEnoughCoinsNotice->SetActive(true);
  // The hide comes later, from the timer. If ClosePanel has hidden the notice by then, hiding it
  // again does no harm.
  Invoke([this] { HideNotice(); }, kNoticeSeconds);
}

void InAppScript::HideNotice() {
  if (notEnoughCoinsNotice) notEnoughCoinsNotice->SetActive(false);
}

void InAppScript::purchaseBurner(int32_t price) {
  Buy(price, keys::kIsBurnerPurchased, arrayOfUpgradeButtons, 0);
}
void InAppScript::purchaseFryer(int32_t price) {
  Buy(price, keys::kIsFryerPurchased, arrayOfUpgradeButtons, 1);
}
void InAppScript::purchaseJuicer(int32_t price) {
  Buy(price, keys::kIsJuicerPurchased, arrayOfUpgradeButtons, 2);
}
void InAppScript::purchaseBurnProof(int32_t price) {
  Buy(price, keys::kIsBurnProofPurchased, arrayOfUpgradeButtons, 3);
}
void InAppScript::Buy3CustomerBoost(int32_t price) {
  Buy(price, keys::k3CustomerMorePower, arrayOfBoostButtons, 0);
}
void InAppScript::BuyTimeBoost(int32_t price) {
  Buy(price, keys::kTimeBoostPower, arrayOfBoostButtons, 2);
}
void InAppScript::BuyRemoveTimeBarPower(int32_t price) {
  Buy(price, keys::kRemoveTimeBarPower, arrayOfBoostButtons, 3);
}

// LevelSelectionButton reads this key only in its Start, so buttons already on screen would stay
// locked without the walk below.
void InAppScript::BuyUnlockAllLevels(int32_t price) {
  if (!Buy(price, keys::kUnlockAllLevels, arrayOfBoostButtons, 1)) return;
  // The level buttons of this screen open at once.
  engine::World::Current().ForEachObject([](GameObject* o) {
    if (auto* level = o->GetComponent<LevelSelectionButton>()) level->ShowUnlocked();
  });
}

}  // namespace coalside
