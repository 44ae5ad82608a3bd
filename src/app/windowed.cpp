#include "app/windowed.hpp"

#include "app/autoplay_bot.hpp"
#include "app/input_script.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/world.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"

namespace coalside {

using engine::Log;

int RunWindowed(const Options& o, engine::World& world, InputPlayer* player) {
  engine::SdlApp app;
  if (!app.Init()) {
    Log::Error("Could not open the game window");
    return 1;
  }
  // Links go to the browser only from the window; other runs just log them.
  engine::Application::SetOpener(&engine::Application::DesktopOpener);
  std::optional<int64_t> limit = o.FrameLimit();
  bool shotTaken = false;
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
      TakeScreenshot(*o.screenshot);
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
  return app.Run(world, keepGoing);
}

bool TakeScreenshot(const std::string& file) {
  bool ok = engine::Devices::Render().SaveScreenshot(file);
  if (ok)
    Log::Info("Screenshot written to " + file);
  else
    Log::Warning("Could not write a screenshot to " + file);
  return ok;
}

}  // namespace coalside
