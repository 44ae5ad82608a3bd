/*
 * Drains the page's events, three floats each (kind, x, y), mapping positions through the
 * letterbox before queueing them.
 */
#include "platform/backend/web/web_input.hpp"

#include "platform/input/input.hpp"

extern "C" {
void web_input_install();
int web_input_take(float* out, int max);
}

namespace engine {

void WebInput::Install() {
  web_input_install();
}

void WebInput::Pump(const Letterbox& box) {
  constexpr int kBatch = 64;
  float events[kBatch * 3];
  std::optional<Vec2> move;
  auto flushMove = [&] {
    if (move) Input::Queue({Input::EventType::Move, *move});
    move.reset();
  };
  for (int n; (n = web_input_take(events, kBatch)) > 0;) {
    for (int i = 0; i < n; ++i) {
      const int kind = static_cast<int>(events[i * 3]);
      const Vec2 p = box.ToScreen({events[i * 3 + 1], events[i * 3 + 2]});
      switch (kind) {
        case 1:
          // A press brings its own position, so the held move is dropped unqueued.
          move.reset();
          Input::Queue({Input::EventType::Down, p});
          break;
        case 2:
          move = p;
          break;
        case 3:
          move.reset();
          Input::Queue({Input::EventType::Up, p});
          break;
        default:
          // These events are queued without a position, so the held move goes first to keep the
          // order.
          flushMove();
          Input::Queue({kind == 4 ? Input::EventType::BackDown : Input::EventType::BackUp, {}});
      }
    }
    // 70 waiting events take two rounds: 64, then 6, which ends the loop.
    if (n < kBatch) break;
  }
  flushMove();
}

}  // namespace engine
