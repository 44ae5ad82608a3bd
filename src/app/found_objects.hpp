#pragma once
#include <string>

#include "platform/core/game_object.hpp"

namespace coalside {

// The object at a path of the running scenes, as World::FindPath finds it. The bot asks for
// the same few paths many times a frame (the result pages, the trays, the seats); an answer
// found once is kept while its object lives and still carries that path, so the scene's roots
// and children are not scanned again for it.
engine::GameObject* FindKept(const std::string& path);

}  // namespace coalside
