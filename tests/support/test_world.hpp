#pragma once
#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace testing_support {

// A headless game world for tests: loads a scene or a fixture from a JSON string, steps
// frames at 60 fps, injects pointer input in world units and records the log and the sounds.
// Each one starts from a clean slate: empty in-memory store, time scale 1, seed 1.
class TestWorld {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // Builds the scene and makes it active at once (its created handlers run here).
  void LoadJson(const std::string& json, const std::string& label = "fixture.json");
  // A scene of the content folder, the way the game loads it (at the next frame).
  void LoadScene(const std::string& name);

  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Frames until the condition holds; false if it did not within the limit.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 30);

  // Pointer in world units; each call is applied at the start of the next frame.
  void Press(engine::Vec2 world);
  void MoveTo(engine::Vec2 world);
  void Release(engine::Vec2 world);
  // Press and release at the middle of the object (its collider, UI rectangle or sprite).
  void Tap(const std::string& path);
  // Press on the first, move there over 0.3 s, release over the second.
  void Drag(const std::string& from, const std::string& to);

  // Every pointer event and tap so far, as lines of an input file that replays this run in
  // the headless runner (same level and seed): "<seconds> down <x> <y>", "<seconds> tap <path>".
  std::string InputRecording() const;

  engine::GameObject* Find(const std::string& path);
  engine::GameObject& Get(const std::string& path);  // fails the test when missing

  const std::vector<std::string>& log() const { return log_; }  // "I message", "W ...", "E ..."
  bool Logged(const std::string& part) const;
  std::vector<std::string> Errors() const;
  // Clips asked of the audio device, in order.
  std::vector<std::string> Sounds() const;
  void ClearRecords();

  engine::World world;

 private:
  engine::Vec2 ToScreen(engine::Vec2 world) const;
  engine::Vec2 CentreOf(const std::string& path);
  void Record(const std::string& event);
  std::string recording_;
  std::vector<std::string> log_;
  int sink_ = 0;
};

}  // namespace testing_support
