#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/data/texture.hpp"

namespace coalside {

// What the promotion server last sent, kept for the whole process across scene changes. Each
// field is written only by its own request, and only when that request succeeded.
class GameManager {
 public:
  // The one instance, made on first use and never destroyed.
  static GameManager& Instance();

  std::shared_ptr<engine::Texture> texture;  // set only for a picture that decoded
  std::optional<std::string> link;
  std::optional<std::string> boolyesno;  // the pop-up is allowed only by exactly "true"
};

}  // namespace coalside
