#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class SdlRenderDevice;

struct SdlAppOptions {
  std::string title = "Coalside Counter";
  // Window size in screen points; 0 picks a 3:2 size that fits the desktop.
  int width = 0, height = 0;
  bool fullscreen = false;  // desktop full screen (F11 toggles it at any time)
  bool vsync = true;
  bool softwareRenderer = false;  // skip the graphics card even when there is one
  bool audio = true;              // install the mixer (or the silent device when none opens)
  // Picture files the first frame draws: decoded on workers while the window opens.
  std::vector<std::string> firstPictures;
};

// The windowed game: one resizable window with its renderer, the devices that draw into it and
// play sound, installed into Devices while it runs, and the event pump and frame loop.
//
//   SdlApp app;
//   if (!app.Init()) return 1;
//   app.Run(world, [] { return !quitAsked; });
//
// Shutdown (also run by the destructor) puts the headless devices back before the window
// goes, so nothing holds a renderer that no longer exists.
class SdlApp {
 public:
  SdlApp();
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  bool Init(const SdlAppOptions& options = {});
  // Handles the pending events: input goes to the input queue, F11 toggles full screen.
  // False once the window was closed or quit was requested.
  bool PumpEvents();
  // Waits out the rest of a 60 fps frame when presents are not paced by vsync (none, not
  // working, or the window is hidden). Call once per frame, after drawing.
  void PaceFrame();
  // Pumps, steps the world with the real frame time (at most 0.1 s) and paces, until the
  // window closes, quit is requested or keepGoing returns false. Returns the exit status.
  int Run(World& world, const std::function<bool()>& keepGoing = {});
  // One frame of Run, for callers that hold the loop themselves; false once it is over.
  bool RunFrame(World& world, const std::function<bool()>& keepGoing = {});
  void Shutdown();

  void RequestQuit();
  bool quitRequested() const;
  bool running() const;
  // Whether vsync paces the frames (false after it was found not to).
  bool vsyncPaced() const;
  SdlRenderDevice* renderDevice() const;

 private:
  void OpenAudio(World& world);
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine
