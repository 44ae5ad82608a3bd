/*
 * Turns animator controller JSON into states, parameters and transitions, writes them back, and
 * samples a track at a given time. A controller reference in content leads to Load, which returns
 * the cached controller for that path or parses the file and hands it to AnimatorController::Read.
 * The readers pass down a JSON path that grows with each step, so that an error names the exact
 * spot, and they rely on LoadContext::Fail not returning: the code after a failed check uses the
 * value as valid. Names used across sections are checked last, once states and parameters are
 * known.
 */
#include "platform/fx/animator_controller.hpp"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/data/assets.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"

namespace engine {
namespace {

// Kept in the order of AnimatedProperty, because PropertyName and ReadProperty convert between
// name and value by index. The closing nullptr ends the search in ReadProperty, so a new property
// goes before it.
const char* const kPropertyNames[] = {"position", "localPosition", "scale",  "rotation",
                                      "color",    "sprite",        "active", nullptr};

const char* PropertyName(AnimatedProperty p) {
  return kPropertyNames[static_cast<int>(p)];
}

// Reads a controller file: its errors name the file, and sprites come from the art manifest.
class ControllerFileContext : public LoadContext {
 public:
  explicit ControllerFileContext(std::string label) : label_(std::move(label)) {}
  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& expected) override {
    Raise(jsonPath, expected);
  }
  // A loaded controller is cached and shared by all who load the same path, so it has no scene of
  // its own in which an object reference could be resolved.
  void DeferObject(const std::string&, const std::string& jsonPath,
                   std::function<bool(GameObject*)>, std::string) override {
    Fail(jsonPath, "no object reference in an animator controller");
  }
  GameObject* Template(const std::string&, const std::string& jsonPath) override {
    Raise(jsonPath, "no template in an animator controller");
  }
  // Checked before the sprite is fetched, so that an unknown name is reported with its place in
  // the controller file.
  Sprite LoadSprite(const std::string& name, const std::string& jsonPath) override {
    if (!Assets::HasSprite(name))
      Fail(jsonPath, "a sprite named in art/sprites.json (\"" + name + "\" is not)");
    return Assets::GetSprite(name);
  }
  std::shared_ptr<AudioClip> LoadClip(const std::string&, const std::string& jsonPath) override {
    Raise(jsonPath, "no sound in an animator controller");
  }
  std::shared_ptr<Font> LoadFont(const std::string&, const std::string& jsonPath) override {
    Raise(jsonPath, "no font in an animator controller");
  }

 private:
  // Not virtual, so that every compiler knows the callers end here.
  [[noreturn]] void Raise(const std::string& jsonPath, const std::string& expected) const {
    throw ContentError(label_, jsonPath, expected);
  }
  std::string label_;
};

const nlohmann::json* Member(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// An absent key leaves out untouched, so the caller sets the default beforehand; a key that is
// present but of the wrong kind is left to the field's own reader.
template <class T>
void ReadOptional(T& out, const nlohmann::json& j, const char* key, LoadContext& ctx,
                  const std::string& path) {
  if (const nlohmann::json* v = Member(j, key))
    FieldTraits<T>::Read(out, *v, ctx, path + "/" + PointerStep(key));
}

// Only the keys a reader knows are allowed, so that a misspelt one is caught.
void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> known, LoadContext& ctx,
               const std::string& path) {
  // Callers check that j is an object first and run this before reading members, so a misspelt key
  // is reported itself rather than as a missing one.
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
      ctx.Fail(path + "/" + PointerStep(key), "one of the keys " + list);
    }
  }
}

// The list of accepted names is built during the search, so a failure can show all of them; a
// value that is not a string matches none and fails the same way.
AnimatedProperty ReadProperty(const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
  std::string expected = "one of";
  for (int i = 0; kPropertyNames[i]; ++i) {
    if (j.is_string() && j.get<std::string>() == kPropertyNames[i])
      return static_cast<AnimatedProperty>(i);
    expected += std::string(i ? ", \"" : " \"") + kPropertyNames[i] + "\"";
  }
  ctx.Fail(path, expected);
  // Fail throws; some builds do not see that through the virtual call.
  throw ContentError("", path, expected);
}

