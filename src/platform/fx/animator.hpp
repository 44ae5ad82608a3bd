#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/fx/animator_controller.hpp"

namespace engine {

// Plays animation states on its object and the children its tracks name. The states come from
// `controller` (a file under animations/) or, when that is null, from the inline fields.
//
// Runs in the Late phase on game time while enabled and active in the hierarchy; a disabled
// or hidden animator keeps its state and time and writes nothing. The first pass starts the
// default state unless Play chose one. Each pass advances the state's clock by the frame's
// game delta times the state's speed (a state played during a frame counts that frame), then
// writes every track's value at the state's time (wrapped for a looping state, held at the end
// otherwise), and when the first transition whose conditions hold fires, starts the new state
// at 0 and writes its values too.
class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  ControllerRef controller;
  std::vector<AnimatorState> states;
  std::string defaultState;  // "" = the first state
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;

  // Starts the named state from 0, or lets it continue when it is the one playing. An unknown
  // name logs a warning (once per name) and changes nothing.
  void Play(const std::string& stateName);
  // An undeclared parameter logs a warning once and is ignored (GetBool reads false).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // The state playing, or the one the first pass will start; "" when there are no states.
  std::string currentStateName() const;
  // Seconds the current state has run (speed applied, not wrapped).
  float stateTime() const { return time_; }

  // One pass of the animator (what the Late phase does for an active, enabled animator).
  void Advance(float gameDelta);

 private:
  const std::vector<AnimatorState>& States() const;
  const std::string& DefaultStateName() const;
  const std::vector<AnimatorParameter>& Parameters() const;
  const std::vector<AnimatorTransition>& Transitions() const;
  int FindState(const std::string& name) const;
  void StartState(int index);
  void CheckTransitions();
  void Apply();
  void WarnOnce(const std::string& key, const std::string& message);

  struct ParamValue {
    std::string name;
    bool value;
  };
  void EnsureParams() const;

  int current_ = -1;
  float time_ = 0;
  std::vector<Ref<GameObject>> targets_;  // per track of the current state
  mutable std::vector<ParamValue> params_;
  mutable bool paramsReady_ = false;
  std::vector<std::string> warned_;
};

}  // namespace engine
