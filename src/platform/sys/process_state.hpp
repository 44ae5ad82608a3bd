#pragma once
#include <functional>
#include <string>

namespace engine {

// Process-wide state (class statics, singletons' instances, once-only warnings) with how each
// goes back to the way the process started. A new run inside a longer-lived process (each test
// of the test binary) calls ResetAll, so nothing one run leaves in a static reaches the next.
// Each static registers itself where it is declared: ENGINE_RESET_STATIC after a class or
// namespace static, Register beside a function's own static. A static that stays as it is says
// why in a comment above it starting "Not reset:" (a registry filled at start-up, scratch, a
// setting another file makes at start-up, which a reset would take back); a test of the
// sources finds any static that does neither.
class ProcessState {
 public:
  // Returns true, so that a registration can initialise a static flag.
  static bool Register(std::string name, std::function<void()> reset);
  // Takes the field's value now (at start-up) as its start, and puts it back at each reset.
  template <class T>
  static bool Keep(std::string name, T& field) {
    return Register(std::move(name), [&field, start = field] { field = start; });
  }
  // Every reset, in the order they registered. A reset may register another static; that one
  // waits for the next call.
  static void ResetAll();
};

}  // namespace engine

#define ENGINE_RESET_STATIC_JOIN2(a, b) a##b
#define ENGINE_RESET_STATIC_JOIN(a, b) ENGINE_RESET_STATIC_JOIN2(a, b)
// Registers a static by its name, on the line after its declaration, in the class or at
// namespace scope: `static inline int32_t AdNumber = 0;` then `ENGINE_RESET_STATIC(AdNumber);`
#define ENGINE_RESET_STATIC(field)                                                             \
  [[maybe_unused]] static inline const bool ENGINE_RESET_STATIC_JOIN(resetStatic_, __LINE__) = \
      ::engine::ProcessState::Keep(#field, field)
