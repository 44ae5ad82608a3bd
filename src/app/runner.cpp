#include "app/runner.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "ads/promotion_server.hpp"
#include "app/autoplay_bot.hpp"
#include "app/command_line.hpp"
#include "app/dump.hpp"
#include "app/input_script.hpp"
#include "app/level_launch.hpp"
#include "app/option_checks.hpp"
#include "app/windowed.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/content_limits.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/input/letterbox.hpp"
#include "platform/net/http.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"
#include "services/game_settings.hpp"

namespace coalside {
namespace {

using engine::Log;

constexpr int kExitOk = 0;
constexpr int kExitNotWritten = 1;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 3;

namespace fs = std::filesystem;

// Reads a whole input file of at most limits::kInputBytes; on failure says why in `why`. The
// bound holds while reading too, for a file that grows after it was checked.
bool ReadInputFile(const std::string& path, std::string& out, std::string& why) {
  if (why = CheckInputFile(path); !why.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  out.resize(engine::limits::kInputBytes + 1);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<size_t>(in.gcount()));
  if (out.size() > engine::limits::kInputBytes) {
    why = "larger than " + std::to_string(engine::limits::kInputBytes >> 20) + " MB";
    return false;
  }
  return true;
}

// Why no file can be written at this path, or empty when one can. Output files are checked
// before the run, so that a long run does not end with its result lost.
std::string CannotWrite(const std::string& file) {
  std::error_code ec;
  fs::path path(file);
  if (fs::is_directory(path, ec)) return "it is a folder";
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
  bool denied = fs::exists(path, ec) ? access(path.c_str(), W_OK) != 0
                                     : access(folder.c_str(), W_OK | X_OK) != 0;
  if (denied) return std::strerror(errno);
  return {};
}

// The command line's promises about files and folders, checked before anything starts.
std::string CheckPaths(const Options& o) {
  std::error_code ec;
  if (o.assets && !fs::is_directory(*o.assets, ec))
    return "--assets " + *o.assets +
           (fs::exists(*o.assets, ec) ? ": not a folder" : ": the folder does not exist");
  if (o.screenshot)
    if (std::string why = CannotWrite(*o.screenshot); !why.empty())
      return "cannot write the screenshot to " + *o.screenshot + ": " + why;
  if (o.dump)
    if (std::string why = CannotWrite(*o.dump); !why.empty())
      return "cannot write the dump to " + *o.dump + ": " + why;
  return {};
}

uint32_t RandomSeedFromClock() {
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "coalside: %s\n\n%s", message.c_str(), Usage());
  return kExitUsage;
}

// Headless runs print every log line as "<frame>\t<I|W|E>\t<message>".
int InstallHeadlessLog() {
  Log::SetConsole(false);
  return Log::AddSink([](engine::LogLevel level, const std::string& message) {
    uint64_t frame = engine::World::HasCurrent() ? engine::World::Current().frame() : 0;
    std::printf("%llu\t%c\t%s\n", static_cast<unsigned long long>(frame), Log::LevelLetter(level),
                message.c_str());
    std::fflush(stdout);
  });
}

std::string FirstScene(const Options& o) {
  if (o.scene) return *o.scene;
  if (o.level) return "3.GamePlayScene";
  const auto& list = engine::SceneManager::BuildList();
  if (list.empty())
    throw engine::ContentError(engine::Assets::PathOf("scenes/build.json"), "/scenes",
                               "at least one scene");
  return list.front();
}

}  // namespace

int RunHeadless(const Options& o, engine::World& world, InputPlayer* player,
                const ShotDeviceMaker& makeShotDevice) {
  const double dt = 1.0 / o.fps;
  std::optional<int64_t> limit = o.FrameLimit();
  const std::pair<int, int> screen = o.screen.value_or(std::make_pair(960, 640));
  const engine::Letterbox box = engine::Letterbox::Fit(screen.first, screen.second);
  engine::Screen::SetShape(box.visible, box.safe);
  bool shotTaken = false;
  int status = kExitOk;
  int64_t f = 0;
  bool over = false;
  // Frames that no screenshot asks for are not even put into a draw list. The device the
  // process drew with before comes back when the run ends, so a run inside a longer-lived
  // process (a test) leaves it as it found it.
  struct RestoreRender {
    std::unique_ptr<engine::RenderDevice> before;
    ~RestoreRender() { engine::Devices::SetRender(std::move(before)); }
  } restore{engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>(true))};
  // One frame; false once the run is over.
  auto frame = [&]() -> bool {
    if (over || (limit && f >= *limit)) return !(over = true);
    if (player) {
      std::string error;
      if (!player->Feed(static_cast<double>(f + 1) * dt, error)) {
        Log::Error(error);
        status = kExitUsage;
        return !(over = true);
      }
    }
    // The frame whose real time (after this step) reaches --at is the one saved. Only that
    // one is drawn: every other frame goes to the headless device, which draws nothing.
    const double after = engine::Time::realtimeSinceStartup() + dt;  // as Step will add it
    bool shotFrame = o.screenshot && !shotTaken && after + 1e-9 >= o.screenshotAt.value_or(0);
    if (shotFrame) {
      auto device = makeShotDevice ? makeShotDevice()
                                   : engine::MakeOffscreenRenderDevice(screen.first, screen.second);
      if (device) engine::Devices::SetRender(std::move(device));
    }
    world.Step(dt);
    ++f;
    if (shotFrame) {
      shotTaken = true;
      if (!TakeScreenshot(*o.screenshot)) {
        status = kExitNotWritten;
        over = true;
      }
      // Its pictures go with it; anything loaded later is only measured again.
      engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>(true));
    }
    if (engine::Application::quitRequested()) over = true;
    return !over;
  };
  if (o.autoplay) {
    InputHandDevice device(frame);
    AutoplayBot bot(device, AutoplayBot::PaceOf(o));
    bot.Run(o.level.has_value());
    // A run with a length goes on to its end; one without ends with the level.
    if (limit)
      while (frame()) {
      }
  } else {
    while (frame()) {
    }
  }
  if (o.screenshot && !shotTaken) {
    std::ostringstream at;
    at << o.screenshotAt.value_or(0);
    Log::Warning("No screenshot written to " + *o.screenshot + ": the run ended before --at " +
                 at.str() + " seconds");
  }
  return status;
}

