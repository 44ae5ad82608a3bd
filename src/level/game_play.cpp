#include "level/game_play.hpp"

#include "customers/character_manager.hpp"
#include "frontend/sound_manager.hpp"
#include "level/main_script.hpp"
#include "level/progress/saved_progress.hpp"
#include "level/progress/selection_scene.hpp"
#include "level/progress/stars.hpp"
#include "level/scene_time_manager.hpp"
#include "level/winning_stars.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/tweens.hpp"

namespace coalside {

ENGINE_REGISTER(GamePlay) {
  f.State("gameStates", &GamePlay::gameStates);
}

namespace {

// A text of a page; what the page lacks is logged once and the rest of the page still fills.
void SetChildText(const engine::Component& asker, engine::GameObject* page, const char* child,
                  const std::string& text) {
  if (engine::Ref<engine::GameObject> o = asker.RequireChild(page, child))
    if (engine::Ref<engine::Text> t = asker.Require<engine::Text>(o.get())) t->text = text;
}

void PlayPopUp() { SoundManager::instance->PlayEffect(SoundManager::instance->popUpSound); }

// The cross-promotion pop-up, when the scene has one.
void ShowCrossPromotion() {
  engine::World::Current().ForEachObject([](engine::GameObject* o) {
    if (engine::Component* c = o->GetComponentByName("ShowImage"))
      if (const engine::MethodInfo* m = c->type().FindMethod("showimage")) m->call(*c, nullptr);
  });
}

}  // namespace

void GamePlay::Awake() { instance = this; }

int32_t GamePlay::LevelTimeLimit() {
  // The bought time boost gives every level 30 more seconds.
  int32_t boost = SavedProgress::IsSet(keys::kTimeBoostPower) ? 30 : 0;
  return SelectionScene::selectedTimeForThisLevel + boost;
}

void GamePlay::SetGameStates(GameState value) {
  gameStates = value;
  if (value == GameState::End)
    EndingState();
  else if (value == GameState::Start)
    StartCoroutine(StartingState());
}

engine::Routine GamePlay::StartingState() {
  engine::Log::Info("------------- Game is in the starting state ---------------");
  co_await engine::Wait(0.1);
  MainScript& main = *MainScript::instance;
  main.menuButton->SetActive(false);
  engine::Tweens::Color(main.blackTexture, engine::Color::Black(0.5f), 0.5f);
  PlayPopUp();
  engine::Tweens::Scale(main.StartingPage, 1.0f, 0.5f);
  engine::GameObject* page = main.StartingPage.get();
  SetChildText(*this, page, "LevelNumberText", std::to_string(SelectionScene::selectedLevelNumber));
  SetChildText(*this, page, "CustomerNumberText", std::to_string(SelectionScene::numberOfCharacterApears));
  SetChildText(*this, page, "TimeText", SceneTimeManager::Format(static_cast<float>(LevelTimeLimit())));
  SetChildText(*this, page, "CoinText", std::to_string(SelectionScene::TargetCoinsForThisLevel));
}

void GamePlay::EndingState() {
  // The timer and the customer flow may both end a level; only the first ending counts.
  if (ended_) return;
  ended_ = true;
  engine::Log::Info("------------- Game is in the Ending state ---------------");
  MainScript::instance->HideTutorials();
  if (CharacterManager::instance->numberOfCustomerServed < SelectionScene::numberOfCharacterApears)
    StartCoroutine(LosingState());
  else
    StartCoroutine(WinningState());
}

engine::Routine GamePlay::LosingState() {
  engine::Log::Info("------------- Game is in the losing state ---------------");
  co_await engine::Wait(0.1);
  MainScript& main = *MainScript::instance;
  PlayPopUp();
  main.LosingPage->SetActive(true);
  engine::Tweens::Scale(main.LosingPage, 0.8f, 0.5f);
}

engine::Routine GamePlay::WinningState() {
  engine::Log::Info("------------- Game is in the Winning state ---------------");
  const int level = SelectionScene::selectedLevelNumber;
  if (level == 2) ShowCrossPromotion();
  co_await engine::Wait(0.1);
  MainScript& main = *MainScript::instance;
  if (main.coinRainPS) main.coinRainPS->Play();
  if (main.moneyRainPS) main.moneyRainPS->Play();
  const int earned = main.CoinsCounter();
  SavedProgress::Set(keys::kCoins, SavedProgress::Get(keys::kCoins) + earned);
  engine::Tweens::Color(main.blackTexture, engine::Color::Black(0.5f), 0.5f);
  main.WinningPage->SetActive(true);
  PlayPopUp();
  engine::Tweens::Scale(main.WinningPage, 1.0f, 0.5f);
  const std::string bestKey = SavedProgress::PreviousCashKey(level);
  const int previous = SavedProgress::Get(bestKey, 0);
  if (earned > previous) SavedProgress::Set(bestKey, earned);
  SavedProgress::Set(SavedProgress::Composite(main.savingStartupString, level), 1);
  engine::GameObject* page = main.WinningPage.get();
  SetChildText(*this, page, "LevelCashText", std::to_string(earned));
  SetChildText(*this, page, "PreviousCashText", std::to_string(previous));
  SetChildText(*this, page, "TotalCashText", std::to_string(SavedProgress::Get(keys::kCoins)));
  const int stars = Stars::ForCoins(earned, SelectionScene::TargetCoinsForThisLevel);
  Stars::Record(level, stars);
  if (engine::Ref<engine::GameObject> o = RequireChild(page, "Stars"))
    if (engine::Ref<WinningStars> shown = Require<WinningStars>(o.get())) shown->ShowStars(stars);
}

}  // namespace coalside
