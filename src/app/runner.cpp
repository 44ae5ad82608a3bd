#include "app/runner.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/command_line.hpp"
#include "app/dump.hpp"
#include "app/input_script.hpp"
#include "app/level_launch.hpp"
#include "app/windowed.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/net/http.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"

namespace coalside {
namespace {

using engine::Log;

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 3;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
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
    std::printf("%llu\t%c\t%s\n", static_cast<unsigned long long>(frame),
                Log::LevelLetter(level), message.c_str());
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

int RunHeadless(const Options& o, engine::World& world, InputPlayer* player) {
  const double dt = 1.0 / o.fps;
  std::optional<int64_t> limit = o.FrameLimit();
  bool shotTaken = false;
  for (int64_t f = 0; !limit || f < *limit; ++f) {
    if (player) {
      std::string error;
      if (!player->Feed(static_cast<double>(f + 1) * dt, error)) {
        Log::Error(error);
        return kExitUsage;
      }
    }
    world.Step(dt);
    if (o.screenshot && !shotTaken &&
        engine::Time::realtimeSinceStartup() + 1e-9 >= o.screenshotAt.value_or(0)) {
      shotTaken = true;
      TakeScreenshot(*o.screenshot);
    }
    if (engine::Application::quitRequested()) break;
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

  int sink = o.headless ? InstallHeadlessLog() : 0;
  if (o.log && !Log::OpenFile(*o.log)) return UsageError("cannot open log file " + *o.log);
  if (o.assets) engine::Assets::SetRoot(*o.assets);

  std::unique_ptr<InputPlayer> player;
  if (o.input) {
    std::string text, error;
    if (!ReadFile(*o.input, text)) return UsageError("cannot read input file " + *o.input);
    InputScript script;
    if (!InputScript::Parse(text, *o.input, script, error)) return UsageError(error);
    player = std::make_unique<InputPlayer>(std::move(script));
  }

  engine::Random::Seed(o.seed.value_or(o.headless ? 1u : RandomSeedFromClock()));
  auto& store = engine::Store::Instance();
  store.Open(o.saveDir.value_or(engine::Store::DefaultDirectory()));
  for (auto& [key, value] : o.sets) store.SetInt(key, value);

  int status = kExitOk;
  {
    engine::World world;
    try {
      std::string error;
      if (o.level && !LaunchLevel(*o.level, error)) {
        Log::Error(error);
        status = kExitContent;
      } else {
        // After the level table was read, so that its screen's pictures are never decoded.
        PrepareHeadlessDrawing(o);
        engine::SceneManager::SetWaitForBackgroundLoads(o.headless);
        engine::SceneManager::LoadScene(FirstScene(o));
        status = o.headless ? RunHeadless(o, world, player.get())
                            : RunWindowed(o, world, player.get());
      }
    } catch (const engine::ContentError& e) {
      Log::Error(std::string("Bad content: ") + e.what());
      status = kExitContent;
    }
    if (o.dump && !WriteDump(world, *o.dump)) {
      Log::Error("Cannot write the dump to " + *o.dump);
      if (status == kExitOk) status = kExitUsage;
    }
  }
  engine::Http::Shutdown();
  store.Close();
  if (sink) Log::RemoveSink(sink);
  Log::CloseFile();
  return status;
}

}  // namespace coalside
