#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/data/audio_clip.hpp"
#include "platform/data/font.hpp"
#include "platform/data/sprite.hpp"

namespace engine {

// Where the content folder was looked for and what was found.
struct ContentLookup {
  std::string root;                // the content folder; empty when none was found
  std::vector<std::string> tried;  // every place looked at, in order
};

// The content folder and the caches of what was loaded from it. Sprites come from the art
// manifest "art/sprites.json"; sounds are "audio/<name>.ogg"; fonts "fonts/<name>.ttf".
// Unknown names throw ContentError.
class Assets {
 public:
  // The content folder is the one given to SetRoot (the game's --assets DIR). Until then, Root()
  // finds it from where the game's binary is: see FindRoot. When nothing is found, Root() and
  // everything that reads content throw a ContentError naming the places looked at.
  static void SetRoot(const std::string& dir);
  static const std::string& Root();

  // The content folder of a binary at `executable`, looking at, in this order:
  //   1. <bindir>/../share/coalside, where `cmake --install` and the .deb put the content;
  //   2. the folder named on the first line of <bindir>/coalside-content.txt, a file the build
  //      writes next to the binaries it makes (a relative name is taken from <bindir>).
  // The first that is a folder wins.
  static ContentLookup FindRoot(const std::string& executable);
  // The running program's own file (Linux: /proc/self/exe); empty when it cannot be told.
  static std::string ExecutablePath();

  static std::string PathOf(const std::string& relative);
  static Sprite GetSprite(const std::string& name);
  static std::shared_ptr<Texture> GetTexture(const std::string& relativeFile);
  static std::shared_ptr<AudioClip> GetClip(const std::string& name);
  static std::shared_ptr<Font> GetFont(const std::string& name);
  static std::shared_ptr<Font> DefaultFont();
  static void ClearCache();

  // How a picture file becomes a texture: through the render device in use, which the device
  // layer above installs here at start. False when the file is no whole picture.
  using PictureReader = bool (*)(Texture& texture, const std::string& file);
  static void SetPictureReader(PictureReader reader);

  // Whether a name is there, so that a loader can blame the file that asked for it.
  static bool HasSprite(const std::string& name);
  // The picture file a sprite is cut from, without loading it; empty when there is none.
  static std::string SpriteFile(const std::string& name);
  static bool HasClip(const std::string& name);
  static bool HasFont(const std::string& name);
};

}  // namespace engine
