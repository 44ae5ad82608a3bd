#pragma once
#include <deque>
#include <functional>
#include <string>

#include "app/command_line.hpp"
#include "app/kitchen_hand.hpp"

namespace coalside {

// A hand on the running game: its pointer goes into the engine's input through the main
// camera, and one frame is whatever the front end does for one (the function it is given).
class InputHandDevice : public HandDevice {
 public:
  explicit InputHandDevice(std::function<bool()> frame) : frame_(std::move(frame)) {}
  void Press(engine::Vec2 world) override;
  void MoveTo(engine::Vec2 world) override;
  void Release(engine::Vec2 world) override;
  bool Step() override { return frame_(); }
  // Where the pointer went lately in screen space, oldest first, for drawing its path.
  const std::deque<engine::Vec2>& trail() const { return trail_; }
  // Draws the path over this frame's picture; call before the frame's step.
  void DrawTrail() const;

 private:
  engine::Vec2 Queue(int type, engine::Vec2 world);
  std::function<bool()> frame_;
  std::deque<engine::Vec2> trail_;
};

// Plays the game as a person would, through a KitchenHand: it closes adverts; in the menus
// it taps play, buys the next kitchen upgrade it can afford in the coin shop and taps the
// highest level open on the page; in a level it taps the starting page's play button and the
// tutorials' controls, serves the customers, and logs as the level starts and ends
//   autoplay: level N start coins C
//   autoplay: level N won|lost coins C target T time-left S served K of M thrown J
// then goes on (the winning page's next button, the losing page's try again). A purchase logs
//   autoplay: bought ROW for P before level N
// Played from the menus, the run ends when the highest level of the selection is won.
class AutoplayBot {
 public:
  // Seconds between two actions by default; the pointer's top speed in world units a second;
  // the pause before acting on something new.
  static constexpr double kDefaultActionGap = 0.5;
  static constexpr double kPointerSpeed = 12;
  static constexpr double kReaction = 0.15;
  static HandPace PaceFor(double actionGap) { return {actionGap, kPointerSpeed, kReaction}; }
  // The pace the command line asks for: a person's hand, else the action gap.
  static HandPace PaceOf(const Options& options);

  AutoplayBot(HandDevice& device, HandPace pace = PaceFor(kDefaultActionGap));

  // Plays until the device has no more frames; with oneLevel, returns after the first
  // level's line.
  void Run(bool oneLevel);

  KitchenHand& hand() { return hand_; }
  // The last line logged.
  const std::string& report() const { return report_; }

 private:
  // The shown control under a shown tutorial object: "Skip", else "Next", else "GotIt".
  engine::GameObject* TutorialControl();
  bool LevelOver();
  void Report();
  // One step in a menu scene: a tap on what leads to a level.
  void InMenus();
  // On the level selection: the next upgrade of the buying order, when the balance shown covers
  // its price, bought in the coin shop. True when one was bought.
  bool ShopForUpgrades(int nextLevel);

 public:
  // The kitchen upgrades in the order the bot buys them: the shop row's name under its
  // upgrades page. No boosts, no videos.
  static constexpr const char* kBuyingOrder[] = {"Burner", "Fryer", "Juicer", "BurnProof"};

 private:
  KitchenHand hand_;
  engine::Ref<engine::GameObject> reportedPage_;
  engine::Ref<engine::GameObject> startedLevel_;
  // The highest level button seen on the selection: the campaign ends when it is won.
  int lastLevel_ = 0;

  std::string report_;
};

}  // namespace coalside
