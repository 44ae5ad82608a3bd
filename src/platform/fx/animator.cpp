/*
 * Advances the clock of one animation state per pass and writes the values of its tracks to game
 * objects. Advance falls back to the default state when none is playing, adds the scaled time,
 * lets CheckTransitions switch state, and then has Apply sample the tracks. StartState sets
 * current_, time_ and targets_ together, because Apply pairs targets_ with the current state's
 * tracks by index. Names are resolved through accessors that choose between the controller and the
 * inline fields, and an unknown state, path or SetBool parameter ends in a warning, not an error.
 */
#include "platform/fx/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/data/reflect.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/sys/log.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"

namespace engine {

ENGINE_REGISTER(Animator) {
  f.Field("controller", &Animator::controller)
      .Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Field("parameters", &Animator::parameters)
      .Field("transitions", &Animator::transitions)
      .Show("currentState", [](const Animator& a) { return a.currentStateName(); })
      .Method("Play", &Animator::Play)
      .Kinds(kAnimator);
}

namespace {

// Bits 0, 1 and 2 of the mask stand for x, y and z; an axis whose bit is clear keeps the object's
// current value. Current (5, 6, 7) with values (1, 2) and mask 0b011 gives (1, 2, 7).
Vec3 Masked(Vec3 current, const AnimationValue& v) {
  if (v.mask & 1) current.x = v.v[0];
  if (v.mask & 2) current.y = v.v[1];
  if (v.mask & 4) current.z = v.v[2];
  return current;
}

std::string OwnerName(const Component& c) {
  return c.gameObject() ? "'" + c.gameObject()->name + "'" : std::string("?");
}

}  // namespace

// A controller replaces the inline fields as a whole: the accessors below make the same choice, so
// states of one source never meet transitions of the other.
const std::vector<AnimatorState>& Animator::States() const {
  return controller ? controller->states : states;
}

const std::string& Animator::DefaultStateName() const {
  if (controller) return controller->defaultState;
  if (defaultState.empty() && !states.empty()) return states.front().name;
  return defaultState;
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
  return controller ? controller->parameters : parameters;
}

const std::vector<AnimatorTransition>& Animator::Transitions() const {
  return controller ? controller->transitions : transitions;
}

int Animator::FindState(const std::string& name) const {
  const auto& all = States();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].name == name) return static_cast<int>(i);
  return -1;
}

// Play and CheckTransitions share the "state:" prefix, so a missing state is reported once,
// whichever meets it first.
void Animator::WarnOnce(const std::string& key, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message);
}

// Defaults are copied on first use; later changes to the declarations do not reach params_. The
// const GetBool needs this too, hence the mutable members.
void Animator::EnsureParams() const {
  if (paramsReady_) return;
  paramsReady_ = true;
  for (const AnimatorParameter& p : Parameters()) params_.push_back({p.name, p.defaultValue});
}

void Animator::Play(const std::string& stateName) {
  int index = FindState(stateName);
  if (index < 0) {
    WarnOnce("state:" + stateName,
             "Animator.Play: no state \"" + stateName + "\" on " + OwnerName(*this));
    return;
  }
  // Before the first pass current_ is -1, so playing the default state still starts it.
  if (index == current_) return;
  StartState(index);
}

void Animator::SetBool(const std::string& name, bool value) {
  EnsureParams();
  for (ParamValue& p : params_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  WarnOnce("param:" + name,
           "Animator.SetBool: no parameter \"" + name + "\" on " + OwnerName(*this));
}

bool Animator::GetBool(const std::string& name) const {
  EnsureParams();
  for (const ParamValue& p : params_)
    if (p.name == name) return p.value;
  // A condition that wants false is therefore met by an undeclared parameter.
  return false;
}

std::string Animator::currentStateName() const {
  const auto& all = States();
  if (current_ >= 0 && current_ < static_cast<int>(all.size())) return all[current_].name;
  int d = FindState(DefaultStateName());
  return d >= 0 ? all[d].name : std::string();
}

void Animator::StartState(int index) {
  current_ = index;
  time_ = 0;
  // Targets are found once per start; a missing one is reported and its track skipped.
  const AnimatorState& s = States()[index];
  // One slot per track, null at first, so that Apply skips the tracks when there is no game object
  // or the path leads nowhere.
  targets_.assign(s.tracks.size(), nullptr);
  GameObject* self = gameObject();
  if (!self) return;
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    const std::string& path = s.tracks[i].path;
    GameObject* target = path.empty() ? self : self->FindPath(path);
    if (!target)
      WarnOnce("path:" + path, "Animator: no object at \"" + path + "\" below " + OwnerName(*this) +
                                   " for state \"" + s.name + "\"");
    targets_[i] = target;
  }
}

