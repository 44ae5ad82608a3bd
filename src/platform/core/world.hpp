#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace engine {

class World;

// The steps of one frame, in order. Engine services hook into the ones they need.
enum class Phase {
  BeginFrame,  // pending scene load, network results, input of this frame
  Start,       // first-frame handlers (run by the world)
  Update,      // every-frame handlers (run by the world)
  Pointer,     // press, drag and release over colliders and UI
  Triggers,    // trigger contacts
  Routines,    // timed routines (run by the world)
  Tweens,
  Late,  // animators, particles, canvases following the camera
  Render,
  Gui,       // immediate-mode pass (the world calls OnGUI)
  EndFrame,  // deferred destroys (run by the world), then services
};
constexpr size_t kPhaseCount = static_cast<size_t>(Phase::EndFrame) + 1;
constexpr uint32_t PhaseBit(Phase phase) {
  return 1u << static_cast<uint32_t>(phase);
}

// Per-world engine state (tweens, contacts, audio voices...). Services registered with
// RegisterService exist in every world and are called in their order for each phase.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void OnPhase(Phase, World&) {}
  // The phases whose OnPhase does something (PhaseBit of each); the others are not called.
  virtual uint32_t Phases() const { return ~0u; }
  // Before the object's components are deleted; its whole subtree is reported one by one.
  virtual void OnObjectDestroyed(GameObject*) {}
  virtual void OnComponentDestroyed(Component*) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the engine statics (Time, SceneManager, Instantiate...) talk to: the most
  // recently constructed one that is still alive.
  static World& Current();
  static bool HasCurrent();

  // Services.
  template <class S>
  static void RegisterService(int order) {
    Factories().push_back(
        {order, std::type_index(typeid(S)), [] { return std::make_unique<S>(); }});
  }
  template <class S>
  S& Get() {
    auto it = services_.find(std::type_index(typeid(S)));
    if (it == services_.end()) {
      auto s = std::make_unique<S>();
      S* raw = s.get();
      AddService(std::type_index(typeid(S)), std::move(s), 1000);
      return *raw;
    }
    return static_cast<S&>(*it->second);
  }

  // Scenes.
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  // Replaces the active scene between frames: the old one is destroyed, the new one woken.
  void SetActiveScene(std::unique_ptr<Scene> scene);
  void DontDestroyOnLoad(GameObject* object);

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Deep copy with every component and field; handles into the copied tree point into the copy.
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, Vec3 position, GameObject* parent = nullptr);
  // Deferred to the end of the frame (or after delay seconds of game time); takes the children.
  void Destroy(Object* target, float delay = 0);
  // Runs every queued destroy now (also done at the end of each frame).
  void FlushDestroyed();

  // Active objects named so / carrying a component, across the active and persistent scenes.
  GameObject* FindByName(std::string_view objectName);
  GameObject* FindPath(std::string_view path);
  template <class T>
  T* FindObjectOfType() {
    const std::vector<void*>& found = ObjectsOfType<T>();
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() {
    const std::vector<void*>& found = ObjectsOfType<T>();
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* t : found) out.push_back(static_cast<T*>(t));
    return out;
  }
  // Objects active in the hierarchy, in hierarchy order (active scene, then persistent).
  const std::vector<GameObject*>& ActiveObjects();
  // The active objects that carry a component of one kind (a single Kind bit), in hierarchy
  // order. Kept until the hierarchy next changes: the hierarchy stays the same for most frames,
  // and each pass of a frame then walks only the objects it serves. A pass that runs game code
  // while it walks copies it first.
  const std::vector<GameObject*>& ActiveWith(uint32_t kind);
  // Every object, hidden ones included, in hierarchy order.
  void ForEachObject(const std::function<void(GameObject*)>& fn) const;

  // The frame.
  void Step(double realDelta);
  uint64_t frame() const { return frame_; }
  // Called after any change of activity, parent or components below root.
  void RefreshActivation(GameObject* root);
  void MarkHierarchyChanged() { ++hierarchyVersion_; }

  // Sends a handler to every live behaviour of an object.
  void SendToBehaviours(GameObject* object, const char* handler,
                        const std::function<void(Behaviour&)>& call);
  // Behaviours whose routines need resuming.
  void NoteRoutineOwner(Behaviour* b);

 private:
  struct Factory {
    int order;
    std::type_index type;
    std::function<std::unique_ptr<WorldService>()> make;
  };
  static std::vector<Factory>& Factories();
  // Every T on an active object, in hierarchy order. The answer is kept until the hierarchy
  // next changes, so that the many lookups of one frame walk the objects once.
  template <class T>
  const std::vector<void*>& ObjectsOfType() {
    static const size_t slot = NextTypeMemoSlot();
    if (slot >= typeMemos_.size()) typeMemos_.resize(slot + 1);
    TypeMemo& memo = typeMemos_[slot];
    if (memo.version != hierarchyVersion_) {
      memo.found.clear();
      for (GameObject* o : ActiveObjects())
        for (auto& c : o->components())
          if (T* t = GameObject::As<T>(c.get())) memo.found.push_back(t);
      memo.version = hierarchyVersion_;
    }
    return memo.found;
  }
  static size_t NextTypeMemoSlot();
  void AddService(std::type_index type, std::unique_ptr<WorldService> service, int order);
  void RunPhase(Phase phase);
  void Walk(GameObject* o, bool parentActive);
  void RunStarts();
  // The behaviours of active objects, in hierarchy order, that may have an Update (or OnGUI)
  // handler: the ones not yet found to have only the empty one. Kept until the hierarchy
  // next changes.
  const std::vector<Behaviour*>& Handlers(bool gui);
  void RunUpdates();
  void RunRoutines();
  void RunGui();
  void DestroyNow(GameObject* o);
  void DestroyComponentNow(Component* c);
  void NotifyDestroyed(GameObject* o);
  void DestroyScene(std::unique_ptr<Scene> scene);
  GameObject* InstantiateAt(const GameObject* original, GameObject* parent, const Vec3* position);
  GameObject* CloneTree(const GameObject* src, CloneMap& map);
  void RemapTree(const GameObject* src, GameObject* dst, const CloneMap& map);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<std::pair<int, WorldService*>> ordered_;
  // The services of each phase, in their order.
  std::array<std::vector<WorldService*>, kPhaseCount> byPhase_;
  std::vector<WorldService*> phaseServices_;
  int phaseDepth_ = 0;
  std::vector<Behaviour*> passBehaviours_;
  struct HandlerList {
    uint64_t version = ~0ull;
    std::vector<Behaviour*> behaviours;
  };
  HandlerList updateHandlers_;
  HandlerList guiHandlers_;
  std::vector<GameObject*> walkStack_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Behaviour>> routineOwners_;
  struct PendingDestroy {
    ObjectId id;
    double at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  struct TypeMemo {
    uint64_t version = ~0ull;
    std::vector<void*> found;
  };
  std::vector<TypeMemo> typeMemos_;
  std::vector<GameObject*> activeCache_;
  struct KindList {
    uint64_t version = ~0ull;
    std::vector<GameObject*> objects;
  };
  std::array<KindList, 32> kindLists_;
  uint64_t cacheVersion_ = ~0ull;
  uint64_t hierarchyVersion_ = 0;
  uint64_t frame_ = 0;
  World* previous_ = nullptr;
};

// Shorthands for game code, acting on the current world.
// Game code copies templates through these: a handle to the copy, or a null handle after one
// error line when the content gave no template.
Ref<GameObject> Instantiate(const GameObject* original, GameObject* parent = nullptr);
Ref<GameObject> Instantiate(const GameObject* original, Vec3 position,
                            GameObject* parent = nullptr);
void Destroy(Object* target, float delay = 0);
template <class T>
void Destroy(const Ref<T>& target, float delay = 0) {
  if (T* t = target.get()) Destroy(static_cast<Object*>(t), delay);
}

}  // namespace engine
