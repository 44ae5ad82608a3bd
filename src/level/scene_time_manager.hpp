#pragma once
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

// Counts the level's time down while it is played, shows it as minutes and seconds, and ends
// the level at zero. Its object's first child carries the time text; the bar's fill, when
// given, empties from full at the start to nothing at the end.
class SceneTimeManager : public engine::Behaviour {
  ENGINE_COMPONENT(SceneTimeManager)
 public:
  void Start() override;
  void Update() override;

  // "{0:0}:{1:00}" of the remaining time: 125 -> "2:05", 89.6 -> "1:30", 59.7 -> "0:59".
  static std::string Format(float timeRemaining);
  float remaining() const { return timeRemaining; }

  engine::Ref<engine::Image> timeBarFill;

 private:
  void ShowTime();
  engine::Ref<engine::Text> timeTextPlace;
  float minutes = 0;
  float seconds = 0;
  float timeRemaining = 0;
  float timeLimit_ = 0;
};

}  // namespace coalside
