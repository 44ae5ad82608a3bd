#include "app/found_objects.hpp"

#include <string_view>
#include <unordered_map>

#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {
namespace {

// Whether the object's own name and its parents' names, up to a root of a scene, spell path.
bool StillAt(const engine::GameObject& object, std::string_view path) {
  const engine::GameObject* at = &object;
  for (;;) {
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!at || at->name != last) return false;
    if (slash == std::string_view::npos) return !at->parent() && at->scene();
    path = path.substr(0, slash);
    at = at->parent();
  }
}

// The kept answer while it still stands at the path, else the world's answer, kept.
engine::GameObject* FindAgain(engine::Ref<engine::GameObject>& kept, const std::string& path) {
  if (kept && StillAt(*kept, path)) return kept.get();
  engine::GameObject* found = engine::World::Current().FindPath(path);
  kept = engine::Ref<engine::GameObject>(found);
  return found;
}

}  // namespace

engine::GameObject* FindKept(const std::string& path) {
  static std::unordered_map<std::string, engine::Ref<engine::GameObject>> kept;
  [[maybe_unused]] static const bool registered =
      engine::ProcessState::Register("FindKept kept", [] { kept.clear(); });
  return FindAgain(kept[path], path);
}

engine::GameObject* KeptPath::Find() {
  return FindAgain(found_, path_);
}

}  // namespace coalside
