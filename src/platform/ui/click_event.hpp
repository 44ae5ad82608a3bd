#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/data/field_traits.hpp"

namespace engine {

// A call written in a scene file: a method, by name, of a component, by class name, on the
// object at a path, with an optional argument. Written as
//   {"target": "Page/Controller", "component": "UI_Functions", "method": "PlayTheGame",
//    "argument": 50}
struct PersistentCall {  // NOLINT(bugprone-exception-escape): json's noexcept move
  Ref<GameObject> target;
  std::string component;
  std::string method;
  nlohmann::json argument;

  // Logs (and swallows) a missing target, component or method and any exception of the call.
  void Invoke() const;
};

template <>
struct FieldTraits<PersistentCall> {
  static void Read(PersistentCall& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(PersistentCall& dst, const PersistentCall& src, const CloneMap& map);
  static nlohmann::json Write(const PersistentCall& c);
};

// What a button does when clicked: the calls from the file, then the listeners added at run
// time. Copies (instantiate) keep the file's calls only.
class ClickEvent {
 public:
  std::vector<PersistentCall> calls;

  // A listener that uses no scene object.
  void AddListener(std::function<void()> listener) {
    listeners_.push_back({{}, false, std::move(listener)});
  }
  // A listener of a scene object or behaviour (one that captures it): held by handle, it does
  // nothing once its owner is destroyed.
  void AddListener(Object* owner, std::function<void()> listener) {
    listeners_.push_back({Ref<Object>(owner), true, std::move(listener)});
  }
  // Removes the run-time listeners; the calls from the file stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Every call and listener, each guarded: one that throws is logged and the rest still run.
  void Invoke();

 private:
  struct Listener {
    Ref<Object> owner;
    bool owned;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
};

template <>
struct FieldTraits<ClickEvent> {
  static void Read(ClickEvent& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    FieldTraits<std::vector<PersistentCall>>::Read(out.calls, j, ctx, path);
  }
  static void Copy(ClickEvent& dst, const ClickEvent& src, const CloneMap& map) {
    FieldTraits<std::vector<PersistentCall>>::Copy(dst.calls, src.calls, map);
  }
  static nlohmann::json Write(const ClickEvent& e) {
    nlohmann::json j = FieldTraits<std::vector<PersistentCall>>::Write(e.calls);
    if (e.listenerCount() > 0) j.push_back({{"listeners", e.listenerCount()}});
    return j;
  }
};

}  // namespace engine
