#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace coalside {

// The state a run ends in: every saved key, the scene's name and every object (hidden ones
// too) with its path, whether it is shown, tag, world position, text and components.
nlohmann::json DumpWorld(engine::World& world);
// Writes DumpWorld to the file; returns why it could not be written completely, else empty.
std::string WriteDump(engine::World& world, const std::string& file);

}  // namespace coalside
