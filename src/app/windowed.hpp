#pragma once
#include <string>

#include "app/command_line.hpp"

namespace engine {
class World;
}

namespace coalside {

class InputPlayer;

// Opens the window and plays until it closes. Scripted input, when given, is fed by real time.
int RunWindowed(const Options& options, engine::World& world, InputPlayer* player);
// Writes the last drawn frame as a PNG; logs the outcome.
bool TakeScreenshot(const std::string& file);

}  // namespace coalside
