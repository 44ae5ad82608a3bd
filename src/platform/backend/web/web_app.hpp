#pragma once
#include <functional>

namespace engine {

class World;

// The game in a browser page: the canvas with its devices, installed into Devices, and the
// frame loop on the browser's animation frames.
//
//   static WebApp app;
//   if (!app.Init()) return 1;
//   app.Run(world, [] { return !quitAsked; });  // does not return
//
// The page has the last word on when a frame runs, so Run hands the loop to the browser and
// never returns: what the caller keeps on its stack stays as it is for the page's lifetime.
class WebApp {
 public:
  // False when the page cannot draw (no WebGL); sound is optional.
  bool Init();
  // Steps the world once per animation frame with the real frame time (at most 0.1 s), until
  // keepGoing returns false or quit is requested; then the loop stops and the page stays.
  [[noreturn]] void Run(World& world, std::function<bool()> keepGoing = {});
  // One frame of that loop, for a caller that waits for the page's frames itself (the bench
  // build's bot); false once the game has stopped.
  bool Step(World& world);
};

}  // namespace engine
