#include "platform/sys/process_state.hpp"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Entry {
  std::string name;
  std::function<void()> reset;
};
struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
};
Registry& Entries() {
  // Not reset: the resets themselves.
  static Registry registry;
  return registry;
}
}  // namespace

bool ProcessState::Register(std::string name, std::function<void()> reset) {
  Registry& r = Entries();
  std::lock_guard lock(r.mutex);
  r.entries.push_back({std::move(name), std::move(reset)});
  return true;
}

void ProcessState::ResetAll() {
  // A copy: a reset that makes another static (a first use) registers it without deadlock.
  std::vector<Entry> entries;
  {
    std::lock_guard lock(Entries().mutex);
    entries = Entries().entries;
  }
  for (Entry& e : entries) e.reset();
}

}  // namespace engine
