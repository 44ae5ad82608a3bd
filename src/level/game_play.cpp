#include "level/game_play.hpp"

#include <algorithm>
#include <cmath>

#include "customers/character_manager.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "level/progress/stars.hpp"
#include "level/scene_time_manager.hpp"
#include "level/winning_stars.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/tween/tweens.hpp"
#include "services/game_settings.hpp"
#include "services/saved_progress.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(GamePlay) {
  f.State("gameStates", &GamePlay::gameStates).State("assistPlayed", &GamePlay::assistPlayed);
}

namespace {

// A text of a page; what the page lacks is logged once and the rest of the page still fills.
void SetChildText(const engine::Component& asker, engine::GameObject* page, const char* child,
                  const std::string& text) {
  if (engine::Ref<engine::GameObject> o = asker.RequireChild(page, child))
    if (engine::Ref<engine::Text> t = asker.Require<engine::Text>(o.get())) t->text = text;
}

void PlayPopUp(const engine::Component& asker) {
  SoundManager::Effect(asker, &SoundManager::popUpSound);
}

// A page of the level's canvas, shown with a pop-up; false after one error line when the
// scene controller was given none.
bool ShowPage(const engine::Component& asker, const MainScript& main,
              const engine::Ref<engine::GameObject>& page, const char* field, float scale) {
  if (!main.RequireRef(page, field)) return false;
  PlayPopUp(asker);
  page->SetActive(true);
  engine::Tweens::Scale(page, scale, 0.5f);
  return true;
}

void DimTheWorld(const MainScript& main) {
  if (main.RequireRef(main.blackTexture, "a blackTexture"))
    engine::Tweens::Color(main.blackTexture, engine::Color::Black(0.5f), 0.5f);
}

// The cross-promotion pop-up, when the scene has one.
void ShowCrossPromotion() {
  engine::World::Current().ForEachObject([](engine::GameObject* o) {
    if (engine::Component* c = o->GetComponentByName("ShowImage"))
      if (const engine::MethodInfo* m = c->type().FindMethod("showimage")) m->call(*c, nullptr);
  });
}

}  // namespace

void GamePlay::Awake() {
  instance = this;
}

int32_t GamePlay::LevelTimeLimit() {
  // The bought time boost gives every level 30 more seconds; assist stretches the whole.
  int32_t boost = SavedProgress::IsSet(keys::kTimeBoostPower) ? 30 : 0;
  const double seconds = static_cast<double>(SelectionScene::selectedTimeForThisLevel) + boost;
  return static_cast<int32_t>(std::lround(seconds * GameSettings::LevelTimeFactor()));
}

void GamePlay::Update() {
  // A level played with assist at any moment earns at most one star.
  if (!assistPlayed && GameSettings::AssistOn()) assistPlayed = true;
}

void GamePlay::SetGameStates(GameState value) {
  gameStates = value;
  // A player watching the food cook touches nothing for a while: the screen stays on while
  // the clock runs, and may sleep on a pause or an ending.
  engine::Application::KeepScreenOn(value == GameState::Playing);
  if (value == GameState::End)
    EndingState();
  else if (value == GameState::Start)
    StartCoroutine(StartingState());
}

engine::Routine GamePlay::StartingState() {
  engine::Log::Info("------------- Game is in the starting state ---------------");
  co_await engine::Wait(0.1);
  MainScript* found = RequireInstance(MainScript::instance);
  if (!found) co_return;
  MainScript& main = *found;
  if (main.RequireRef(main.menuButton, "a menuButton")) main.menuButton->SetActive(false);
  DimTheWorld(main);
  if (!ShowPage(*this, main, main.StartingPage, "a StartingPage", 1.0f)) co_return;
  engine::GameObject* page = main.StartingPage.get();
  SetChildText(*this, page, "LevelNumberText", std::to_string(SelectionScene::selectedLevelNumber));
  SetChildText(*this, page, "CustomerNumberText",
               std::to_string(SelectionScene::numberOfCharacterApears));
  SetChildText(*this, page, "TimeText",
               SceneTimeManager::Format(static_cast<float>(LevelTimeLimit())));
  SetChildText(*this, page, "CoinText", std::to_string(SelectionScene::TargetCoinsForThisLevel));
  // What one, two and three stars ask of this level.
  const char* starCoins[] = {"OneStarCoins", "TwoStarCoins", "ThreeStarCoins"};
  for (int stars = 1; stars <= Stars::kMax; ++stars)
    SetChildText(*this, page, starCoins[stars - 1],
                 std::to_string(Stars::CoinsFor(stars, SelectionScene::TargetCoinsForThisLevel)));
  if (engine::GameObject* note = page->Find("AssistNote"))
    note->SetActive(GameSettings::AssistOn());
}

void GamePlay::EndingState() {
  // The timer and the customer flow may both end a level; only the first ending counts.
  if (ended_) return;
  ended_ = true;
  engine::Log::Info("------------- Game is in the Ending state ---------------");
  if (MainScript* main = RequireInstance(MainScript::instance)) main->HideTutorials();
  CharacterManager* flow = RequireInstance(CharacterManager::instance);
  if (!flow || flow->numberOfCustomerServed < SelectionScene::numberOfCharacterApears)
    StartCoroutine(LosingState());
  else
    StartCoroutine(WinningState());
}

engine::Routine GamePlay::LosingState() {
  engine::Log::Info("------------- Game is in the losing state ---------------");
  co_await engine::Wait(0.1);
  // Dimmed under the page like every other page over the kitchen.
  if (MainScript* main = RequireInstance(MainScript::instance)) {
    DimTheWorld(*main);
    ShowPage(*this, *main, main->LosingPage, "a LosingPage", 0.8f);
  }
}

engine::Routine GamePlay::WinningState() {
  engine::Log::Info("------------- Game is in the Winning state ---------------");
  const int level = SelectionScene::selectedLevelNumber;
  if (level == 2) ShowCrossPromotion();
  co_await engine::Wait(0.1);
  MainScript* found = RequireInstance(MainScript::instance);
  if (!found) co_return;
  MainScript& main = *found;
  if (main.coinRainPS) main.coinRainPS->Play();
  if (main.moneyRainPS) main.moneyRainPS->Play();
  const int earned = main.CoinsCounter();
  SavedProgress::Add(keys::kCoins, earned);
  DimTheWorld(main);
  const bool shown = ShowPage(*this, main, main.WinningPage, "a WinningPage", 1.0f);
  const std::string bestKey = SavedProgress::PreviousCashKey(level);
  const int previous = SavedProgress::Get(bestKey, 0);
  // Bests only rise, so one at or below this copy's is at or below the save's too.
  if (earned > previous) SavedProgress::KeepHigher(bestKey, earned);
  SavedProgress::Set(SavedProgress::Composite(main.savingStartupString, level), 1);
  int stars = Stars::ForCoins(earned, SelectionScene::TargetCoinsForThisLevel);
  if (assistPlayed || GameSettings::AssistOn())
    stars = std::min(stars, GameSettings::kAssistMaxStars);
  Stars::Record(level, stars);
  if (!shown) co_return;
  engine::GameObject* page = main.WinningPage.get();
  SetChildText(*this, page, "LevelCashText", std::to_string(earned));
  SetChildText(*this, page, "PreviousCashText", std::to_string(previous));
  SetChildText(*this, page, "TotalCashText", std::to_string(SavedProgress::Get(keys::kCoins)));
  if (engine::Ref<engine::GameObject> o = RequireChild(page, "Stars"))
    if (engine::Ref<WinningStars> view = Require<WinningStars>(o.get())) view->ShowStars(stars);
}

}  // namespace coalside
