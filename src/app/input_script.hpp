#pragma once
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace coalside {

// Scripted input for headless runs, one event a line:
//   <seconds> down|move|up <x> <y>    pointer in world units
//   <seconds> key back
//   <seconds> tap <object path>       press and release at the centre of the object
//   <seconds> drag <path> <path>      press at the first, move over 0.3 s, release at the second
// '#' starts a comment. Paths are looked up when the event is due.
struct ScriptEvent {
  enum class Type { Down, Move, Up, Back, Tap, Drag };
  double at = 0;
  Type type = Type::Down;
  engine::Vec2 point;
  std::string path, path2;
  int line = 0;
};

struct InputScript {
  std::string file;
  std::vector<ScriptEvent> events;  // sorted by time, stable
  // Parses the text; on a bad line returns false with "<file>:<line>: <reason>" in error.
  static bool Parse(const std::string& text, const std::string& fileLabel, InputScript& out,
                    std::string& error);
};

// Feeds a script into the engine's input, frame by frame.
class InputPlayer {
 public:
  explicit InputPlayer(InputScript script) : script_(std::move(script)) {}
  // Queues what is due at this real time. Returns false with an error for an unknown path.
  bool Feed(double now, std::string& error);
  bool Finished() const { return next_ >= script_.events.size() && drags_.empty(); }

  static constexpr double kDragSeconds = 0.3;

 private:
  struct ActiveDrag {
    double start;
    engine::Vec2 from, to;
    bool released = false;
  };
  InputScript script_;
  size_t next_ = 0;
  std::vector<ActiveDrag> drags_;
};

// Where a tap on this object lands, in screen space; false when the path names nothing.
bool ScreenCentreOfPath(const std::string& path, engine::Vec2& screen);

}  // namespace coalside
