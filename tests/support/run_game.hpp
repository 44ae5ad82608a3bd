#pragma once
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the real program with these arguments and waits for it.
GameRun RunGame(const std::vector<std::string>& args);

}  // namespace testing_support