// Which JSON forms are accepted depends on the property, and the mask records which components the
// key gave, so that the animator leaves the others as they are.
AnimationValue ReadValue(AnimatedProperty property, const nlohmann::json& j, LoadContext& ctx,
                         const std::string& path) {
  AnimationValue out;
  auto vector = [&](bool numberIsUniform, bool numberIsZ, const char* expected) {
    if (j.is_number() && (numberIsUniform || numberIsZ)) {
      float f = j.get<float>();
      // For a scale, 2 means (2, 2, 2) with mask 0b111; for a rotation, 90 sets z alone with mask
      // 0b100, leaving x and y to the object.
      if (numberIsUniform) {
        out.v[0] = out.v[1] = out.v[2] = f;
        out.mask = 0b111;
      } else {
        out.v[2] = f;
        out.mask = 0b100;
      }
      return;
    }
    // A plain number gets this far when the property has no meaning for one, as with positions,
    // and is refused here too.
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.Fail(path, expected);
    ReadFloats(out.v, static_cast<int>(j.size()), j, ctx, path, expected);
    // Two numbers leave z alone: [3, 4] moves an object in the plane and keeps its depth.
    out.mask = j.size() == 2 ? 0b011 : 0b111;
  };
  switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::LocalPosition:
      vector(false, false, "[x, y] or [x, y, z]");
      break;
    case AnimatedProperty::Scale:
      vector(true, false, "a number, [x, y] or [x, y, z]");
      break;
    case AnimatedProperty::Rotation:
      vector(false, true, "degrees about z, [x, y] or [x, y, z]");
      break;
    case AnimatedProperty::Color: {
      Color c;
      FieldTraits<Color>::Read(c, j, ctx, path);
      out.v[0] = c.r, out.v[1] = c.g, out.v[2] = c.b, out.v[3] = c.a;
      out.mask = 0b1111;
      break;
    }
    case AnimatedProperty::Sprite:
      FieldTraits<Sprite>::Read(out.sprite, j, ctx, path);
      break;
    case AnimatedProperty::Active:
      FieldTraits<bool>::Read(out.flag, j, ctx, path);
      break;
  }
  return out;
}

// The inverse of ReadValue: the mask decides the form, so a value read back has the same mask. A
// uniform scale of 2 comes out as [2, 2, 2], which reads as the same value.
nlohmann::json WriteValue(AnimatedProperty property, const AnimationValue& v) {
  switch (property) {
    case AnimatedProperty::Sprite:
      return FieldTraits<Sprite>::Write(v.sprite);
    case AnimatedProperty::Active:
      return v.flag;
    case AnimatedProperty::Color:
      return {v.v[0], v.v[1], v.v[2], v.v[3]};
    default:
      if (v.mask == 0b100) return v.v[2];
      if (v.mask == 0b011) return {v.v[0], v.v[1]};
      return {v.v[0], v.v[1], v.v[2]};
  }
}

void ReadTrack(AnimationTrack& out, const nlohmann::json& j, LoadContext& ctx,
               const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "a track {\"path\", \"property\", \"keys\"}");
  CheckKeys(j, {"path", "property", "keys"}, ctx, path);
  ReadOptional(out.path, j, "path", ctx, path);
  const nlohmann::json* property = Member(j, "property");
  if (!property) ctx.Fail(path + "/property", "the animated property");
  // Read before the keys, because it decides how each key's value is parsed.
  out.property = ReadProperty(*property, ctx, path + "/property");
  const nlohmann::json* keys = Member(j, "keys");
  // At least one key is required; the state reader takes the last key of each track to work out
  // the length.
  if (!keys || !keys->is_array() || keys->empty())
    ctx.Fail(path + "/keys", "a non-empty array of [time, value] keys");
  out.keys.clear();
  for (size_t i = 0; i < keys->size(); ++i) {
    const nlohmann::json& k = (*keys)[i];
    std::string at = path + "/keys/" + std::to_string(i);
    if (!k.is_array() || k.size() != 2) ctx.Fail(at, "a key [time, value]");
    AnimationKey key;
    FieldTraits<float>::Read(key.time, k[0], ctx, at + "/0");
    // Sample searches the keys by time and needs them sorted. Equal times are allowed and make a
    // jump: with 10 and then 20 both at 1 s, the value climbs towards 10 and is 20 from 1 s on, if
    // a later key follows.
    if (key.time < 0 || (!out.keys.empty() && key.time < out.keys.back().time))
      ctx.Fail(at + "/0", "a key time of 0 or more, not before the previous key");
    key.value = ReadValue(out.property, k[1], ctx, at + "/1");
    out.keys.push_back(std::move(key));
  }
}

}  // namespace

