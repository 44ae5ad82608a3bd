#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the real program with these arguments and waits for it.
GameRun RunGame(const std::vector<std::string>& args);

// The game's content under root/assets for a case to change: JSON files are copied, pictures,
// sounds and fonts linked. Returns the copy's folder.
std::filesystem::path CopyContent(const std::filesystem::path& root);

}  // namespace testing_support
