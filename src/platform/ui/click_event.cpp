/*
 * Loads, copies, writes and runs what a button does when clicked. A call from a file is checked
 * against the type registry as it is read, its target object is resolved through a deferred
 * lookup, and PersistentCall::Invoke then finds the component and method by name again on each
 * click. ClickEvent::Invoke runs the file's calls first, then the run-time listeners.
 */
#include "platform/ui/click_event.hpp"

#include "platform/core/behaviour.hpp"
#include "platform/core/type_info.hpp"
#include "platform/sys/log.hpp"

namespace engine {

void FieldTraits<PersistentCall>::Read(PersistentCall& out, const nlohmann::json& j,
                                       LoadContext& ctx, const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "{\"target\", \"component\", \"method\"[, \"argument\"]}");
  auto text = [&](const char* key, const char* expected) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) ctx.Fail(path + "/" + key, expected);
    return it->get<std::string>();
  };
  std::string targetPath = text("target", "an object path");
  out.component = text("component", "a component class name");
  out.method = text("method", "a method name");
  const TypeInfo* type = TypeRegistry::Find(out.component);
  if (!type) ctx.Fail(path + "/component", "a component class name");
  const MethodInfo* method = type->FindMethod(out.method);
  if (!method) ctx.Fail(path + "/method", "a method that " + out.component + " offers to buttons");
  auto arg = j.find("argument");
  // A missing argument is stored as null and still goes to the method's check, if it has one,
  // which decides whether null will do.
  out.argument = arg == j.end() ? nlohmann::json() : *arg;
  if (method->check) method->check(out.argument, ctx, path + "/argument");
  std::string component = out.component;
  // The callback writes to out by reference, so out must stay at the same address until the lookup
  // has run; the component name is captured as a copy.
  ctx.DeferObject(
      targetPath, path + "/target",
      [&out, component](GameObject* o) {
        out.target = o;
        return o && o->GetComponentByName(component) != nullptr;
      },
      "an object with a " + component);
}

void FieldTraits<PersistentCall>::Copy(PersistentCall& dst, const PersistentCall& src,
                                       const CloneMap& map) {
  FieldTraits<Ref<GameObject>>::Copy(dst.target, src.target, map);
  dst.component = src.component;
  dst.method = src.method;
  dst.argument = src.argument;
}

nlohmann::json FieldTraits<PersistentCall>::Write(const PersistentCall& c) {
  nlohmann::json j{{"target", FieldTraits<Ref<GameObject>>::Write(c.target)},
                   {"component", c.component},
                   {"method", c.method}};
  // Left out when null, matching Read, which turns a missing key into null.
  if (!c.argument.is_null()) j["argument"] = c.argument;
  return j;
}

void PersistentCall::Invoke() const {
  GameObject* o = target.get();
  if (!o) {
    Log::Error("Button.onClick: the target of " + component + "." + method + " is gone");
    return;
  }
  Component* c = o->GetComponentByName(component);
  const MethodInfo* m = c ? c->type().FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("Button.onClick: " + o->Path() + " has no " + component + "." + method);
    return;
  }
  auto call = [&] { m->call(*c, argument); };
  // A Behaviour runs the call through its own Guarded; other components get the try block below.
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->Guarded(method.c_str(), call);
    return;
  }
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(component + "." + method + ": " + e.what());
  } catch (...) {
    Log::Error(component + "." + method + ": unknown exception");
  }
}

void ClickEvent::Invoke() {
  // Copies: a call may add or remove listeners, or destroy the button.
  std::vector<PersistentCall> fileCalls = calls;
  // Because of the copy, a listener removed by an earlier call still runs for this click, and one
  // added now waits for the next.
  std::vector<Listener> listeners = listeners_;
  for (const PersistentCall& c : fileCalls) c.Invoke();
  for (auto& l : listeners) {
    // Checked at each call: an earlier call may have destroyed the owner.
    if (l.owned && !l.owner) continue;
    try {
      l.call();
    } catch (const std::exception& e) {
      Log::Error(std::string("Button.onClick: ") + e.what());
    } catch (...) {
      Log::Error("Button.onClick: unknown exception");
    }
  }
}

}  // namespace engine
