#pragma once
#include <memory>
#include <string>

namespace engine {

// Pixels for sprites. The backend that draws owns `native`; the headless one only knows sizes.
class Texture {
 public:
  std::string path;  // file it came from, or a name for textures made at run time
  int width = 0;
  int height = 0;
  std::shared_ptr<void> native;
  // The raw file for textures made from downloaded bytes (decoded by the backend on demand).
  std::string encoded;
};

}  // namespace engine
