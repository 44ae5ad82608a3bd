#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;
class Object;
struct Sprite;
class AudioClip;
class Font;

// Text from a file for a one-line message: control characters (a NUL or a line break in a
// name) are written as \xNN escapes.
inline std::string OneLine(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    const char* hex = "0123456789abcdef";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// A content file that cannot be used. The message, one line, names the file, the JSON path of
// the bad value and what was expected there.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string jsonPath, std::string expected)
      : std::runtime_error(
            OneLine(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": expected " + expected)),
        file_(std::move(file)),
        jsonPath_(std::move(jsonPath)),
        expected_(std::move(expected)) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return jsonPath_; }
  const std::string& expected() const { return expected_; }

 private:
  std::string file_, jsonPath_, expected_;
};

// What field readers may ask of the loader while a scene or prefab file is read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  [[noreturn]] virtual void Fail(const std::string& jsonPath, const std::string& expected) = 0;
  // Object paths are resolved once the whole file is built. `assign` gets the object at the
  // path and returns false when it does not carry what the field needs.
  virtual void DeferObject(const std::string& path, const std::string& jsonPath,
                           std::function<bool(GameObject*)> assign, std::string expected) = 0;
  // A template (prefab) by asset name; built once per file and shared.
  virtual GameObject* Template(const std::string& name, const std::string& jsonPath) = 0;
  virtual Sprite LoadSprite(const std::string& name, const std::string& jsonPath) = 0;
  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& name,
                                              const std::string& jsonPath) = 0;
  virtual std::shared_ptr<Font> LoadFont(const std::string& name, const std::string& jsonPath) = 0;
  // A sorting layer named in a field; files that draw nothing have no layers to check.
  virtual void CheckSortingLayer(const std::string& /*layer*/, const std::string& /*jsonPath*/) {}
};

}  // namespace engine
