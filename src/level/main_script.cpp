/*
 * Sets up the kitchen scene from the chosen level and the saved purchases. Awake publishes the
 * instance and derives the three section flags from SelectionScene; Start asks GamePlay for the
 * starting page, fills the counters, then shows sections, boosts and bought equipment. Later the
 * object serves others: GamePlay takes its pages and effects from here and reads the coins earned
 * through CoinsCounter.
 */
#include "level/main_script.hpp"

#include <charconv>

#include "ads/mob_ads_network.hpp"
#include "customers/character_manager.hpp"
#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "level/game_play.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/data/reflect.hpp"
#include "services/game_settings.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(MainScript) {
  using M = MainScript;
  f.Field("blackTexture", &M::blackTexture)
      .Field("StartingPage", &M::StartingPage)
      .Field("PausePage", &M::PausePage)
      .Field("WinningPage", &M::WinningPage)
      .Field("LosingPage", &M::LosingPage)
      .Field("bottomBar", &M::bottomBar)
      .Field("menuButton", &M::menuButton)
      .Field("customerCounterText", &M::customerCounterText)
      .Field("coinsCounterText", &M::coinsCounterText)
      .Field("LevelNumberText", &M::LevelNumberText)
      .Field("timeCounter", &M::timeCounter)
      .Field("timeCounterText", &M::timeCounterText)
      .Field("savingStartupString", &M::savingStartupString)
      .Field("yellowStarImage", &M::yellowStarImage)
      .Field("arrayOfSectionContainer", &M::arrayOfSectionContainer)
      .Field("coinsDestinationPoint", &M::coinsDestinationPoint)
      .Field("coinsSound", &M::coinsSound)
      .Field("coinRainPS", &M::coinRainPS)
      .Field("moneyRainPS", &M::moneyRainPS)
      .Field("is3CustomerMorePower", &M::is3CustomerMorePower)
      .Field("isTimeBoostPower", &M::isTimeBoostPower)
      .Field("isBurnProoferUse", &M::isBurnProoferUse)
      .Field("burner", &M::burner)
      .Field("juicer", &M::juicer)
      .Field("arrayOfFriers", &M::arrayOfFriers)
      .Field("arrayOfTrays", &M::arrayOfTrays)
      .State("isBBQPart", &M::isBBQPart)
      .State("isJuicePart", &M::isJuicePart)
      .State("isFiresPart", &M::isFiresPart)
      .Field("BBQTutorial", &M::BBQTutorial)
      .Field("JuiceTutorial", &M::JuiceTutorial)
      .Field("FriesTutorial", &M::FriesTutorial)
      .Show("isTutorial", [](const M&) { return MainScript::isTutorial; })
      .Method("HideTutorials", &M::HideTutorials);
}

// Skips leading spaces, then reads digits up to the first other character: " 120 x" gives 120 and
// "-5" gives -5. std::from_chars leaves value untouched on failure, so an empty text, a leading
// plus sign or a number too large for int gives 0.
int ParseCounter(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  std::from_chars(begin, end, value);
  return value;
}

// The on-screen text is itself the store of the coins. GamePlay adds this number to the saved
// coins on a win, so whatever is written to that text counts as earned.
int MainScript::CoinsCounter() const {
  return coinsCounterText ? ParseCounter(coinsCounterText->text) : 0;
}
void MainScript::SetCoinsCounter(int value) {
  SetText(coinsCounterText, "a coinsCounterText", std::to_string(value));
}

void MainScript::SetText(const engine::Ref<engine::Text>& field, const char* what,
                         const std::string& text) {
  if (RequireRef(field, what)) field->text = text;
}

void MainScript::Awake() {
  instance = this;
  using S = SelectionScene;
  // One dish of a section is enough to turn the section on.
  isBBQPart = S::isBBQOn || S::isSteakOn || S::isSausageOn;
  isJuicePart = S::isAppleJuiceOn || S::isOrangeJuiceOn || S::isStrawberryJuiceOn;
  isFiresPart = S::isPapperFriesOn || S::isSaltyFriesOn || S::isSpicyFriesOn;
  // The flag is static and outlives the scene, so one left set by an earlier level is cleared
  // here.
  isTutorial = false;
}

