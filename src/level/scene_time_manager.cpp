#include "level/scene_time_manager.hpp"

#include <cmath>

#include "level/game_play.hpp"
#include "level/main_script.hpp"
#include "platform/data/reflect.hpp"
#include "platform/time/time.hpp"

namespace coalside {

ENGINE_REGISTER(SceneTimeManager) {
  f.Field("timeBarFill", &SceneTimeManager::timeBarFill)
      .Show("timeRemaining", [](const SceneTimeManager& s) { return s.remaining(); });
}

namespace {
// Whole-number rounding with halves away from zero, as the format applies it.
long RoundHalfAway(float v) {
  return std::lround(v);
}
}  // namespace

std::string SceneTimeManager::Format(float timeRemaining) {
  float m = std::floor(timeRemaining / 60.0f);
  float s = std::min(std::fmod(timeRemaining, 60.0f), 59.0f);
  if (m < 0) m = s = 0;
  long whole = RoundHalfAway(s);
  std::string sec = std::to_string(whole);
  if (whole >= 0 && whole < 10) sec = "0" + sec;
  return std::to_string(RoundHalfAway(m)) + ":" + sec;
}

void SceneTimeManager::Start() {
  if (engine::Ref<engine::GameObject> place = RequireChildAt(gameObject(), 0))
    timeTextPlace = Require<engine::Text>(place.get());
  timeRemaining = timeLimit_ = static_cast<float>(GamePlay::LevelTimeLimit());
  ShowTime();
  // A clock with no game to end does not run.
  if (!RequireInstance(GamePlay::instance)) SetEnabled(false);
}

void SceneTimeManager::Update() {
  GamePlay* play = GamePlay::instance.get();
  if (!play || play->GameStates() != GameState::Playing || MainScript::isTutorial) return;
  timeRemaining -= engine::Time::deltaTime();
  ShowTime();
  if (timeRemaining <= 0) play->SetGameStates(GameState::End);
}

void SceneTimeManager::ShowTime() {
  minutes = std::floor(timeRemaining / 60.0f);
  seconds = std::min(std::fmod(timeRemaining, 60.0f), 59.0f);
  if (minutes < 0) minutes = seconds = 0;
  if (timeTextPlace) timeTextPlace->text = Format(timeRemaining);
  // A level of no time has its bar empty from the start.
  if (timeBarFill) timeBarFill->SetFillAmount(timeLimit_ > 0 ? timeRemaining / timeLimit_ : 0);
}

}  // namespace coalside
