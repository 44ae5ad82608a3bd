#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

// The pop-ups and pages open on screen, newest last, and who gets the Back key. A Back press
// closes the newest one; the screen's own Back action (a scene change, the exit pop-up, the
// pause page) runs only when none is open and the press did not close one. Every screen's
// Back handler, and every pop-up's owner, asks BackReachesScreen() each frame, so the press is
// routed whatever order the handlers run in.
class PopUpStack {
 public:
  // `close` runs when Back reaches this pop-up; it is held by the owner's handle.
  static void Opened(engine::Object* owner, engine::GameObject* popUp, std::function<void()> close);
  static void Closed(engine::GameObject* popUp);
  static bool AnyOpen();
  static bool IsOpen(const engine::GameObject* popUp);

  // Closes the newest pop-up on a Back press. True when the screen may act on the Back key:
  // nothing is open and the key's current press has not closed a pop-up.
  static bool BackReachesScreen();
  // A screen that acted on the press spends it, so that the next screen (or pop-up) does not
  // take the same held key as its own.
  static void SpendBack();

 private:
  struct Entry {
    engine::Ref<engine::Object> owner;
    engine::Ref<engine::GameObject> popUp;
    std::function<void()> close;
  };
  static void Prune();
  static inline std::vector<Entry> open_;
  ENGINE_RESET_STATIC(open_);
  // The press (Input::BackPresses) that closed a pop-up; 0 for none.
  static inline uint64_t takenPress_ = 0;
  ENGINE_RESET_STATIC(takenPress_);
};

}  // namespace coalside
