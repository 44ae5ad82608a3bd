#include "platform/sys/shared_library.hpp"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(std::initializer_list<const char*> names) {
  if (handle_) return true;
  why_.clear();
  for (const char* name : names) {
    // Bound lazily, as the loader does at start: the callers look up every function they use,
    // so a library too old for the game fails there, not mid-game.
    handle_ = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (handle_) {
      name_ = name;
      why_.clear();
      return true;
    }
    const char* error = dlerror();
    if (!why_.empty()) why_ += "; ";
    why_ += error ? error : std::string(name) + ": cannot be opened";
  }
  return false;
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) why_ = name_ + " has no " + name;
  return address;
}

}  // namespace engine
