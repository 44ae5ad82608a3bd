#include "app/windowed.hpp"

#include <tuple>

#include "app/autoplay_bot.hpp"
#include "app/input_script.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/world.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"

namespace coalside {

using engine::Log;

int RunWindowed(const Options& o, engine::World& world, InputPlayer* player) {
  engine::SdlApp app;
  engine::SdlAppOptions window;
  if (o.window) std::tie(window.width, window.height) = *o.window;
  // The first scene's pictures decode while the window opens.
  if (std::string first = engine::SceneManager::PendingScene(); !first.empty())
    window.firstPictures = engine::SceneLoader::PictureFilesOf(first);
  if (!app.Init(window)) {
    Log::Error("Could not open the game window");
    return 1;
  }
  // Links go to the browser only from the window; other runs just log them.
  engine::Application::SetOpener(&engine::Application::DesktopOpener);
  std::optional<int64_t> limit = o.FrameLimit();
  bool shotTaken = false;
  bool shotFailed = false;
  InputHandDevice* bot = nullptr;
  auto keepGoing = [&] {
    if (engine::Application::quitRequested()) return false;
    if (limit && static_cast<int64_t>(world.frame()) >= *limit) return false;
    if (player) {
      std::string error;
      if (!player->Feed(engine::Time::realtimeSinceStartup(), error)) {
        Log::Error(error);
        return false;
      }
    }
    if (o.screenshot && !shotTaken &&
        engine::Time::realtimeSinceStartup() >= o.screenshotAt.value_or(0) && world.frame() > 0) {
      shotTaken = true;
      // A picture that cannot be written ends the run as a failure.
      if (!TakeScreenshot(*o.screenshot)) {
        shotFailed = true;
        return false;
      }
    }
    if (bot) bot->DrawTrail();
    return true;
  };
  if (o.autoplay) {
    InputHandDevice device([&] { return app.RunFrame(world, keepGoing); });
    bot = &device;
    AutoplayBot autoplay(device, AutoplayBot::PaceOf(o));
    autoplay.Run(o.level.has_value());
    bot = nullptr;
  }
  // After the bot's level the window stays, for a person to go on.
  const int status = app.Run(world, keepGoing);
  return shotFailed ? 1 : status;
}

bool TakeScreenshot(const std::string& file) {
  // The device says why in one line when it cannot.
  const bool ok = engine::Devices::Render().SaveScreenshot(file);
  if (ok) Log::Info("Screenshot written to " + file);
  return ok;
}

}  // namespace coalside
