#pragma once
// What the bare SDL yardsticks share with each other (and with nothing of the game).
#include <filesystem>
#include <string>

namespace bare {

// As the game decides: without a graphics device the window draws with SDL's software renderer.
inline bool HasGraphicsDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

}  // namespace bare
