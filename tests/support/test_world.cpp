/*
 * Drives a headless world frame by frame and keeps what tests check afterwards: log lines, played
 * clips and a replayable input script. A test loads a scene, queues pointer events and steps;
 * Press, MoveTo and Release only queue, while Tap and Drag also step. Devices, input and settings
 * are process-wide, so constructing a second world resets them under the first.
 */
#include "support/test_world.hpp"

#include <gtest/gtest.h>
#include <cmath>

#include <cstdio>

#include "app/input_script.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"

namespace testing_support {

using engine::Input;

namespace {
// Null when the current audio device is not the headless one; callers then report no sounds.
engine::HeadlessAudioDevice* Recorder() {
  return dynamic_cast<engine::HeadlessAudioDevice*>(&engine::Devices::Audio());
}
}  // namespace

TestWorld::TestWorld() {
  // Every static as the process started: an empty in-memory store, no advert on screen, fresh
  // headless devices, no pop-up open.
  engine::ProcessState::ResetAll();
  // Seed, locale and loading mode are set after the reset, which returns statics to their starting
  // values.
  engine::Random::Seed(1);
  // English, whatever the machine's language.
  engine::Application::SetLocaleSource([] { return std::string(); });
  engine::SceneManager::SetWaitForBackgroundLoads(true);
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& m) {
    log_.push_back(std::string(1, engine::Log::LevelLetter(level)) + " " + m);
  });
}

TestWorld::~TestWorld() {
  // The sink captures this, so it must go before log_ is destroyed.
  engine::Log::RemoveSink(sink_);
}

void TestWorld::LoadJson(const std::string& json, const std::string& label) {
  world.SetActiveScene(engine::SceneLoader::LoadSceneFromString(json, label));
}

void TestWorld::LoadScene(const std::string& name) {
  // The load takes effect at the next frame, hence the step.
  engine::SceneManager::LoadScene(name);
  Step();
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world.Step(kStep);
}

void TestWorld::StepSeconds(double seconds) {
  // Rounds to the nearest frame: 0.01 s is 0.6 of a frame and steps once, 0.008 s is 0.48 and
  // steps not at all.
  Step(static_cast<int>(std::lround(seconds / kStep)));
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
  // The condition is tested before each step, so one that already holds costs no frame; the test
  // after the loop covers the last step.
  for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

engine::Vec2 TestWorld::ToScreen(engine::Vec2 w) const {
  engine::Camera* cam = engine::Camera::main();
  // Without a camera, world units pass through as screen units.
  if (!cam) return w;
  engine::Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
  return {s.x, s.y};
}

// The runner feeds an event before the first frame whose end time reaches it; half a frame
// into the next frame lands it on the frame that this world applies it in.
void TestWorld::Record(const std::string& event) {
  char at[32];
  // At frame 0 this writes 0.00833, at frame 60 it writes 1.00833.
  std::snprintf(at, sizeof at, "%.5f ", (static_cast<double>(world.frame()) + 0.5) * kStep);
  recording_ += at + event + "\n";
}

std::string TestWorld::InputRecording() const {
  return recording_;
}

namespace {
std::string Point(engine::Vec2 w) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f %.4f", w.x, w.y);
  return text;
}
}  // namespace

void TestWorld::Press(engine::Vec2 w) {
  // The script keeps world units while the queue takes screen ones, converted with the camera as
  // it stands now, not as it is when the frame runs.
  Record("down " + Point(w));
  Input::Queue({Input::EventType::Down, ToScreen(w)});
}
void TestWorld::MoveTo(engine::Vec2 w) {
  Record("move " + Point(w));
  Input::Queue({Input::EventType::Move, ToScreen(w)});
}
void TestWorld::Release(engine::Vec2 w) {
  Record("up " + Point(w));
  Input::Queue({Input::EventType::Up, ToScreen(w)});
}

engine::Vec2 TestWorld::CentreOf(const std::string& path) {
  engine::Vec2 screen;
  // A missing object marks the test failed but does not stop it.
  EXPECT_TRUE(coalside::ScreenCentreOfPath(path, screen)) << "no object at " << path;
  return screen;
}

void TestWorld::Tap(const std::string& path) {
  // Recorded before the step, because the time comes from the current frame number.
  Record("tap " + path);
  engine::Vec2 p = CentreOf(path);
  Input::Queue({Input::EventType::Down, p});
  Input::Queue({Input::EventType::Up, p});
  Step();
}

void TestWorld::Drag(const std::string& from, const std::string& to) {
  // Both ends are fixed before the press, so a target that moves during the drag is not followed.
  engine::Vec2 a = CentreOf(from), b = CentreOf(to);
  Input::Queue({Input::EventType::Down, a});
  Step();
  const int steps = static_cast<int>(coalside::InputPlayer::kDragSeconds / kStep);
  for (int i = 1; i <= steps; ++i) {
    // Runs from 1/steps to exactly 1, so the last move reaches b a frame before the release.
    float t = static_cast<float>(i) / steps;
    Input::Queue({Input::EventType::Move, a + (b - a) * t});
    Step();
  }
  Input::Queue({Input::EventType::Up, b});
  Step();
}

engine::GameObject* TestWorld::Find(const std::string& path) {
  return world.FindPath(path);
}

engine::GameObject& TestWorld::Get(const std::string& path) {
  engine::GameObject* o = Find(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

bool TestWorld::Logged(const std::string& part) const {
  for (auto& l : log_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::vector<std::string> TestWorld::Errors() const {
  std::vector<std::string> out;
  // Matches only at the start of the line, where the sink put the level letter.
  for (auto& l : log_)
    if (l.rfind("E ", 0) == 0) out.push_back(l);
  return out;
}

std::vector<std::string> TestWorld::Sounds() const {
  std::vector<std::string> out;
  if (auto* r = Recorder())
    for (auto& p : r->played) out.push_back(p.clip);
  return out;
}

void TestWorld::ClearRecords() {
  // The input recording is kept, as a replay needs it from the first frame.
  log_.clear();
  if (auto* r = Recorder()) r->played.clear();
}

}  // namespace testing_support
