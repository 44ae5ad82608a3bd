#pragma once
#include <cstdint>

#include "platform/core/behaviour.hpp"

namespace coalside {

// The hand-off between scenes: callers store a scene number here and change scene.
// Numbers: 0 "1.MainScene", 1 "2.SelectionScene", 2 "3.GamePlayScene".
class LoadingScene {
 public:
  static inline bool showVideoAd = false;
  static inline int32_t AdNumber = 0;

  static void LoadScene(int32_t sceneNumber);
  static const char* SceneName(int32_t sceneNumber);
  static int32_t sceneNumber() { return SceneNumber; }

 private:
  static inline int32_t SceneNumber = 0;
};

}  // namespace coalside
