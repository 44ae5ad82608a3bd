#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace coalside {

// The object at a path of the running scenes, as World::FindPath finds it. The bot asks for
// the same few paths many times a frame (the result pages, the trays, the seats); an answer
// found once is kept while its object lives and still carries that path, so the scene's roots
// and children are not scanned again for it.
engine::GameObject* FindKept(const std::string& path);

// One path that one caller asks for again and again, kept as FindKept keeps it, without making
// and hashing the path's text at each call.
class KeptPath {
 public:
  explicit KeptPath(std::string path);
  engine::GameObject* Find();

 private:
  // Whether the object's own name and its parents' names, up to a root of a scene, spell the
  // path.
  bool StillAt(const engine::GameObject& object) const;

  std::string path_;
  std::vector<std::string> steps_;  // the path's names, the last first
  engine::Ref<engine::GameObject> found_;
};

}  // namespace coalside
