/*
 * Turns a text script into timed pointer and back-key events and plays them into the engine's
 * input queue. Parse checks each line and sorts the events by time; InputPlayer::Feed then walks
 * that list with one index, so it relies on the order. Most events are queued whole when they fall
 * due, while a drag stays in drags_ and is moved on by later Feed calls until its release.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"

namespace coalside {
namespace {

using engine::Input;

// A finite number: "nan" and "inf" name no time and no place.
bool Number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // The whole word has to be used up, so "1.5s" is refused rather than read as 1.5.
  return !s.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

engine::Vec2 WorldToScreen(engine::Vec2 world) {
  engine::Camera* cam = engine::Camera::main();
  // Without a main camera the world point passes through unconverted.
  if (!cam) return world;
  engine::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& fileLabel, InputScript& out,
                        std::string& error) {
  // The output is changed even when parsing fails: events read before the bad line stay in it,
  // unsorted.
  out.file = fileLabel;
  out.events.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the file.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    // Words split at white space, so an object path with a space in it fails the word counts
    // below.
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      error = fileLabel + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    ScriptEvent e;
    e.line = number;
    if (!Number(w[0], e.at) || e.at < 0)
      return bad("expected a time in seconds (0 or more), got '" + w[0] + "'");
    if (w.size() < 2) return bad("expected an event after the time");
    const std::string& kind = w[1];
    if (kind == "down" || kind == "move" || kind == "up") {
      double x = 0, y = 0;
      if (w.size() != 4 || !Number(w[2], x) || !Number(w[3], y))
        return bad("expected '" + kind + " <x> <y>'");
      e.type = kind == "down"   ? ScriptEvent::Type::Down
               : kind == "move" ? ScriptEvent::Type::Move
                                : ScriptEvent::Type::Up;
      e.point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (kind == "key") {
      if (w.size() != 3 || w[2] != "back") return bad("expected 'key back'");
      e.type = ScriptEvent::Type::Back;
    } else if (kind == "tap") {
      if (w.size() != 3) return bad("expected 'tap <object path>'");
      e.type = ScriptEvent::Type::Tap;
      e.path = w[2];
    } else if (kind == "drag") {
      if (w.size() != 4) return bad("expected 'drag <path> <path>'");
      e.type = ScriptEvent::Type::Drag;
      e.path = w[2];
      e.path2 = w[3];
    } else {
      return bad("unknown event '" + kind + "'");
    }
    out.events.push_back(e);
  }
  // Events with equal times keep their file order, so a "down" written before an "up" at the same
  // second still comes first.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  return true;
}

bool InputPlayer::Feed(double now, std::string& error) {
  // Summed frame times can fall just short: ten steps of 0.1 add up to slightly less than 1.0, and
  // without the margin an event at 1 would slip a frame.
  constexpr double kEpsilon = 1e-9;
  while (next_ < script_.events.size() && script_.events[next_].at <= now + kEpsilon) {
    // The index moves on before the event is handled, so one that fails on an unknown path is not
    // tried again.
    const ScriptEvent& e = script_.events[next_++];
    auto unknown = [&](const std::string& path) {
      error = script_.file + ":" + std::to_string(e.line) + ": no object at path '" + path + "'";
      return false;
    };
    switch (e.type) {
      case ScriptEvent::Type::Down:
        Input::Queue({Input::EventType::Down, WorldToScreen(e.point)});
        break;
      case ScriptEvent::Type::Move:
        Input::Queue({Input::EventType::Move, WorldToScreen(e.point)});
        break;
      case ScriptEvent::Type::Up:
        Input::Queue({Input::EventType::Up, WorldToScreen(e.point)});
        break;
      case ScriptEvent::Type::Back:
        Input::Queue({Input::EventType::BackDown, {}});
        Input::Queue({Input::EventType::BackUp, {}});
        break;
      case ScriptEvent::Type::Tap: {
        engine::Vec2 p;
        if (!ScreenCentreOfPath(e.path, p)) return unknown(e.path);
        Input::Queue({Input::EventType::Down, p});
        Input::Queue({Input::EventType::Up, p});
        break;
      }
      case ScriptEvent::Type::Drag: {
        engine::Vec2 a, b;
        // Both ends are looked up before the press is queued, so an unknown second path leaves no
        // pointer held down. The points are then fixed, even if the objects move.
        if (!ScreenCentreOfPath(e.path, a)) return unknown(e.path);
        if (!ScreenCentreOfPath(e.path2, b)) return unknown(e.path2);
        Input::Queue({Input::EventType::Down, a});
        // The drag counts from its scripted time, not from this frame: one due at 1.0 and first
        // fed at 1.15 is already halfway.
        drags_.push_back({e.at, a, b});
        break;
      }
    }
  }
  // Drags move a step every frame and let go once their time is up.
  for (auto& d : drags_) {
    double t = std::clamp((now - d.start) / kDragSeconds, 0.0, 1.0);
    engine::Vec2 p = d.from + (d.to - d.from) * static_cast<float>(t);
    if (t >= 1.0) {
      // The pointer is brought exactly to the end before it lifts, even when one long frame skips
      // the whole drag.
      Input::Queue({Input::EventType::Move, d.to});
      Input::Queue({Input::EventType::Up, d.to});
      d.released = true;
    } else if (now > d.start) {
      Input::Queue({Input::EventType::Move, p});
    }
  }
  // Finished drags are removed after the loop, as erasing inside it would invalidate the
  // iteration; Finished waits for this list to empty.
  std::erase_if(drags_, [](const ActiveDrag& d) { return d.released; });
  return true;
}

}  // namespace coalside
