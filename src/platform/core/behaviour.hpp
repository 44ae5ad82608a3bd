#pragma once
#include <cstdint>
#include <functional>
#include <list>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/time/routine.hpp"

namespace engine {

class Collider2D;

// Game logic attached to a scene object. The engine calls, in this order:
//   Awake      the first time the object is active in the hierarchy (for a freshly loaded
//              scene, every Awake runs before any Start);
//   OnEnable   right after Awake, and again at every later activation; OnDisable on the way out;
//   Start      once, before the first Update;
//   Update     every frame while active and enabled, in hierarchy order;
//   OnMouseDown / OnMouseDrag / OnMouseUp
//              for a press over this object's collider (the front-most collider under the
//              pointer gets the press; drag and release follow it);
//   OnTriggerEnter2D  once when a collider starts to overlap this object's collider, at least
//              one of the two being a trigger; both sides are told;
//   OnGUI      in the immediate-mode drawing pass;
//   OnDestroy  when the object is destroyed at the end of the frame.
// An exception escaping a handler is logged with the class and handler, and the frame goes on.
class Behaviour : public Component {
 public:
  using RoutineId = uint64_t;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The engine's own empty handlers note that the class has none, so that the frame loop
  // stops calling them.
  virtual void Update() { noUpdate_ = true; }
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnGUI() { noGui_ = true; }
  virtual void OnDestroy() {}

  bool isActiveAndEnabled() const;
  void SetEnabled(bool on) override;

  // Runs the routine at once up to its first wait; it then resumes after the every-frame
  // handlers. Refused (with a warning) while the object is inactive. Deactivating or destroying
  // the object stops its routines.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  size_t RunningRoutines() const;
  // Calls fn after this much game time, as a routine of this behaviour.
  RoutineId Invoke(std::function<void()> fn, float delay);

  // Runs a handler with the engine's guard: an exception is logged and swallowed.
  void Guarded(const char* handler, const std::function<void()>& body);

 private:
  friend class World;
  struct RunningRoutine {
    RoutineId id;
    Routine routine;
  };
  void TickRoutines();
  // A list keeps each routine in place while it runs and others are added.
  std::list<RunningRoutine> routines_;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool inStartQueue_ = false;
  bool inRoutineList_ = false;
  bool tickingRoutines_ = false;
  bool noUpdate_ = false;
  bool noGui_ = false;
};

}  // namespace engine
