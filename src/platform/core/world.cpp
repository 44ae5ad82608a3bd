/*
 * Runs a game world: it owns the active and the persistent scene, steps the frame through its
 * phases, and wakes, copies and destroys objects. Cached look-up lists store the hierarchyVersion_
 * they were built at and are rebuilt once MarkHierarchyChanged has moved it on. Destroy only
 * queues; FlushDestroyed does the work near the end of Step. A behaviour is woken and enabled by
 * Walk, waits in startQueue_ for Start, and only then gets Update and OnGUI. Worlds nest through
 * g_current, so they must be destroyed in the reverse order of their construction.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <bit>

#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"

namespace engine {
namespace {
// Not reset: the world being stepped sets it and puts back the one before.
World* g_current = nullptr;
// Slack in seconds when a due time is compared with the summed game time, so that rounding does
// not hold a destroy back for another frame.
constexpr double kEpsilon = 1e-7;

// The kind bits say what a component is without a cast through the type hierarchy.
Behaviour* AsBehaviour(Component* c) {
  return (c->kinds() & kBehaviour) ? static_cast<Behaviour*>(c) : nullptr;
}
}  // namespace

size_t World::NextTypeMemoSlot() {
  // Not reset: each type's slot is taken once, at its first look-up.
  static size_t next = 0;
  return next++;
}

std::vector<World::Factory>& World::Factories() {
  // Not reset: the services register at start-up.
  static std::vector<Factory> factories;
  return factories;
}

World::World()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  previous_ = g_current;
  g_current = this;
  // The clocks are statics shared by all worlds, so a new world has to start them from zero.
  Time::delta_ = Time::realDelta_ = 0;
  Time::gameTime_ = Time::realTime_ = 0;
  Time::scale_ = 1;
  Time::frame_ = 0;
  RoutineClock::gameTime = RoutineClock::realTime = 0;
  RoutineClock::frame = 0;
  auto factories = Factories();
  // Stable, so services of equal order keep the sequence in which they registered.
  std::stable_sort(factories.begin(), factories.end(),
                   [](const Factory& a, const Factory& b) { return a.order < b.order; });
  for (auto& f : factories) AddService(f.type, f.make(), f.order);
}

World::~World() {
  // Tear the scenes down with the world still current, so that destroy handlers can reach it.
  DestroyScene(std::move(active_));
  DestroyScene(std::move(persistent_));
  // The services outlive both scenes because NotifyDestroyed calls each of them. The lists of raw
  // pointers are emptied before services_ deletes what they point at.
  ordered_.clear();
  for (auto& list : byPhase_) list.clear();
  services_.clear();
  g_current = previous_;
}

World& World::Current() {
  if (!g_current) throw std::logic_error("no world is running");
  return *g_current;
}

bool World::HasCurrent() {
  return g_current != nullptr;
}

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service, int order) {
  WorldService* raw = service.get();
  services_[type] = std::move(service);
  // Inserts behind entries of equal order: with 10, 20, 20 in the list, a new 20 goes last.
  // Services that Get creates on demand come in with order 1000.
  auto at = std::upper_bound(ordered_.begin(), ordered_.end(), order,
                             [](int o, const auto& e) { return o < e.first; });
  ordered_.insert(at, {order, raw});
  // The phase lists are rebuilt whole to keep the order. Phases() is asked only here, so a service
  // that changes its answer later is not noticed until another service is added.
  for (size_t phase = 0; phase < kPhaseCount; ++phase) {
    byPhase_[phase].clear();
    for (auto& [o, s] : ordered_)
      if (s->Phases() & PhaseBit(static_cast<Phase>(phase))) byPhase_[phase].push_back(s);
  }
}

void World::RunPhase(Phase phase) {
  // Copy: a service may create another on first use. The copy's room is kept from frame to
  // frame; a phase run from inside another gets a list of its own.
  std::vector<WorldService*> own;
  auto& services = phaseDepth_++ == 0 ? phaseServices_ : own;
  const auto& wanted = byPhase_[static_cast<size_t>(phase)];
  services.assign(wanted.begin(), wanted.end());
  for (WorldService* s : services) s->OnPhase(phase, *this);
  --phaseDepth_;
}

// ---- Scenes ------------------------------------------------------------------------------

void World::SetActiveScene(std::unique_ptr<Scene> scene) {
  DestroyScene(std::move(active_));
  active_ = std::move(scene);
  MarkHierarchyChanged();
  // Snapshot the roots: a created handler may add objects of its own.
  std::vector<GameObject*> roots;
  for (auto& r : active_->roots()) roots.push_back(r.get());
  // active_ must already point at the new scene, because RefreshActivation returns at once for
  // objects of a scene that is neither active nor persistent.
  for (GameObject* r : roots) RefreshActivation(r);
}

void World::DestroyScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // Entries that are not due yet stay queued; if their targets die with the scene, their ids go
  // stale and a later flush skips them.
  FlushDestroyed();
  // A copy, because DestroyNow takes each root out of the list that would otherwise be walked.
  std::vector<GameObject*> roots;
  for (auto& r : scene->roots()) roots.push_back(r.get());
  for (GameObject* r : roots) DestroyNow(r);
  // Handlers of the dying scene may have queued more destroys; they all go now.
  FlushDestroyed();
  scene.reset();
  MarkHierarchyChanged();
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent()) object = object->parent();
  if (object->scene() == persistent_.get()) return;
  // The loop above has climbed to the root, so the whole tree moves to the persistent scene, not
  // just the object passed in.
  auto owned = object->DetachFromOwner();
  if (owned) persistent_->AddRoot(std::move(owned));
  MarkHierarchyChanged();
}

// ---- Objects -----------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  if (parent)
    parent->AdoptChild(std::move(object), SIZE_MAX);
  else
    active_->AddRoot(std::move(object));
  MarkHierarchyChanged();
  // Comes after attaching, since the refresh reads the object's scene and its parent's activity.
  RefreshActivation(raw);
  return raw;
}

// First of two passes: builds the new tree and records each old and new pair in the map. Field
// values wait for RemapTree, because a field may hold a handle to an object that is copied later,
// such as a parent pointing at its second child. The awoken, live and started flags are not
// copied, so the copy goes through its own waking.
GameObject* World::CloneTree(const GameObject* src, CloneMap& map) {
  auto* copy = new GameObject(src->name);
  copy->tag = src->tag;
  copy->active_ = src->active_;
  copy->localPosition_ = src->localPosition_;
  copy->localRotation_ = src->localRotation_;
  copy->localScale_ = src->localScale_;
  map.Add(src, copy);
  for (auto& c : src->components_) {
    auto cc = c->type().create();
    cc->owner_ = copy;
    cc->enabled_ = c->enabled_;
    map.Add(c.get(), cc.get());
    copy->kinds_ |= cc->kinds();
    copy->components_.push_back(std::move(cc));
  }
  for (auto& ch : src->children_) {
    GameObject* child = CloneTree(ch.get(), map);
    child->parent_ = copy;
    copy->children_.emplace_back(child);
  }
  return copy;
}

// Second pass, run once the map is complete. It pairs components and children by index, which
// works because CloneTree adds them in the source's order; nothing may change either tree between
// the passes.
void World::RemapTree(const GameObject* src, GameObject* dst, const CloneMap& map) {
  for (size_t i = 0; i < src->components_.size(); ++i) {
    Component& to = *dst->components_[i];
    const Component& from = *src->components_[i];
    for (auto& f : from.type().fields)
      if (!f.state && f.copy) f.copy(to, from, map);
  }
  for (size_t i = 0; i < src->children_.size(); ++i)
    RemapTree(src->children_[i].get(), dst->children_[i].get(), map);
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  return InstantiateAt(original, parent, nullptr);
}

GameObject* World::Instantiate(const GameObject* original, Vec3 position, GameObject* parent) {
  return InstantiateAt(original, parent, &position);
}

GameObject* World::InstantiateAt(const GameObject* original, GameObject* parent,
                                 const Vec3* position) {
  // The free Instantiate functions below test for null first and return a null handle; a direct
  // call on the world throws.
  if (!original) throw NullReference("instantiate of a null template");
  CloneMap map;
  std::unique_ptr<GameObject> copy(CloneTree(original, map));
  RemapTree(original, copy.get(), map);
  GameObject* raw = copy.get();
  if (parent)
    parent->AdoptChild(std::move(copy), SIZE_MAX);
  else
    active_->AddRoot(std::move(copy));
  // Placed before it wakes, so that its created handlers see where it stands.
  if (position) raw->SetPosition(*position);
  MarkHierarchyChanged();
  RefreshActivation(raw);
  return raw;
}

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  // Holds the id, not the pointer, so the target may die before its turn. At game time 2 a delay
  // of 0.5 falls due at 2.5, and a negative delay counts as 0. With a time scale of 0, game time
  // stands still and delayed destroys wait.
  destroyQueue_.push_back({target->id(), Time::gameTime_ + std::max(0.f, delay)});
}

void World::FlushDestroyed() {
  // Repeats until nothing is due, because destroy handlers may queue further destroys.
  for (;;) {
    std::vector<ObjectId> due;
    std::vector<PendingDestroy> later;
    for (auto& p : destroyQueue_) {
      if (p.at <= Time::gameTime_ + kEpsilon)
        due.push_back(p.id);
      else
        later.push_back(p);
    }
    // Replaced before any handler runs, so that a Destroy call from a handler adds to the new
    // queue and is picked up by the next round.
    destroyQueue_ = std::move(later);
    if (due.empty()) break;
    for (ObjectId id : due) {
      Object* o = ObjectTable::Get(id);
      if (!o) continue;  // destroyed twice, or with its parent
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

// Runs while the whole subtree still exists: an object's components are reported first, then the
// object, then its children.
void World::NotifyDestroyed(GameObject* o) {
  for (auto& c : o->components_)
    for (auto& [order, s] : ordered_) s->OnComponentDestroyed(c.get());
  for (auto& [order, s] : ordered_) s->OnObjectDestroyed(o);
  for (auto& ch : o->children_) NotifyDestroyed(ch.get());
}

void World::DestroyNow(GameObject* o) {
  // Keeps a handler that leads back here for the same object from destroying it a second time.
  if (o->destroyQueued_) return;
  o->destroyQueued_ = true;
  // Goodbye handlers for the whole subtree, parents first.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (auto& ch : g->children_) collect(ch.get());
  };
  collect(o);
  for (GameObject* g : subtree) {
    // The size is read anew each round, so a component added by a handler gets its goodbye too.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
      if (!b) continue;
      b->StopAllCoroutines();
      if (b->live_) {
        // Cleared before the call, so that a refresh made from inside the handler does not send
        // OnDisable again.
        b->live_ = false;
        b->Guarded("OnDisable", [&] { b->OnDisable(); });
      }
      // A behaviour that was never woken gets no OnDestroy.
      if (b->awoken_) b->Guarded("OnDestroy", [&] { b->OnDestroy(); });
      // Stops again whatever OnDisable or OnDestroy may have started.
      b->StopAllCoroutines();
    }
  }
  NotifyDestroyed(o);
  // Taken out of the tree and the caches outdated before the delete, so look-ups made during
  // destruction no longer reach the object.
  auto owned = o->DetachFromOwner();
  MarkHierarchyChanged();
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* owner = c->gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->StopAllCoroutines();
    if (b->live_) {
      b->live_ = false;
      b->Guarded("OnDisable", [&] { b->OnDisable(); });
    }
    if (b->awoken_) b->Guarded("OnDestroy", [&] { b->OnDestroy(); });
  }
  for (auto& [order, s] : ordered_) s->OnComponentDestroyed(c);
  if (!owner) return;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  // Held until the function returns, so the component is deleted only after the owner's list, its
  // kind bits and the version are up to date.
  std::unique_ptr<Component> dead = std::move(*it);
  list.erase(it);
  // Built up again from what is left, since another component may share the bit: removing one of
  // two colliders must keep kCollider set.
  owner->kinds_ = 0;
  for (auto& k : list) owner->kinds_ |= k->kinds();
  MarkHierarchyChanged();
}

// ---- Lookup ------------------------------------------------------------------------------

const std::vector<GameObject*>& World::ActiveObjects() {
  if (cacheVersion_ == hierarchyVersion_) return activeCache_;
  activeCache_.clear();
  // Depth first, parents before children, without recursion.
  std::vector<GameObject*>& stack = walkStack_;
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    stack.clear();
    // Pushed in reverse because the stack hands back the last entry first: roots A, B go in as B,
    // A and come out as A, B.
    for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it)
      stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Its children are never pushed, so an inactive object hides its whole subtree.
      if (!o->active_) continue;
      activeCache_.push_back(o);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
        stack.push_back(it->get());
    }
  }
  cacheVersion_ = hierarchyVersion_;
  return activeCache_;
}

const std::vector<GameObject*>& World::ActiveWith(uint32_t kind) {
  // The bit's position picks the list: kCanvas, 1 << 4, uses list 4. A mask of two bits would
  // share the list of its lower bit and leave the wrong objects there for later callers. The
  // remainder keeps a kind of 0, which counts 32 zeros, inside the array.
  KindList& list = kindLists_[static_cast<size_t>(std::countr_zero(kind)) % kindLists_.size()];
  if (list.version == hierarchyVersion_) return list.objects;
  list.objects.clear();
  for (GameObject* o : ActiveObjects())
    if (o->kinds_ & kind) list.objects.push_back(o);
  list.version = hierarchyVersion_;
  return list.objects;
}

// Walks the scenes' own lists, not a copy, so fn must not add, remove or move objects.
void World::ForEachObject(const std::function<void(GameObject*)>& fn) const {
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    fn(o);
    for (auto& ch : o->children_) visit(ch.get());
  };
  for (auto& r : active_->roots()) visit(r.get());
  for (auto& r : persistent_->roots()) visit(r.get());
}

GameObject* World::FindByName(std::string_view objectName) {
  for (GameObject* o : ActiveObjects())
    if (o->name == objectName) return o;
  return nullptr;
}

GameObject* World::FindPath(std::string_view path) {
  // Unlike FindByName this also finds hidden objects; the active scene wins when both have the
  // path.
  if (GameObject* o = active_->FindPath(path)) return o;
  return persistent_->FindPath(path);
}

// ---- Activation --------------------------------------------------------------------------

void World::RefreshActivation(GameObject* root) {
  // Scenes still being built are woken as a whole when they become active.
  if (!root || (root->scene() != active_.get() && root->scene() != persistent_.get())) return;
  bool parentActive = !root->parent() || root->parent()->activeInHierarchy();
  Walk(root, parentActive);
}

// Brings each behaviour's recorded state in line with the wanted one and calls handlers only for
// the difference, so walking an unchanged tree again calls none.
void World::Walk(GameObject* o, bool parentActive) {
  bool active = parentActive && o->active_;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Behaviour* b = AsBehaviour(o->components_[i].get());
    if (!b) continue;
    // Ignores enabled(): a disabled behaviour on an active object is still woken, but gets no
    // OnEnable.
    if (active && !b->awoken_) {
      b->awoken_ = true;
      b->Guarded("Awake", [&] { b->Awake(); });
    }
    // A created handler may have hidden the object again.
    bool live = active && o->activeInHierarchy() && b->enabled() && !o->destroyQueued_;
    if (live && !b->live_) {
      b->live_ = true;
      b->Guarded("OnEnable", [&] { b->OnEnable(); });
      // Switching a behaviour off and on again before its Start has run must not queue it twice.
      if (!b->started_ && !b->inStartQueue_) {
        b->inStartQueue_ = true;
        startQueue_.emplace_back(b);
      }
    } else if (!live && b->live_) {
      b->live_ = false;
      b->Guarded("OnDisable", [&] { b->OnDisable(); });
    }
    // Depends on the object's activity alone; disabling just the behaviour leaves its coroutines
    // running.
    if (!active) b->StopAllCoroutines();
  }
  // By index, because handlers may add children during the walk.
  for (size_t i = 0; i < o->children_.size(); ++i) Walk(o->children_[i].get(), active);
}

// ---- The frame ---------------------------------------------------------------------------

void World::Step(double realDelta) {
  ++frame_;
  Time::frame_ = frame_;
  Time::realDelta_ = static_cast<float>(realDelta);
  // The clocks are all set before the first phase, so the whole frame sees the same time. A real
  // step of 0.02 at scale 0.5 adds 0.01 to game time and 0.02 to real time.
  Time::delta_ = static_cast<float>(realDelta * Time::scale_);
  Time::realTime_ += realDelta;
  Time::gameTime_ += realDelta * Time::scale_;
  RoutineClock::frame = frame_;
  RoutineClock::gameTime = Time::gameTime_;
  RoutineClock::realTime = Time::realTime_;

  RunPhase(Phase::BeginFrame);
  RunStarts();
  RunPhase(Phase::Start);
  RunUpdates();
  RunPhase(Phase::Update);
  RunPhase(Phase::Pointer);
  RunPhase(Phase::Triggers);
  RunRoutines();
  RunPhase(Phase::Routines);
  RunPhase(Phase::Tweens);
  RunPhase(Phase::Late);
  RunPhase(Phase::Render);
  RunGui();
  RunPhase(Phase::Gui);
  // Objects destroyed without delay stay in the tree through the passes above; the EndFrame
  // services run after they are gone.
  FlushDestroyed();
  RunPhase(Phase::EndFrame);
}

void World::RunStarts() {
  // Index loop: a first-frame handler may wake objects whose own Start then runs too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i].get();
    if (!b) continue;
    // Cleared even when Start is not run below, so that a behaviour disabled while waiting is
    // queued again by Walk when it next becomes live.
    b->inStartQueue_ = false;
    if (b->started_ || !b->live_) continue;
    b->started_ = true;
    b->Guarded("Start", [&] { b->Start(); });
  }
  startQueue_.clear();
}

const std::vector<Behaviour*>& World::Handlers(bool gui) {
  HandlerList& list = gui ? guiHandlers_ : updateHandlers_;
  if (list.version == hierarchyVersion_) return list.behaviours;
  list.behaviours.clear();
  for (GameObject* o : ActiveWith(kBehaviour))
    for (auto& c : o->components_)
      if (Behaviour* b = AsBehaviour(c.get()); b && !(gui ? b->noGui_ : b->noUpdate_))
        list.behaviours.push_back(b);
  list.version = hierarchyVersion_;
  return list.behaviours;
}

void World::RunUpdates() {
  // A copy: handlers may change the hierarchy. Its room is kept from frame to frame.
  std::vector<Behaviour*>& behaviours = passBehaviours_;
  behaviours = Handlers(false);
  // Every object of the copy is active until a handler changes the hierarchy.
  const uint64_t version = hierarchyVersion_;
  for (Behaviour* b : behaviours) {
    // The cached list says only that the object was active, so enabling and Start are checked
    // here; noUpdate_ may have been set since the list was built.
    if (!b->live_ || !b->started_ || b->noUpdate_) continue;
    GameObject* o = b->owner_;
    if (o->destroyQueued_ || (hierarchyVersion_ != version && !o->activeInHierarchy())) continue;
    b->Guarded("Update", [&] { b->Update(); });
  }
}

void World::NoteRoutineOwner(Behaviour* b) {
  // One entry per behaviour, however many routines it has; the flag is cleared when RunRoutines
  // drops the entry.
  if (b->inRoutineList_) return;
  b->inRoutineList_ = true;
  routineOwners_.emplace_back(b);
}

void World::RunRoutines() {
  // Owners added while routines run are resumed from the next frame on.
  size_t count = routineOwners_.size();
  // By index up to the old count, since a routine may add owners and make the vector reallocate.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = routineOwners_[i].get();
    if (b && !b->routines_.empty()) b->TickRoutines();
  }
  std::erase_if(routineOwners_, [](const Ref<Behaviour>& r) {
    Behaviour* b = r.get();
    // Lets NoteRoutineOwner list the behaviour again when it starts a new routine.
    if (b && b->routines_.empty()) b->inRoutineList_ = false;
    return !b || b->routines_.empty();
  });
}

void World::RunGui() {
  std::vector<Behaviour*>& behaviours = passBehaviours_;
  // Shares its list with RunUpdates, which has finished by this point of the frame.
  behaviours = Handlers(true);
  const uint64_t version = hierarchyVersion_;
  for (Behaviour* b : behaviours) {
    if (!b->live_ || !b->started_ || b->noGui_) continue;
    if (hierarchyVersion_ != version && !b->owner_->activeInHierarchy()) continue;
    b->Guarded("OnGUI", [&] { b->OnGUI(); });
  }
}

void World::SendToBehaviours(GameObject* object, const char* handler,
                             const std::function<void(Behaviour&)>& call) {
  if (!object) return;
  // A handler may destroy the object, so the handle is tested before each access to its
  // components.
  Ref<GameObject> keep(object);
  for (size_t i = 0; keep && i < object->components_.size(); ++i) {
    Behaviour* b = AsBehaviour(object->components_[i].get());
    if (b && b->live_) b->Guarded(handler, [&] { call(*b); });
  }
}

Ref<GameObject> Instantiate(const GameObject* original, GameObject* parent) {
  // Missing content is logged and yields a null handle, so the caller goes on instead of getting
  // the member function's exception.
  if (!original) {
    Log::Error("Instantiate: no template to copy (the content gave none)");
    return nullptr;
  }
  return World::Current().Instantiate(original, parent);
}
Ref<GameObject> Instantiate(const GameObject* original, Vec3 position, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate: no template to copy (the content gave none)");
    return nullptr;
  }
  return World::Current().Instantiate(original, position, parent);
}
void Destroy(Object* target, float delay) {
  World::Current().Destroy(target, delay);
}

}  // namespace engine
