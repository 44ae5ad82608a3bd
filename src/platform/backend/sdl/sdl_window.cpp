/*
 * Opens a window with an SDL renderer and reports on their state. Open closes what was held
 * before, chooses between accelerated and software drawing, settles the size through PlannedSize
 * or DefaultSize, and then tries renderers in falling order of preference. What it records about
 * vsync is what the renderer ended up with, not what was asked for. Without a window the queries
 * return fallbacks and the other calls do nothing. SetIcon is a separate step that needs Open to
 * have succeeded.
 */
#include "platform/backend/sdl/sdl_window.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/backend/sdl/sdl_libraries.hpp"
#include "platform/data/assets.hpp"
#include "platform/input/input.hpp"
#include "platform/sys/log.hpp"

namespace engine {
namespace {

// A 3:2 window a good deal smaller than the desktop, so it opens whole with its frame.
void DefaultSize(int& w, int& h) {
  // The plain screen size stands if the desktop's bounds cannot be read.
  w = static_cast<int>(Screen::width);
  h = static_cast<int>(Screen::height);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The smaller ratio decides, so both sides fit: ratios of 1.6 and 1.2 give 1.2 * 0.85 = 1.02.
  // The lower clamp can still exceed a very small desktop.
  float scale = std::min(usable.w / Screen::width, usable.h / Screen::height) * 0.85f;
  scale = std::clamp(scale, 0.5f, 2.f);
  w = static_cast<int>(std::lround(Screen::width * scale));
  h = static_cast<int>(std::lround(Screen::height * scale));
}

// Without a graphics device the "accelerated" renderer is a software rasteriser behind a GL
// stack that costs far more memory and start-up time than drawing in software ourselves.
bool HasGraphicsDevice() {
#ifdef __linux__
  std::error_code ec;
  // With the error code a missing directory gives an empty range instead of an exception, and so
  // counts as no device.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
#else
  // Elsewhere a device is assumed; if there is none, Open still falls back when the accelerated
  // renderer cannot be created.
  return true;
#endif
}

// The icon is optional: a path that cannot be resolved, a missing file or a failed decode leaves
// the window as it was.
void SetIconOf(SDL_Window* window) {
  std::string path;
  try {
    path = Assets::PathOf("art/icon.png");
  } catch (const std::exception&) {
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  if (SDL_Surface* icon = IMG_Load(path.c_str())) {
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
  }
}

}  // namespace

// False means the size depends on the desktop, and w and h are then not to be used. Both options
// must be positive to count: 800 x 0 is treated as unset.
bool SdlWindow::PlannedSize(const SdlAppOptions& options, int& w, int& h) {
  w = options.width;
  h = options.height;
  if (w > 0 && h > 0) return true;
  // Drawing in software, the picture at its own size keeps 60 frames a second.
  if (!options.softwareRenderer && HasGraphicsDevice()) return false;
  w = static_cast<int>(Screen::width);
  h = static_cast<int>(Screen::height);
  return true;
}

bool SdlWindow::Open(const SdlAppOptions& options) {
  // Makes a second Open legal and leaves renderer_ null, which the chain of attempts below relies
  // on.
  Close();
  bool software = options.softwareRenderer;
  if (!software && !HasGraphicsDevice()) {
    software = true;
    Log::Info("Display: no graphics device, drawing with the software renderer");
  }
  // The window's own surface then needs no GL context either.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int w = 0, h = 0;
  if (!PlannedSize(options, w, h)) DefaultSize(w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (!window_) {
    Log::Error(std::string("Display: cannot open a window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 240, 160);

  Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Each further attempt runs only while renderer_ is null: accelerated, then software with the
  // same vsync wish, then software without it, in case vsync was what made the creation fail.
  if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error(std::string("Display: cannot start a renderer: ") + SDL_GetError());
    // Takes the window down again, so a failed Open leaves neither half behind.
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // Read back because the renderer may not have granted the vsync that was requested.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  rendererName_ = info.name ? info.name : "unknown";
  // Where the driver has no swap interval SDL fakes vsync with millisecond sleeps, which
  // paces unevenly; the frame loop's own timer does better, so the fake is turned off.
  bool gl = rendererName_.rfind("opengl", 0) == 0;
  // An OpenGL renderer that reports vsync while its swap interval is 0 is one of the faked cases;
  // the software renderer is always treated as one.
  if (vsync_ && (rendererName_ == "software" || (gl && SDL_GL_GetSwapInterval() == 0))) {
    SDL_RenderSetVSync(renderer_, 0);
    vsync_ = false;
  }
  int ww, wh, dw, dh;
  Sizes(ww, wh, dw, dh);
  Log::Info("Display: " + rendererName_ + " renderer, " + std::to_string(dw) + "x" +
            std::to_string(dh) + " px in a window of " + std::to_string(ww) + "x" +
            std::to_string(wh) + ", vsync " + (vsync_ ? "on" : "off"));
  return true;
}

void SdlWindow::SetIcon() {
  if (window_) SetIconOf(window_);
}

void SdlWindow::Close() {
  // The renderer draws into the window, so it goes first. Nulling both pointers makes repeated
  // calls harmless, including the one from the destructor.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

bool SdlWindow::fullscreen() const {
  // The desktop flag is made of several bits and includes the plain fullscreen one, so the whole
  // mask is compared; a test for non-zero would also accept exclusive fullscreen.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                        SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::ToggleFullscreen() {
  if (window_) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::hidden() const {
  // No window counts as hidden, so callers need no separate check.
  return !window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when the display does not specify one, which falls through to 60.
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void SdlWindow::Sizes(int& windowW, int& windowH, int& drawableW, int& drawableH) const {
  // Zeroed first, so that without a window all four come back as 0.
  windowW = windowH = drawableW = drawableH = 0;
  if (!window_) return;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  // Without a usable renderer size, one window unit is taken as one pixel.
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &drawableW, &drawableH) != 0) {
    drawableW = windowW;
    drawableH = windowH;
  }
}

}  // namespace engine