AnimationValue AnimationTrack::Sample(float t) const {
  if (keys.empty()) return {};
  // Times outside the keys hold the first or last value. These two returns also guarantee that the
  // search below finds a key after t that has another before it.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key after t; the one before it starts the segment.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const AnimationKey& k) { return time < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  // Sprites and flags cannot be blended, so the earlier key holds until the next one is reached.
  if (property == AnimatedProperty::Sprite || property == AnimatedProperty::Active) return a.value;
  float span = b.time - a.time;
  // With keys 10 at 1 s and 20 at 3 s, t = 1.5 gives f = 0.25 and the value 12.5.
  float f = span > 0 ? (t - a.time) / span : 1.f;
  // The mask comes from the earlier key: between [x, y] and [x, y, z], z is not written until the
  // second key is reached.
  AnimationValue out = a.value;
  for (int i = 0; i < 4; ++i) out.v[i] = a.value.v[i] + (b.value.v[i] - a.value.v[i]) * f;
  return out;
}

// The pointer refers into states and is invalid once that vector changes.
const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

void FieldTraits<AnimatorState>::Read(AnimatorState& out, const nlohmann::json& j, LoadContext& ctx,
                                      const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "a state {\"name\", \"length\", \"loop\", \"tracks\"}");
  CheckKeys(j, {"name", "length", "loop", "speed", "tracks"}, ctx, path);
  // Starts from the defaults, so nothing from an earlier value of out survives for keys the JSON
  // leaves out.
  out = {};
  const nlohmann::json* name = Member(j, "name");
  if (!name || !name->is_string() || name->get<std::string>().empty())
    ctx.Fail(path + "/name", "the state's name");
  out.name = name->get<std::string>();
  ReadOptional(out.loop, j, "loop", ctx, path);
  ReadOptional(out.speed, j, "speed", ctx, path);
  if (out.speed < 0) ctx.Fail(path + "/speed", "a speed of 0 or more");
  if (const nlohmann::json* tracks = Member(j, "tracks")) {
    if (!tracks->is_array()) ctx.Fail(path + "/tracks", "an array of tracks");
    out.tracks.resize(tracks->size());
    for (size_t i = 0; i < tracks->size(); ++i)
      ReadTrack(out.tracks[i], (*tracks)[i], ctx, path + "/tracks/" + std::to_string(i));
  }
  // The length reaches at least the latest last key: tracks ending at 0.5 s and 1.2 s need 1.2 s.
  // This has to come after the tracks are read.
  for (const AnimationTrack& t : out.tracks) out.length = std::max(out.length, t.keys.back().time);
  // A written length replaces the computed one, even a shorter one: with 1 the state above is held
  // or wrapped at 1 s, and its key at 1.2 s is never reached.
  ReadOptional(out.length, j, "length", ctx, path);
  if (out.length < 0) ctx.Fail(path + "/length", "a length of 0 or more seconds");
}

// The length is written out even when it was computed, so on reading it counts as given and no
// longer follows changes to the keys.
nlohmann::json FieldTraits<AnimatorState>::Write(const AnimatorState& s) {
  nlohmann::json tracks = nlohmann::json::array();
  for (const AnimationTrack& t : s.tracks) {
    nlohmann::json keys = nlohmann::json::array();
    for (const AnimationKey& k : t.keys) keys.push_back({k.time, WriteValue(t.property, k.value)});
    tracks.push_back({{"path", t.path}, {"property", PropertyName(t.property)}, {"keys", keys}});
  }
  return {{"name", s.name},
          {"length", s.length},
          {"loop", s.loop},
          {"speed", s.speed},
          {"tracks", tracks}};
}