void Animator::Advance(float gameDelta) {
  const auto& all = States();
  // The list can change under a playing state, for instance when another controller is assigned;
  // an index past its end restarts from the default state.
  if (current_ >= static_cast<int>(all.size())) current_ = -1;
  if (current_ < 0) {
    int d = FindState(DefaultStateName());
    if (d < 0) return;
    StartState(d);
  }
  // A negative delta counts as 0. At speed 2 a frame of 0.1 s moves the clock by 0.2 s.
  time_ += std::max(0.f, gameDelta) * all[current_].speed;
  CheckTransitions();
  Apply();
}

void Animator::CheckTransitions() {
  const AnimatorState& s = States()[current_];
  for (const AnimatorTransition& t : Transitions()) {
    // An "any" transition is passed over while its target is playing; otherwise it would restart
    // that state on each pass for as long as its conditions hold.
    if (t.from == "any" ? t.to == s.name : t.from != s.name) continue;
    bool met = std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimatorCondition& c) { return GetBool(c.param) == c.value; });
    // exitTime is a fraction of the length, compared with the unwrapped clock: with length 2, 0.75
    // is reached at 1.5 s, and 1.5 at 3 s, halfway through a loop's second round. A negative
    // exitTime or a zero length leaves the conditions alone to decide.
    if (met && t.exitTime >= 0 && s.length > 0) met = time_ / s.length >= t.exitTime;
    if (!met) continue;
    int to = FindState(t.to);
    if (to < 0) {
      WarnOnce("state:" + t.to, "Animator: a transition goes to the unknown state \"" + t.to +
                                    "\" on " + OwnerName(*this));
      continue;
    }
    // The state being left shows where it got to before the next one takes over.
    Apply();
    // This replaces targets_, so the old state had to be written first. Returning here allows one
    // switch per pass, and time beyond the exit point is not carried over.
    StartState(to);
    return;
  }
}

void Animator::Apply() {
  const AnimatorState& s = States()[current_];
  float t = time_;
  // A loop of length 2 at time 5 samples at 1. A zero length takes the other branch, since fmod by
  // 0 gives NaN.
  if (s.loop && s.length > 0)
    t = std::fmod(time_, s.length);
  else
    t = std::min(time_, s.length);
  for (size_t i = 0; i < s.tracks.size() && i < targets_.size(); ++i) {
    GameObject* target = targets_[i].get();
    if (!target) continue;
    const AnimationTrack& track = s.tracks[i];
    AnimationValue v = track.Sample(t);
    // Tracks are written in order, so where two set the same property of one object, the later one
    // wins.
    switch (track.property) {
      case AnimatedProperty::Position:
        target->SetPosition(Masked(target->position(), v));
        break;
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(Masked(target->localPosition(), v));
        break;
      case AnimatedProperty::Scale:
        target->SetLocalScale(Masked(target->localScale(), v));
        break;
      case AnimatedProperty::Rotation:
        target->SetLocalEulerAngles(Masked(target->localEulerAngles(), v));
        break;
      case AnimatedProperty::Color: {
        Color c{v.v[0], v.v[1], v.v[2], v.v[3]};
        for (auto& comp : target->components()) {
          if (comp->kinds() & kSpriteRenderer) static_cast<SpriteRenderer*>(comp.get())->color = c;
          if (comp->kinds() & kGraphic) static_cast<Graphic*>(comp.get())->color = c;
        }
        break;
      }
      case AnimatedProperty::Sprite:
        for (auto& comp : target->components()) {
          if (comp->kinds() & kSpriteRenderer) {
            auto* sr = static_cast<SpriteRenderer*>(comp.get());
            if (!(sr->sprite == v.sprite)) sr->sprite = v.sprite;
          } else if (auto* image = dynamic_cast<Image*>(comp.get())) {
            if (!(image->sprite == v.sprite)) image->sprite = v.sprite;
          }
        }
        break;
      case AnimatedProperty::Active:
        if (target->activeSelf() != v.flag) target->SetActive(v.flag);
        break;
    }
  }
}

}  // namespace engine
