/*
 * Holds the frame's clocks as class statics that the friend World can write, while other code
 * reads them and may set just the scale. Each one is registered to return to its starting value at
 * a process reset.
 */
#pragma once
#include <cstdint>

#include "platform/sys/process_state.hpp"

namespace engine {

// The frame's clocks. Game time runs at the time scale; real time does not.
class Time {
 public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return realDelta_; }
  static double time() { return gameTime_; }
  static double realtimeSinceStartup() { return realTime_; }
  static float timeScale() { return scale_; }
  // A negative scale becomes 0, which stops game time instead of reversing it.
  static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  static uint64_t frameCount() { return frame_; }

 private:
  friend class World;
  static inline float delta_ = 0;
  static inline float realDelta_ = 0;
  static inline double gameTime_ = 0;
  static inline double realTime_ = 0;
  static inline float scale_ = 1;
  static inline uint64_t frame_ = 0;
  ENGINE_RESET_STATIC(delta_);
  ENGINE_RESET_STATIC(realDelta_);
  ENGINE_RESET_STATIC(gameTime_);
  ENGINE_RESET_STATIC(realTime_);
  ENGINE_RESET_STATIC(scale_);
  ENGINE_RESET_STATIC(frame_);
};

}  // namespace engine