void FieldTraits<AnimatorTransition>::Read(AnimatorTransition& out, const nlohmann::json& j,
                                           LoadContext& ctx, const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "a transition {\"from\", \"to\", \"conditions\"}");
  CheckKeys(j, {"from", "to", "conditions", "exitTime"}, ctx, path);
  out = {};
  // Both names are required and must not be empty; the first letter of the key tells the two
  // apart. Whether the states exist is checked in AnimatorController::Read, which knows them all.
  for (const char* key : {"from", "to"}) {
    const nlohmann::json* v = Member(j, key);
    if (!v || !v->is_string() || v->get<std::string>().empty())
      ctx.Fail(path + "/" + key,
               std::string("a state name") + (key[0] == 'f' ? " or \"any\"" : ""));
    (key[0] == 'f' ? out.from : out.to) = v->get<std::string>();
  }
  // Without conditions the list stays empty, which the animator counts as met; the transition then
  // waits for exitTime alone, or fires on the next pass if there is none.
  if (const nlohmann::json* conditions = Member(j, "conditions")) {
    if (!conditions->is_array()) ctx.Fail(path + "/conditions", "an array of conditions");
    for (size_t i = 0; i < conditions->size(); ++i) {
      const nlohmann::json& c = (*conditions)[i];
      std::string at = path + "/conditions/" + std::to_string(i);
      if (!c.is_object()) ctx.Fail(at, "a condition {\"param\", \"value\"}");
      CheckKeys(c, {"param", "value"}, ctx, at);
      AnimatorCondition cond;
      const nlohmann::json* param = Member(c, "param");
      if (!param || !param->is_string()) ctx.Fail(at + "/param", "a parameter name");
      cond.param = param->get<std::string>();
      ReadOptional(cond.value, c, "value", ctx, at);
      out.conditions.push_back(std::move(cond));
    }
  }
  ReadOptional(out.exitTime, j, "exitTime", ctx, path);
  // A negative exitTime stands for none, so the check applies just when the key is present and
  // lets an untouched default through.
  if (Member(j, "exitTime") && out.exitTime < 0)
    ctx.Fail(path + "/exitTime", "a fraction of the state's length, 0 or more");
}

nlohmann::json FieldTraits<AnimatorTransition>::Write(const AnimatorTransition& t) {
  nlohmann::json conditions = nlohmann::json::array();
  for (const AnimatorCondition& c : t.conditions)
    conditions.push_back({{"param", c.param}, {"value", c.value}});
  nlohmann::json out = {{"from", t.from}, {"to", t.to}, {"conditions", conditions}};
  // Left out when negative, because the reader refuses a negative number under this key.
  if (t.exitTime >= 0) out["exitTime"] = t.exitTime;
  return out;
}

void FieldTraits<std::vector<AnimatorParameter>>::Read(std::vector<AnimatorParameter>& out,
                                                       const nlohmann::json& j, LoadContext& ctx,
                                                       const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "an object of boolean parameters {\"name\": default}");
  out.clear();
  // Items come in the JSON library's key order, sorted by name, not in the order of the file.
  // Parameters are found by name, so the order has no effect.
  for (auto& [key, value] : j.items()) {
    AnimatorParameter p{key, false};
    FieldTraits<bool>::Read(p.defaultValue, value, ctx, path + "/" + PointerStep(key));
    out.push_back(std::move(p));
  }
}

nlohmann::json FieldTraits<std::vector<AnimatorParameter>>::Write(
    const std::vector<AnimatorParameter>& p) {
  nlohmann::json out = nlohmann::json::object();
  for (const AnimatorParameter& a : p) out[a.name] = a.defaultValue;
  return out;
}

