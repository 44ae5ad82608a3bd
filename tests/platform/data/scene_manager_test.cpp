/*
 * Checks scene switching by asking SceneManager for a load, stepping a World one frame at a time
 * and comparing the active scene and the handlers that ran. SetUp writes loadable scenes that each
 * hold one probe object named after its scene, so a line such as "Second.Start" tells which scene
 * was running. The probes and the fixture share one static call list, which Frame clears before a
 * step and copies after it. A valid request takes effect in a later step, so the tests ask first
 * and step afterwards.
 */
#include "platform/data/scene_manager.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "platform/data/load_context.hpp"
#include "platform/data/reflect.hpp"
#include "platform/data/temp_assets.hpp"

namespace engine {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records "<object>.<handler>".
class SceneProbe : public Behaviour {
  ENGINE_COMPONENT(SceneProbe)
 public:
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* handler) { Calls().push_back(gameObject()->name + "." + handler); }
};

}  // namespace

ENGINE_REGISTER(SceneProbe) {}

namespace {

using testing::TempAssets;

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    // Build indexes follow this order: First 0, Second 1, Third 2. Extra gets a file below but no
    // place in the list, so it loads by name and reports index -1.
    assets.Write("scenes/build.json", R"({"scenes": ["First", "Second", "Third"]})");
    for (const char* name : {"First", "Second", "Third", "Extra"})
      assets.Write(std::string("scenes/") + name + ".json",
                   std::string(R"({"objects": [{"name": ")") + name +
                       R"(", "components": [{"type": "SceneProbe"}]}]})");
    // Well-formed JSON that still fails to load, because no component type Nope is registered.
    assets.Write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    // With waiting on, one step is enough to finish an allowed background load, so the tests can
    // count frames. The setting is static and outlasts the fixture, hence the reset in TearDown.
    SceneManager::SetWaitForBackgroundLoads(true);
  }
  void TearDown() override { SceneManager::SetWaitForBackgroundLoads(false); }

  // Steps one frame and returns the handlers it ran.
  std::vector<std::string> Frame() {
    Calls().clear();
    world.Step(1.0 / 60);
    return Calls();
  }
  std::string Active() { return SceneManager::GetActiveScene().name; }

  // Declared before world, so the asset root is set before the world is built and the folder
  // outlives it.
  TempAssets assets;
  World world;
};

using Lines = std::vector<std::string>;

TEST_F(SceneManagerTest, LoadsByNameOrIndexAtTheNextFrameStart) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  struct Case {
    std::function<void()> load;
    const char* name;
    int index;
  } cases[] = {
      {[] { SceneManager::LoadScene("Second"); }, "Second", 1},
      {[] { SceneManager::LoadScene(2); }, "Third", 2},
      {[] { SceneManager::LoadScene("Extra"); }, "Extra", -1},
      {[] { SceneManager::LoadScene(0); }, "First", 0},
  };
  std::string previous = Active();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.load();
    EXPECT_EQ(Active(), previous) << "nothing changes before the next frame";
    Lines calls = Frame();
    EXPECT_EQ(Active(), c.name);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.index);
    // The old scene goes first; the new one starts and updates in the same frame.
    Lines expected = {std::string(c.name) + ".Start", std::string(c.name) + ".Update"};
    if (previous != "Untitled") expected.insert(expected.begin(), previous + ".OnDestroy");
    EXPECT_EQ(calls, expected);
    previous = c.name;
  }
  EXPECT_THROW(SceneManager::LoadScene(3), ContentError) << "past the end of the list";
}

TEST_F(SceneManagerTest, BackgroundLoadActivatesBetweenFramesWhenAllowed) {
  auto op = SceneManager::LoadSceneAsync("Second");
  EXPECT_FALSE(op->isDone);
  // Must be cleared before the first step, which would otherwise activate the scene.
  op->allowSceneActivation = false;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FLOAT_EQ(op->progress, 0.9f) << "parsed, waiting for permission";
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(Active(), "Untitled");

  // A later load waits behind the held one.
  auto next = SceneManager::LoadSceneAsync(2);
  Frame();
  EXPECT_FALSE(next->isDone);

  op->allowSceneActivation = true;
  EXPECT_EQ(Frame(), (Lines{"Second.Start", "Second.Update"}));
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  // One step activates one scene, so the queued load needs a frame of its own.
  Frame();
  EXPECT_TRUE(next->isDone);
  EXPECT_EQ(Active(), "Third");
}

TEST_F(SceneManagerTest, BackgroundLoadFinishesWithoutWaitingTheFrame) {
  SceneManager::SetWaitForBackgroundLoads(false);
  auto op = SceneManager::LoadSceneAsync(1);
  // No timing is asserted: the worker just has to finish some time.
  for (int i = 0; i < 10000 && !op->isDone; ++i) {
    Frame();
    // Sleeping at least a millisecond per round gives the worker ten seconds or more before the
    // test fails instead of hanging.
    if (!op->isDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(Active(), "Second");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAndOthersGo) {
  SceneManager::LoadScene("First");
  Frame();
  GameObject* music = world.CreateObject("Music");
  world.DontDestroyOnLoad(music);
  // A Ref turns false once its object is destroyed, so both can be tested after the switch, where
  // a raw pointer could dangle.
  Ref<GameObject> kept(music);
  Ref<GameObject> first(world.FindByName("First"));
  ASSERT_TRUE(first);
  SceneManager::LoadSceneAsync("Second");
  Frame();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(first);
  EXPECT_EQ(world.FindByName("Music"), music);
  EXPECT_NE(world.FindByName("Second"), nullptr);
}

TEST_F(SceneManagerTest, AFailedLoadThrowsAndLeavesTheOldSceneRunning) {
  struct Case {
    const char* what;
    std::function<void()> load;
  } cases[] = {
      {"direct, bad content", [] { SceneManager::LoadScene("Broken"); }},
      {"direct, no file", [] { SceneManager::LoadScene("Missing"); }},
      {"background, bad content", [] { SceneManager::LoadSceneAsync("Broken"); }},
      {"background, no file", [] { SceneManager::LoadSceneAsync("Missing"); }},
  };
  SceneManager::LoadScene("First");
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.load();
    EXPECT_THROW(world.Step(1.0 / 60), ContentError);
    EXPECT_EQ(Active(), "First");
    // A load that stayed queued would throw again here, and a restarted scene would add a Start
    // line.
    EXPECT_EQ(Frame(), (Lines{"First.Update"})) << "the old scene runs on; the load is gone";
  }
}

}  // namespace
}  // namespace engine
