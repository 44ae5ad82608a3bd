#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {

// A background scene load as the game sees it. Updated on the main thread at the start of each
// frame: `progress` rises to 0.9 while the file is read and parsed and stays there until the
// scene may be shown; it is 1 and `isDone` true once the new scene is active.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  // Left false, the parsed scene waits (at 0.9) and holds back the loads queued after it.
  bool allowSceneActivation = true;
};

// Scene changes. Every load replaces the active scene at the start of a later frame: the new
// scene is built, the old one destroyed with its handlers, the new one woken, and its Start
// handlers run in that same frame. Objects kept with World::DontDestroyOnLoad survive. The
// scene list is "scenes/build.json" under the asset root: {"scenes": ["0.SplashScene", ...]}.
//
// A ContentError while building is not caught here: it leaves World::Step with the old scene
// still in place.
class SceneManager : public WorldService {
 public:
  // Takes effect at the start of the next frame.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  // The file is read and parsed on a worker thread; the scene is built and shown on the main
  // thread at the start of the first frame after that, once allowed.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  // The active scene: name and buildIndex (-1 for a scene not in the list).
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  static const std::vector<std::string>& BuildList();

  // With this on, the frame start waits for a background parse still running, so that a
  // background load lands on the same frame every run (the headless runner and tests).
  static void SetWaitForBackgroundLoads(bool on);
  // The scene LoadScene asked for that the next frame builds; empty when none.
  static std::string PendingScene();

  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::BeginFrame); }
  ~SceneManager() override;

 private:
  struct Request {
    std::string name;
    int buildIndex = -1;
  };
  struct Background {
    Request request;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<std::atomic<float>> progress;
    std::future<ParsedScene> parse;
    std::optional<ParsedScene> parsed;
  };

  static SceneManager& Instance();
  const std::vector<std::string>& List();
  Request Resolve(const std::string& name);
  Request Resolve(int buildIndex);
  std::shared_ptr<AsyncOperation> QueueBackground(Request request);
  void RunBackground(World& world);
  static void Activate(World& world, std::unique_ptr<Scene> scene, const Request& request);

  std::vector<std::string> list_;
  std::string listRoot_;
  bool listRead_ = false;
  // Only the last direct request of a frame counts.
  std::optional<Request> direct_;
  std::vector<Background> background_;
  static inline bool waitForBackground_ = false;
  ENGINE_RESET_STATIC(waitForBackground_);
};

}  // namespace engine