namespace {

// Runs the game in the world the way the options say, then writes the dump.
int RunWorld(const Options& o, engine::World& world, InputPlayer* player) {
  int status = kExitOk;
  try {
    std::string error;
    LaunchFault fault = LaunchFault::None;
    if (o.level && !LaunchLevel(*o.level, error, &fault)) {
      if (fault == LaunchFault::NoSuchLevel) {
        status = UsageError(error);
      } else {
        Log::Error(error);
        status = kExitContent;
      }
    } else {
      engine::SceneManager::SetWaitForBackgroundLoads(o.headless);
      engine::SceneManager::LoadScene(FirstScene(o));
      status = o.headless ? RunHeadless(o, world, player) : RunWindowed(o, world, player);
    }
  } catch (const engine::ContentError& e) {
    Log::Error(std::string("Bad content: ") + e.what());
    status = kExitContent;
  }
  if (o.dump) {
    if (std::string why = WriteDump(world, *o.dump); !why.empty()) {
      Log::Error("Cannot write the dump to " + *o.dump + " (" + why + ")");
      if (status == kExitOk) status = kExitNotWritten;
    }
  }
  return status;
}

// A --scene that is not a scene of the build order is a usage error; a build order that
// cannot be read is bad content.
int CheckSceneOption(const Options& o) {
  if (!o.scene) return kExitOk;
  try {
    if (std::string why = CheckScene(*o.scene, engine::SceneManager::BuildList()); !why.empty())
      return UsageError("--scene " + *o.scene + ": " + why);
  } catch (const engine::ContentError& e) {
    Log::Error(std::string("Bad content: ") + e.what());
    return kExitContent;
  }
  return kExitOk;
}

}  // namespace

int RunMain(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(Usage(), stdout);
    return kExitOk;
  }
  if (o.version) {
    std::printf("coalside %s\n", COALSIDE_VERSION);
    return kExitOk;
  }

  if (std::string error = CheckPaths(o); !error.empty()) return UsageError(error);
  int sink = o.headless ? InstallHeadlessLog() : 0;
  if (o.log && !Log::OpenFile(*o.log)) return UsageError("cannot open log file " + *o.log);
  if (o.assets) engine::Assets::SetRoot(*o.assets);
  PromotionServer::SetOverride(o.promoServer);

  std::unique_ptr<InputPlayer> player;
  if (o.input) {
    std::string text, error, why;
    if (!ReadInputFile(*o.input, text, why))
      return UsageError("cannot read input file " + *o.input + ": " + why);
    InputScript script;
    if (!InputScript::Parse(text, *o.input, script, error)) return UsageError(error);
    player = std::make_unique<InputPlayer>(std::move(script));
  }

  engine::Random::Seed(o.seed.value_or(o.headless ? 1u : RandomSeedFromClock()));
  auto& store = engine::Store::Instance();
  int status = kExitOk;
  {
    engine::World world;
    // The scene is checked against the build order before the save is opened or written.
    status = CheckSceneOption(o);
    if (status == kExitOk) {
      store.Open(o.saveDir.value_or(engine::Store::DefaultDirectory()));
      for (auto& [key, value] : o.sets) store.SetInt(key, value);
      GameSettings::ApplySound();
      GameSettings::ApplyLanguage();
      status = RunWorld(o, world, player.get());
    }
  }
  engine::Http::Shutdown();
  store.Close();
  if (sink) Log::RemoveSink(sink);
  Log::CloseFile();
  return status;
}

}  // namespace coalside
