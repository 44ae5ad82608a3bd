#pragma once
#include <algorithm>
#include <vector>

#include "platform/data/audio_clip.hpp"
#include "platform/time/time.hpp"

namespace engine {

// Which voices still sound, for a device that cannot ask its mixer: a single play ends after
// its clip's length in real time; a loop, or a clip of unknown length, plays until stopped.
class VoiceClock {
 public:
  int Start(const AudioClip& clip, bool loop) {
    const int id = nextId_++;
    const double end = loop || clip.length <= 0 ? 0 : Time::realtimeSinceStartup() + clip.length;
    voices_.push_back({id, end});
    return id;
  }
  void Stop(int id) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
  }
  bool Playing(int id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.id == id; });
    if (it == voices_.end()) return false;
    if (it->endsAt > 0 && Time::realtimeSinceStartup() >= it->endsAt) {
      voices_.erase(it);
      return false;
    }
    return true;
  }

 private:
  struct Voice {
    int id;
    double endsAt;  // real time; 0 until stopped
  };
  std::vector<Voice> voices_;
  int nextId_ = 1;
};

}  // namespace engine
