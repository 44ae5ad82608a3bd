#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/log.hpp"

namespace engine::ads {

// A failure reported by an advert network: "failed to load" and "failed to show".
struct AdErrorEventArgs {
  std::string message;
};

// What a rewarded advert grants when watched to the end.
struct Reward {
  std::string type;
  double amount = 0;
};

// An advert event that game code subscribes to with `+=`. Networks raise events on the main
// thread inside a frame, never from within the call that caused them.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent& operator+=(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
    return *this;
  }
  void Clear() { handlers_.clear(); }
  size_t count() const { return handlers_.size(); }

  // Every handler in subscription order. One that throws is logged as an error under `label`
  // and the rest still run.
  void Raise(std::string_view label, Args... args) const {
    auto handlers = handlers_;  // a handler may subscribe more
    for (auto& h : handlers) {
      try {
        h(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string(label) + ": " + e.what());
      } catch (...) {
        Log::Error(std::string(label) + ": unknown exception");
      }
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine::ads
