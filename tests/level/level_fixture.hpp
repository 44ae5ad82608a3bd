#pragma once
// The real gameplay scene set up the way a level button leaves it, with the steps of a level:
// the starting page opening, the play button, the end of the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customers/character_manager.hpp"
#include "frontend/loading_scene.hpp"
#include "level/game_play.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "level/scene_time_manager.hpp"
#include "level/ui_functions.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/text.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {

// The nine dish flags of the level settings, as bits.
enum Dish : unsigned {
  kBBQ = 1 << 0,
  kSteak = 1 << 1,
  kSausage = 1 << 2,
  kApple = 1 << 3,
  kOrange = 1 << 4,
  kStrawberry = 1 << 5,
  kPapper = 1 << 6,
  kSalty = 1 << 7,
  kSpicy = 1 << 8,
};

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() { Fresh(); }

  // A new world, with the process as it started, for the next row of a table.
  void Fresh() {
    world_.reset();
    world_ = std::make_unique<testing_support::TestWorld>();
  }
  testing_support::TestWorld& tw() { return *world_; }
  const testing_support::TestWorld& tw() const { return *world_; }

  // The level settings record; a menu without a lone first dish starts no tutorial.
  static void SetLevel(int number, int customers, int seconds, int target = 30,
                       unsigned dishes = kSteak) {
    using S = SelectionScene;
    S::selectedLevelNumber = number;
    S::numberOfCharacterApears = customers;
    S::selectedTimeForThisLevel = seconds;
    S::TargetCoinsForThisLevel = target;
    S::isBBQOn = dishes & kBBQ;
    S::isSteakOn = dishes & kSteak;
    S::isSausageOn = dishes & kSausage;
    S::isAppleJuiceOn = dishes & kApple;
    S::isOrangeJuiceOn = dishes & kOrange;
    S::isStrawberryJuiceOn = dishes & kStrawberry;
    S::isPapperFriesOn = dishes & kPapper;
    S::isSaltyFriesOn = dishes & kSalty;
    S::isSpicyFriesOn = dishes & kSpicy;
  }

  // Runs the scene's created and first-frame handlers (one frame).
  void Load() { tw().LoadScene("3.GamePlayScene"); }
  // The starting page has grown to full size.
  void OpenStartingPage() { tw().StepSeconds(0.7); }
  // Presses play on the open starting page and waits for the level to run.
  void Play() {
    OpenStartingPage();
    tw().Tap("Canvas/StartingPage/PlayButton");
    ASSERT_TRUE(tw().StepUntil([] { return State() == GameState::Playing; }, 2));
  }
  // What the timer does at zero; then the page routines run out.
  void End() {
    GamePlay::instance->SetGameStates(GameState::End);
    tw().StepSeconds(0.8);
  }

  // Steps for a while and names every scene that became active, in order.
  std::vector<std::string> ScenesActivated(double seconds) {
    std::vector<std::string> names;
    const engine::Scene* current = &engine::SceneManager::GetActiveScene();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      tw().Step();
      const engine::Scene* now = &engine::SceneManager::GetActiveScene();
      if (now != current) names.push_back(now->name);
      current = now;
    }
    return names;
  }

  static GameState State() { return GamePlay::instance->GameStates(); }
  std::string TextOf(const std::string& path) {
    auto* t = tw().Get(path).GetComponent<engine::Text>();
    return t ? t->text : "<no text>";
  }
  bool Shown(const std::string& path) { return tw().Get(path).activeSelf(); }
  float Remaining() {
    return tw()
        .Get("Canvas/StatusBar/TimeBar/Counter")
        .GetComponent<SceneTimeManager>()
        ->remaining();
  }
  int LogCount(const std::string& part) const {
    int n = 0;
    for (const auto& line : tw().log())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
  int SoundCount(const std::string& clip) const {
    int n = 0;
    for (const auto& s : tw().Sounds())
      if (s == clip) ++n;
    return n;
  }

  static constexpr const char* kTimeText = "Canvas/StatusBar/TimeBar/Counter/TimeText";
  static constexpr const char* kStartingTime = "Canvas/StartingPage/TimeText";

 private:
  std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace coalside
