#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

// The loading screen between the menus and the level, and the hand-off that tells it where to
// go: callers store a scene number with LoadScene, which brings this scene up. Its bar fills
// at 0.6 per second of game time; at the 20% mark, on the way into a level, it shows the
// loaded interstitial and asks for the next one; once full it loads the numbered scene.
// Numbers: 0 "1.MainScene", 1 "2.SelectionScene", 2 "3.GamePlayScene".
class LoadingScene : public engine::Behaviour {
  ENGINE_COMPONENT(LoadingScene)
 public:
  static constexpr const char* kSceneName = "LoadingScene";

  // The next pass may show an interstitial; raised by a level button, lowered at 20%.
  static inline bool showVideoAd = false;
  ENGINE_RESET_STATIC(showVideoAd);
  // Interstitial attempts on the way into a level in this process.
  static inline int32_t AdNumber = 0;
  ENGINE_RESET_STATIC(AdNumber);

  engine::Ref<engine::Image> LoadingBar;
  engine::Ref<engine::Text> percentageText;

  // Stores the number and loads the loading scene in the background.
  static void LoadScene(int32_t sceneNumber);
  // Null for a number that names no scene.
  static const char* SceneName(int32_t sceneNumber);
  static int32_t sceneNumber() { return SceneNumber; }

  void Start() override;
  void Update() override;
  // The 20% step: shows the interstitial and loads the next unit, on the way into a level.
  void showAds();
  void goToNextScene();

  // Runtime state, for dumps and tests.
  const std::string& label() const { return text; }
  float loadingTime() const { return LoadingTime; }
  bool isBarFilled() const { return barFilled; }
  bool pastAdvertMark() const { return interstitialLoaded; }

 private:
  float LoadingTime = 0;
  bool barFilled = false;
  std::string text;
  bool interstitialLoaded = false;
  // The fill, kept here too so that a screen without its bar still moves on.
  float fill_ = 0;

  static inline int32_t SceneNumber = 0;
  ENGINE_RESET_STATIC(SceneNumber);
};

}  // namespace coalside
