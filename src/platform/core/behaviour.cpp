/*
 * Keeps the routines a behaviour has started and shields the frame from what handlers throw. A new
 * routine is stepped once straight away and joins routines_ only if it still waits; TickRoutines
 * then steps the kept ones in the order they joined. An id of 0 marks a stopped entry, and entries
 * are not erased while a tick walks the list.
 */
#include "platform/core/behaviour.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/world.hpp"
#include "platform/sys/log.hpp"

namespace engine {
namespace {
// Not reset: a routine's id stays unique in the whole process.
Behaviour::RoutineId g_nextRoutineId = 1;
}  // namespace

bool Behaviour::isActiveAndEnabled() const {
  return enabled() && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
  if (on == enabled()) return;
  Component::SetEnabled(on);
  if (World::HasCurrent() && gameObject() && gameObject()->scene())
    World::Current().RefreshActivation(gameObject());
}

void Behaviour::Guarded(const char* handler, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    Log::Error(ClassName() + "." + handler + ": " + e.what());
  } catch (...) {
    Log::Error(ClassName() + "." + handler + ": unknown exception");
  }
}

Behaviour::RoutineId Behaviour::StartCoroutine(Routine routine) {
  if (!routine.valid()) return 0;
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Log::Warning("Routine of " + ClassName() + " on '" +
                 (gameObject() ? gameObject()->name : std::string("?")) +
                 "' not started: the object is inactive");
    return 0;
  }
  // Taken before the first step, so a routine that finishes in that step still returns an id; 0 is
  // left to mean refused.
  RoutineId id = g_nextRoutineId++;
  bool running = false;
  Guarded("routine", [&] { running = routine.Step(); });
  // A routine that hid its own object before its first wait was stopped with it.
  if (!running || !gameObject()->activeInHierarchy()) return id;
  routines_.push_back({id, std::move(routine)});
  if (World::HasCurrent()) World::Current().NoteRoutineOwner(this);
  return id;
}

void Behaviour::StopCoroutine(RoutineId id) {
  // Marks before erasing because a routine may stop itself, and erasing it during its own step
  // would destroy the code that is running.
  for (auto& r : routines_)
    if (r.id == id) r.id = 0;
  if (!tickingRoutines_)
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.id == 0; });
}

void Behaviour::StopAllCoroutines() {
  if (tickingRoutines_) {
    for (auto& r : routines_) r.id = 0;
  } else {
    routines_.clear();
  }
}

size_t Behaviour::RunningRoutines() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r.id != 0; }));
}

Behaviour::RoutineId Behaviour::Invoke(std::function<void()> fn, float delay) {
  // Both values are parameters because a coroutine keeps its parameters in its own frame, while
  // captures would die with this lambda when Invoke returns.
  auto body = [](std::function<void()> call, float seconds) -> Routine {
    co_await Wait(seconds);
    call();
  };
  return StartCoroutine(body(std::move(fn), delay));
}

void Behaviour::TickRoutines() {
  tickingRoutines_ = true;
  // A routine may start others on this behaviour while it runs; they join the end of the list.
  for (auto& r : routines_) {
    if (r.id == 0) continue;
    // Stays false when Step throws, so a failed routine is dropped like a finished one.
    bool running = false;
    Guarded("routine", [&] { running = r.routine.Step(); });
    if (!running) r.id = 0;
  }
  tickingRoutines_ = false;
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.id == 0; });
}

}  // namespace engine
