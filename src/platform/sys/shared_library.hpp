#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// A library opened while the game runs rather than by the loader at start: what only some runs
// need (the window's drawing, sound, the network) is not mapped into the others, a headless run
// among them. An opened library stays for the life of the process.
class SharedLibrary {
 public:
  // Opens the first of these file names that loads; false, with why() saying so, when none
  // does.
  bool Open(std::initializer_list<const char*> names);
  bool isOpen() const { return handle_ != nullptr; }
  // The address of a symbol of the open library, or null (why() names it).
  void* Symbol(const char* name);
  // Sets slot to the symbol called name, of the slot's own type; false when there is none.
  template <typename F>
  bool Bind(const char* name, F& slot) {
    slot = reinterpret_cast<F>(Symbol(name));
    return slot != nullptr;
  }
  const std::string& why() const { return why_; }

 private:
  void* handle_ = nullptr;
  std::string name_;
  std::string why_;
};

}  // namespace engine