// Reads in order of dependence: states, then the default state, then parameters and transitions,
// whose names are checked against what came before.
AnimatorController AnimatorController::Read(const nlohmann::json& j, LoadContext& ctx,
                                            const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "an animator controller object");
  CheckKeys(j, {"states", "defaultState", "parameters", "transitions"}, ctx, path);
  AnimatorController c;
  const nlohmann::json* states = Member(j, "states");
  if (!states || !states->is_array() || states->empty())
    ctx.Fail(path + "/states", "a non-empty array of states");
  FieldTraits<std::vector<AnimatorState>>::Read(c.states, *states, ctx, path + "/states");
  // Lookups by name return the first match, so a second state of the same name could never be
  // played. The later of the two is the one reported.
  for (size_t i = 0; i < c.states.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (c.states[k].name == c.states[i].name)
        ctx.Fail(path + "/states/" + std::to_string(i) + "/name",
                 "a state name not used before (\"" + c.states[i].name + "\" is)");
  // The first state is the default unless the file names another; the list is known to be
  // non-empty here.
  c.defaultState = c.states.front().name;
  ReadOptional(c.defaultState, j, "defaultState", ctx, path);
  // An empty defaultState fails here as well, since no state may have an empty name.
  if (!c.FindState(c.defaultState))
    ctx.Fail(path + "/defaultState", "the name of one of the states");
  ReadOptional(c.parameters, j, "parameters", ctx, path);
  ReadOptional(c.transitions, j, "transitions", ctx, path);
  // Every name a transition uses must exist, so that a typo is found when the file is read.
  for (size_t i = 0; i < c.transitions.size(); ++i) {
    const AnimatorTransition& t = c.transitions[i];
    std::string at = path + "/transitions/" + std::to_string(i);
    // "any" is a keyword in from alone; as a target it has to be the name of a real state.
    if (t.from != "any" && !c.FindState(t.from))
      ctx.Fail(at + "/from", "\"any\" or the name of one of the states");
    if (!c.FindState(t.to)) ctx.Fail(at + "/to", "the name of one of the states");
    for (size_t k = 0; k < t.conditions.size(); ++k) {
      const std::string& param = t.conditions[k].param;
      if (std::none_of(c.parameters.begin(), c.parameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == param; }))
        ctx.Fail(at + "/conditions/" + std::to_string(k) + "/param",
                 "one of the declared parameters (\"" + param + "\" is not)");
    }
  }
  return c;
}

namespace {
// Keyed by full path, so that names with and without the ending share an entry. The mutex guards
// byPath alone, not the reading of files.
struct ControllerCache {
  std::mutex mutex;
  std::unordered_map<std::string, ControllerRef> byPath;
};
ControllerCache& Cache() {
  // Not reset: what content files hold, and no run changes them.
  static ControllerCache cache;
  return cache;
}
}  // namespace

ControllerRef AnimatorController::Load(const std::string& assetName) {
  std::string relative = assetName;
  // The size test comes first because compare throws when its start lies past the end, as it would
  // for "run". So "run" becomes "run.json", while "run.json" stays as it is.
  if (relative.size() < 5 || relative.compare(relative.size() - 5, 5, ".json") != 0)
    relative += ".json";
  std::string full = Assets::PathOf(relative);
  ControllerCache& cache = Cache();
  {
    // Held for the lookup alone, so that a slow file does not block loads of other controllers.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.byPath.find(full); it != cache.byPath.end()) return it->second;
  }
  ControllerFileContext ctx(full);
  nlohmann::json doc = ParseContent(ReadContentFile(full, full), full);
  // An error in the file leaves by exception before anything is cached, so the next Load tries the
  // file again.
  auto controller = std::make_shared<AnimatorController>(Read(doc, ctx, ""));
  controller->name = assetName;
  std::lock_guard lock(cache.mutex);
  // Two threads may have read the same file at once; emplace keeps the entry that arrived first
  // and returns it to both, so callers share one controller per path.
  return cache.byPath.emplace(full, std::move(controller)).first->second;
}

// The next Load of a path reads its file again and returns a new controller, not the one handed
// out before.
void AnimatorController::ClearCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().byPath.clear();
}

void FieldTraits<ControllerRef>::Read(ControllerRef& out, const nlohmann::json& j, LoadContext& ctx,
                                      const std::string& path) {
  // Null clears the reference, and an animator then plays its inline fields.
  if (j.is_null()) {
    out.reset();
    return;
  }
  const char* expected = "an animator controller name, \"animations/<name>\"";
  if (!j.is_string()) ctx.Fail(path, expected);
  std::string name = j.get<std::string>();
  // The name has to be a plain relative one: ".." is refused anywhere in it, even in "run..2". The
  // characters are taken as unsigned because bytes of non-ASCII letters could be negative as char
  // and would then count as control characters.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
      std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    ctx.Fail(path, expected);
  std::string file = name;
  // The same ending rule as in Load, so that the file tested here is the one Load will open.
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
  // Testing for the file here puts the error at the field that names it, in the content being
  // read. With an error code, exists does not throw; a failed query counts as no file.
  std::error_code ec;
  // Something in its place, such as a folder, is reported by the reader as that file's fault.
  if (!std::filesystem::exists(Assets::PathOf(file), ec))
    ctx.Fail(path, std::string(expected) + " (no file \"" + file + "\")");
  out = AnimatorController::Load(name);
}

}  // namespace engine
