/*
 * Turns scene requests into a change of the world's active scene when a frame begins. A request is
 * resolved against the list in "scenes/build.json", then either held in `direct_` or parsed on
 * another thread and queued in `background_`. OnPhase serves a direct request first; the queue
 * gets its turn only in a frame without one, oldest load first. Both routes end in Activate, and
 * building a scene stays on the thread that runs OnPhase.
 */
#include "platform/data/scene_manager.hpp"

#include <chrono>

#include "platform/data/assets.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"

namespace engine {
namespace {
// Scene changes come first in the frame, before input is applied to the new scene.
[[maybe_unused]] const bool registered = (World::RegisterService<SceneManager>(-200), true);
}  // namespace

// Waits for parses still running: a future from std::async blocks in its destructor.
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() {
  return World::Current().Get<SceneManager>();
}

void SceneManager::SetWaitForBackgroundLoads(bool on) {
  waitForBackground_ = on;
}

std::string SceneManager::PendingScene() {
  const SceneManager& m = Instance();
  return m.direct_ ? m.direct_->name : std::string();
}

const std::vector<std::string>& SceneManager::List() {
  // Read again when the asset folder changed. A missing list is an empty one: scenes can
  // still be loaded by name.
  if (listRead_ && listRoot_ == Assets::Root()) return list_;
  std::string file = Assets::PathOf("scenes/build.json");
  std::vector<std::string> list;
  std::string text;
  bool present = true;
  try {
    text = ReadContentFile(file, file);
  } catch (const ContentError&) {
    // Only a failed read counts as a missing list; bad JSON or a wrong shape is found outside this
    // try and throws.
    present = false;
  }
  if (present) {
    nlohmann::json doc = ParseContent(text, file);
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    // The object test must come first, since `scenes` can only be dereferenced once it is known
    // not to be the end.
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array())
      throw ContentError(file, "/scenes", "an array of scene names");
    for (size_t i = 0; i < scenes->size(); ++i) {
      if (!(*scenes)[i].is_string())
        throw ContentError(file, "/scenes/" + std::to_string(i), "a scene name");
      list.push_back((*scenes)[i].get<std::string>());
    }
  }
  // Stored only after the whole file has passed, so a throw above leaves the cache as it was and
  // the next call reads again.
  list_ = std::move(list);
  listRoot_ = Assets::Root();
  listRead_ = true;
  return list_;
}

// A name listed twice gets its first index; an unlisted one gets -1 and can still be loaded.
SceneManager::Request SceneManager::Resolve(const std::string& name) {
  const auto& list = List();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return {name, static_cast<int>(i)};
  return {name, -1};
}

SceneManager::Request SceneManager::Resolve(int buildIndex) {
  const auto& list = List();
  // The sign is tested before the cast, which would turn -1 into a huge index. With three scenes,
  // 0 to 2 pass and 3 throws, here in the caller's request rather than at the next frame.
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size())
    throw ContentError(Assets::PathOf("scenes/build.json"), "/scenes",
                       "a scene at index " + std::to_string(buildIndex) + " (the list has " +
                           std::to_string(list.size()) + ")");
  return {list[static_cast<size_t>(buildIndex)], buildIndex};
}

void SceneManager::LoadScene(const std::string& name) {
  SceneManager& m = Instance();
  m.direct_ = m.Resolve(name);
}

void SceneManager::LoadScene(int buildIndex) {
  SceneManager& m = Instance();
  m.direct_ = m.Resolve(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  SceneManager& m = Instance();
  return m.QueueBackground(m.Resolve(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  SceneManager& m = Instance();
  return m.QueueBackground(m.Resolve(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::QueueBackground(Request request) {
  Background job;
  job.request = request;
  job.op = std::make_shared<AsyncOperation>();
  // Shared with the worker, which writes it while RunBackground reads it; `op` is never handed to
  // the worker, so its plain fields need no lock.
  job.progress = std::make_shared<std::atomic<float>>(0.f);
  // The worker gets copies only: the asset root is read here, on the main thread.
  job.parse = std::async(std::launch::async,
                         [root = Assets::Root(), name = request.name, progress = job.progress] {
                           return SceneLoader::ParseSceneFile(root, name, progress.get());
                         });
  background_.push_back(std::move(job));
  return background_.back().op;
}

Scene& SceneManager::GetActiveScene() {
  return *World::Current().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Instance().List().size());
}

const std::vector<std::string>& SceneManager::BuildList() {
  return Instance().List();
}

void SceneManager::Activate(World& world, std::unique_ptr<Scene> scene, const Request& request) {
  // Set before the world takes the scene, so code run by the activation already sees the right
  // name and index.
  scene->name = request.name;
  scene->buildIndex = request.buildIndex;
  world.SetActiveScene(std::move(scene));
}

void SceneManager::RunBackground(World& world) {
  // Progress for every queued load; only the oldest may activate, at most one per frame.
  for (auto& job : background_)
    if (!job.parsed) job.op->progress = 0.9f * job.progress->load();
  if (background_.empty()) return;
  Background& head = background_.front();
  if (!head.parsed) {
    if (waitForBackground_) head.parse.wait();
    // A zero timeout only polls, so a parse still running costs the frame nothing.
    if (head.parse.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    try {
      head.parsed = head.parse.get();
    } catch (...) {
      // get() rethrows what the worker threw. The entry goes first, or the failed load would stay
      // at the head and block those behind it.
      background_.erase(background_.begin());
      throw;
    }
    head.op->progress = 0.9f;
  }
  if (!head.op->allowSceneActivation) return;
  // Taken out of the queue before building: `head` dangles after the erase, handlers may queue
  // more loads during activation, and a build that throws is not tried again.
  Background job = std::move(head);
  background_.erase(background_.begin());
  std::unique_ptr<Scene> scene = SceneLoader::BuildScene(*job.parsed);
  Activate(world, std::move(scene), job.request);
  job.op->progress = 1;
  job.op->isDone = true;
}

void SceneManager::OnPhase(Phase phase, World& world) {
  if (phase != Phase::BeginFrame) return;
  if (direct_) {
    Request request = std::move(*direct_);
    // Emptied before loading, so a failing scene is not retried each frame and a LoadScene call
    // made during activation survives for the next one.
    direct_.reset();
    Activate(world, SceneLoader::LoadScene(request.name), request);
    return;
  }
  RunBackground(world);
}

}  // namespace engine
