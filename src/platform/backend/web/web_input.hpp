#pragma once
#include <optional>

#include "platform/core/math.hpp"
#include "platform/input/letterbox.hpp"

namespace engine {

// Turns the page's pointer and key events (web_input.js) into the game's input queue, in screen
// space through the letterbox. Moves are merged: only the latest position before the next
// press, release or the end of the batch is queued.
class WebInput {
 public:
  static void Install();
  // Queues every event that arrived since the last call.
  void Pump(const Letterbox& box);
};

}  // namespace engine
