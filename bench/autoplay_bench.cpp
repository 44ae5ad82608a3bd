// A whole level played by the autoplay bot, headless: level 20 (every dish, fifteen customers)
// from the starting page to the winning page, at the bot's usual pace. Each iteration sets the
// level up (untimed), then the bot plays it through the pointer, a headless world.Step(1/60) a
// frame with no draw list, as in a headless run; the figure is frames of game a second, the
// bot's own looking and deciding included. The goal (>= 100,000 frames/s) is for the whole
// process, set-up included: bench/run_benchmarks.sh measures that.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/autoplay_bot.hpp"
#include "app/level_launch.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/core/world.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"

namespace {

void BM_AutoplayWholeLevel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>(true));
  int64_t frames = 0;
  int won = 0, levels = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Store::Instance().Close();  // in memory: nobody's progress is touched
    auto world = std::make_unique<engine::World>();
    engine::Random::Seed(seed++);
    engine::SceneManager::SetWaitForBackgroundLoads(true);
    coalside::SelectionScene::ResetRecord();
    coalside::MainScript::isTutorial = false;
    engine::Time::SetTimeScale(1);
    std::string error;
    if (!coalside::LaunchLevel(20, error)) throw std::runtime_error(error);
    engine::SceneManager::LoadScene("3.GamePlayScene");
    world->Step(1.0 / 60);
    state.ResumeTiming();

    coalside::InputHandDevice device([&] {
      world->Step(1.0 / 60);
      ++frames;
      return true;
    });
    coalside::AutoplayBot bot(device);
    bot.Run(true);

    state.PauseTiming();
    won += bot.report().find(" won ") != std::string::npos;
    ++levels;
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_per_level"] = static_cast<double>(frames) / levels;
  state.counters["won"] = static_cast<double>(won) / levels;
  state.SetLabel("bot plays level 20 headless, no draw list");
  engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>());
}
BENCHMARK(BM_AutoplayWholeLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
