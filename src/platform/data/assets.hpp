#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"

namespace engine {

// The content folder and the caches of what was loaded from it. Sprites come from the art
// manifest "art/sprites.json"; sounds are "audio/<name>.ogg"; fonts "fonts/<name>.ttf".
// Unknown names throw ContentError.
class Assets {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  static std::string PathOf(const std::string& relative);
  static Sprite GetSprite(const std::string& name);
  static std::shared_ptr<Texture> GetTexture(const std::string& relativeFile);
  static std::shared_ptr<AudioClip> GetClip(const std::string& name);
  static std::shared_ptr<Font> GetFont(const std::string& name);
  static std::shared_ptr<Font> DefaultFont();
  static void ClearCache();

  // Whether a name is there, so that a loader can blame the file that asked for it.
  static bool HasSprite(const std::string& name);
  static bool HasClip(const std::string& name);
  static bool HasFont(const std::string& name);
};

}  // namespace engine