void MainScript::Start() {
  // The starting routine waits 0.1 seconds before it opens its page, so the rest of this method is
  // done by then.
  if (GamePlay* play = RequireInstance(GamePlay::instance)) play->SetGameStates(GameState::Start);
  SetText(coinsCounterText, "a coinsCounterText", "0");
  SetText(LevelNumberText, "a LevelNumberText",
          std::to_string(SelectionScene::selectedLevelNumber));
  // Must come before activeBoosts, which replaces this text when the customer boost is owned.
  SetText(customerCounterText, "a customerCounterText",
          std::to_string(SelectionScene::numberOfCharacterApears));
  LoadUserSelectedAudioState();
  activeSectionAsProgrammed();
  activeBoosts();
  UnlockPurchasedItems();
  MobAdsNetwork::HideBanner();
}

void MainScript::LoadUserSelectedAudioState() {
  GameSettings::ApplySound();
}

void MainScript::activeSectionAsProgrammed() {
  // A container the scene does not have is skipped without a report.
  auto show = [this](size_t i) {
    if (i < arrayOfSectionContainer.size() && arrayOfSectionContainer[i])
      arrayOfSectionContainer[i]->SetActive(true);
  };
  // The first matching row wins; a level with all three sections shows barbecue and juice.
  if (isBBQPart && isJuicePart) {
    show(0);
    show(1);
  } else if (isBBQPart && isFiresPart) {
    // Barbecue with fries uses container 3 for the fries, where the rows without barbecue use 2.
    show(0);
    show(3);
  } else if (isBBQPart) {
    show(0);
  } else if (isJuicePart && isFiresPart) {
    show(1);
    show(2);
  } else if (isJuicePart) {
    show(1);
  } else if (isFiresPart) {
    show(2);
  }
}

// Applies two of the saved boosts; the time boost is added in GamePlay::LevelTimeLimit instead.
void MainScript::activeBoosts() {
  if (SavedProgress::IsSet(keys::k3CustomerMorePower)) {
    if (CharacterManager* flow = RequireInstance(CharacterManager::instance))
      flow->GenerateCharactersForThisScene(3);
    // With numberOfCharacterApears at 10 here, the text reads 13.
    SetText(customerCounterText, "a customerCounterText",
            std::to_string(SelectionScene::numberOfCharacterApears + 3));
  }
  // Hides only the display; the level's time limit is not touched here.
  if (SavedProgress::IsSet(keys::kRemoveTimeBarPower) && RequireRef(timeCounter, "a timeCounter"))
    timeCounter->SetActive(false);
}

// Equipment is only ever switched on here. An item that was not bought stays as the scene has it,
// and a burn-proof flag already set in the scene is kept.
void MainScript::UnlockPurchasedItems() {
  // Grill and fryer items read it as they come onto the counter.
  isBurnProoferUse = isBurnProoferUse || SavedProgress::IsSet(keys::kIsBurnProofPurchased);
  if (SavedProgress::IsSet(keys::kIsBurnerPurchased) && RequireRef(burner, "a burner"))
    burner->SetActive(true);
  if (SavedProgress::IsSet(keys::kIsJuicerPurchased) && RequireRef(juicer, "a juicer"))
    juicer->SetActive(true);
  if (SavedProgress::IsSet(keys::kIsFryerPurchased)) {
    // Each fryer goes with the fries tray of the same place.
    for (size_t i = 0; i < arrayOfFriers.size(); ++i) {
      const std::string place = " at place " + std::to_string(i);
      // A missing fryer also leaves its tray unfilled, but the next place is still handled.
      if (!RequireRef(arrayOfFriers[i], "a fryer in arrayOfFriers" + place)) continue;
      arrayOfFriers[i]->SetActive(true);
      // The two lists are paired by index and may differ in length; a fryer without a tray is
      // shown all the same, and the tray is reported.
      if (i < arrayOfTrays.size() && arrayOfTrays[i])
        arrayOfTrays[i]->itemThatAreCurrentlyGenerate = 4;
      else
        ReportMissing(gameObject(), "a fries tray in arrayOfTrays" + place);
    }
  }
}

// Also called by GamePlay when a level ends, so no tutorial stays up under the ending page. The
// loop goes over pointers to the fields, and tutorials the scene lacks are skipped.
void MainScript::HideTutorials() {
  for (auto* t : {&BBQTutorial, &JuiceTutorial, &FriesTutorial})
    if (*t) (*t)->SetActive(false);
  isTutorial = false;
}

}  // namespace coalside
