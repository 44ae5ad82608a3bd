#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.hpp"
#include "platform/data/field_traits.hpp"
#include "platform/data/sprite.hpp"

namespace engine {

// What one animation track drives on its target object.
enum class AnimatedProperty {
  Position,  // world position
  LocalPosition,
  Scale,     // local scale
  Rotation,  // local euler angles in degrees
  Color,     // colour of the target's sprite renderer and UI graphic
  Sprite,    // sprite of the target's sprite renderer or UI image (steps)
  Active,    // the target's own active flag (steps)
};

// One key's value. Vector properties only touch the components named in `mask` (bit 0 = x or
// red ... bit 3 = alpha), so [x, y] leaves z alone and a bare number for rotation means z.
struct AnimationValue {
  float v[4] = {0, 0, 0, 0};
  uint8_t mask = 0;
  Sprite sprite;
  bool flag = false;
};

struct AnimationKey {
  float time = 0;
  AnimationValue value;
};

struct AnimationTrack {
  std::string path;  // child path from the animator's object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<AnimationKey> keys;  // at least one, times not decreasing

  // Value at time t: linear between keys for numbers, the last key reached for sprite and
  // active; held at the first and last key outside their span.
  AnimationValue Sample(float t) const;
};

struct AnimatorState {
  std::string name;
  float length = 0;  // seconds; the last key time when a file leaves it out
  bool loop = false;
  float speed = 1;
  std::vector<AnimationTrack> tracks;
};

struct AnimatorCondition {
  std::string param;
  bool value = true;
};

// Leaves `from` ("any" = whichever state plays, except `to` itself) for `to` once every
// condition holds and, when exitTime >= 0, the state has run that fraction of its length.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

// The states, boolean parameters and transitions an animator runs. Shared between every
// animator that names the same file; never changed after loading.
struct AnimatorController {
  std::string name;  // the asset name it was loaded by, "animations/tray"
  std::vector<AnimatorState> states;
  std::string defaultState;  // the first state when a file leaves it out
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* FindState(const std::string& stateName) const;

  // "animations/<name>" (".json" optional) under the asset root, read once and cached by full
  // path. A bad file throws ContentError naming that file and the JSON path inside it.
  static std::shared_ptr<const AnimatorController> Load(const std::string& assetName);
  // Reads a whole controller document; errors go through ctx.
  static AnimatorController Read(const nlohmann::json& j, LoadContext& ctx,
                                 const std::string& path);
  static void ClearCache();
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

// File forms (the same inside a controller file and inline on an Animator component):
//   state:      {"name": "Closing", "length": 0.5, "loop": false, "speed": 1, "tracks": [...]}
//   track:      {"path": "Lid", "property": "localPosition", "keys": [[0, [0, 1]], [0.5, [0, 0]]]}
//   transition: {"from": "any", "to": "Idle", "conditions": [{"param": "Done", "value": true}],
//                "exitTime": 1}
//   parameters: {"Done": false, "Open": true}
template <>
struct FieldTraits<AnimatorState> {
  static void Read(AnimatorState& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(AnimatorState& dst, const AnimatorState& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const AnimatorState& s);
};

template <>
struct FieldTraits<AnimatorTransition> {
  static void Read(AnimatorTransition& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(AnimatorTransition& dst, const AnimatorTransition& src, const CloneMap&) {
    dst = src;
  }
  static nlohmann::json Write(const AnimatorTransition& t);
};

template <>
struct FieldTraits<std::vector<AnimatorParameter>> {
  static void Read(std::vector<AnimatorParameter>& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(std::vector<AnimatorParameter>& dst, const std::vector<AnimatorParameter>& src,
                   const CloneMap&) {
    dst = src;
  }
  static nlohmann::json Write(const std::vector<AnimatorParameter>& p);
};

// A controller field is written as its asset name, "animations/tray", or null for none.
template <>
struct FieldTraits<ControllerRef> {
  static void Read(ControllerRef& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(ControllerRef& dst, const ControllerRef& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const ControllerRef& c) {
    return c ? nlohmann::json(c->name) : nlohmann::json();
  }
};

}  // namespace engine
