#pragma once
#include <SDL.h>

#include <string>

#include "platform/backend/sdl/sdl_app.hpp"

namespace engine {

// The game's window and its renderer: resizable, high-density aware (drawn at its real pixel
// size), with the game's icon when the art has one, on the graphics card when there is one.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow() { Close(); }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open(const SdlAppOptions& options);
  // The size Open will make the window, when that is known before the video driver starts.
  static bool PlannedSize(const SdlAppOptions& options, int& w, int& h);
  void Close();
  // The game's icon from the art, when there is one. Decoding it is left until the first
  // frame is on screen.
  void SetIcon();

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }
  const std::string& rendererName() const { return rendererName_; }
  void ToggleFullscreen();
  bool fullscreen() const;
  // Minimised or hidden: presents may return at once.
  bool hidden() const;
  // Display refresh rate in Hz (60 when unknown).
  int refreshRate() const;
  void Sizes(int& windowW, int& windowH, int& drawableW, int& drawableH) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::string rendererName_;
};

}  // namespace engine
