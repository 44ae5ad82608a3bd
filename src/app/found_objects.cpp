/*
 * Remembers where a scene path led, and searches again once the kept object has gone or moved.
 * FindKept shares one KeptPath per path text; Find first walks up the kept object's parents and
 * falls back to World::FindPath.
 */
#include "app/found_objects.hpp"

#include <string_view>
#include <unordered_map>

#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

// "A/B/C" becomes C, B, A, the order in which StillAt climbs.
KeptPath::KeptPath(std::string path) : path_(std::move(path)) {
  std::string_view rest = path_;
  for (;;) {
    const size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) {
      steps_.emplace_back(rest);
      break;
    }
    steps_.emplace_back(rest.substr(slash + 1));
    rest = rest.substr(0, slash);
  }
}

bool KeptPath::StillAt(const engine::GameObject& object) const {
  const engine::GameObject* at = &object;
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (!at || at->name != steps_[i]) return false;
    // The last name must be a root's: B under A stops matching "A/B" once A itself gains a parent.
    if (i + 1 == steps_.size()) return !at->parent() && at->scene();
    at = at->parent();
  }
  return false;
}

engine::GameObject* KeptPath::Find() {
  if (found_ && StillAt(*found_)) return found_.get();
  engine::GameObject* found = engine::World::Current().FindPath(path_);
  // A miss is stored as null, so the next call searches again.
  found_ = engine::Ref<engine::GameObject>(found);
  return found;
}

engine::GameObject* FindKept(const std::string& path) {
  static std::unordered_map<std::string, KeptPath> kept;
  [[maybe_unused]] static const bool registered =
      engine::ProcessState::Register("FindKept kept", [] { kept.clear(); });
  return kept.try_emplace(path, path).first->second.Find();
}

}  // namespace coalside
