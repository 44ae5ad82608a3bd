#include "services/pop_up_stack.hpp"

#include <algorithm>

#include "platform/input/input.hpp"

namespace coalside {

using engine::Input;

void PopUpStack::Opened(engine::Object* owner, engine::GameObject* popUp,
                        std::function<void()> close) {
  Closed(popUp);
  open_.push_back({engine::Ref<engine::Object>(owner), engine::Ref<engine::GameObject>(popUp),
                   std::move(close)});
}

void PopUpStack::Closed(engine::GameObject* popUp) {
  std::erase_if(open_, [popUp](const Entry& e) { return e.popUp.get() == popUp; });
}

// Pop-ups of a scene that is gone, or whose owner is gone, count as closed.
void PopUpStack::Prune() {
  std::erase_if(open_, [](const Entry& e) { return !e.popUp || !e.owner; });
}

bool PopUpStack::AnyOpen() {
  Prune();
  return !open_.empty();
}

bool PopUpStack::IsOpen(const engine::GameObject* popUp) {
  Prune();
  return std::any_of(open_.begin(), open_.end(),
                     [popUp](const Entry& e) { return e.popUp.get() == popUp; });
}

bool PopUpStack::BackReachesScreen() {
  Prune();
  const uint64_t press = Input::BackPresses();
  if (Input::BackDown() && takenPress_ != press && !open_.empty()) {
    takenPress_ = press;
    Entry newest = open_.back();
    open_.pop_back();
    if (newest.close) newest.close();
  }
  if (!open_.empty()) return false;
  // The press that closed a pop-up is spent: this frame, and for as long as it is held.
  return !(takenPress_ == press && (Input::BackDown() || Input::BackHeld()));
}

void PopUpStack::SpendBack() {
  takenPress_ = Input::BackPresses();
}

}  // namespace coalside
