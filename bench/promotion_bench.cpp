// The worst frame while the promotion is fetched from each kind of server, good or hostile:
// level 2's gameplay scene drawn by the offscreen software device at 60 frames a second of real
// time, from the frame after the three requests went out until the last of them has ended
// (time-out 3 s here instead of 15 s, to keep the run short). The figure is worst_ms; the goal
// is <= 20 ms, with median_ms for the usual frame beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/game_manager.hpp"
#include "ads/promotion_server.hpp"
#include "app/level_launch.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_render_device.hpp"
#include "platform/core/world.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/data/temp_assets.hpp"
#include "platform/net/http.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"
#include "support/promo_test_server.hpp"
#include "support/quarters_png.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::PromoTestServer;
using Behaviour = PromoTestServer::Behaviour;

struct Kind {
  const char* name;
  Behaviour behaviour;
  PromoTestServer::Answers answers;
};

std::vector<Kind> Kinds() {
  auto with = [](auto change) {
    PromoTestServer::Answers a = PromoTestServer::DefaultAnswers();
    change(a);
    return a;
  };
  return {
      {"good", Behaviour::Answers, PromoTestServer::DefaultAnswers()},
      {"largest_picture", Behaviour::Answers,
       with([](auto& a) { a.picture = testing_support::QuartersPng(2048, 2048); })},
      {"never_answers", Behaviour::NeverAnswers, {}},
      {"one_byte_a_second", Behaviour::Trickles, {}},
      {"100_MB", Behaviour::Floods, {}},
      {"redirect_loop", Behaviour::RedirectLoop, {}},
      {"not_a_picture", Behaviour::Answers, with([](auto& a) { a.picture = "<html></html>"; })},
      {"picture_claiming_65535_square", Behaviour::Answers,
       with([](auto& a) { a.picture = engine::testing::TempAssets::PngClaiming(65535, 65535); })},
  };
}

void BM_WorstFrameWhileFetchingThePromotion(benchmark::State& state) {
  const Kind kind = Kinds()[static_cast<size_t>(state.range(0))];
  engine::Log::SetConsole(false);
  engine::Store::Instance().Close();  // in memory: nobody's progress is touched
  std::vector<double> frames;
  for (auto _ : state) {
    PromoTestServer server(kind.behaviour, kind.answers);
    engine::Http::Limits limits;
    limits.totalTimeoutMs = 3000;
    engine::Http::SetLimits(limits);
    coalside::PromotionServer::SetOverride(server.url());
    coalside::GameManager::Instance() = coalside::GameManager{};
    auto world = std::make_unique<engine::World>();
    engine::Devices::SetRender(engine::SdlRenderDevice::Offscreen());
    engine::SceneManager::SetWaitForBackgroundLoads(true);
    coalside::SelectionScene::ResetRecord();
    coalside::MainScript::isTutorial = false;
    engine::Time::SetTimeScale(1);
    std::string error;
    try {
      if (!coalside::LaunchLevel(2, error)) throw std::runtime_error(error);
      engine::SceneManager::LoadScene("3.GamePlayScene");
      world->Step(1.0 / 60);  // the scene and its first frame: the requests go out
      world->Step(1.0 / 60);
    } catch (const std::exception& e) {
      // Content the benchmark cannot set up ends this benchmark, not the whole run.
      state.SkipWithError(e.what());
      world.reset();
      engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>());
      engine::Http::Shutdown();
      break;
    }
    const auto period = std::chrono::microseconds(16667);
    auto next = Clock::now();
    // A few frames after the last answer, for what its callback does.
    int after = 0;
    while (after < 10) {
      if (engine::Http::InFlight() == 0) ++after;
      auto start = Clock::now();
      world->Step(1.0 / 60);
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      next += period;
      std::this_thread::sleep_until(next);
    }
    world.reset();
    engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>());
    engine::Http::Shutdown();
  }
  engine::Http::SetLimits({});
  coalside::PromotionServer::SetOverride(std::nullopt);
  coalside::GameManager::Instance() = coalside::GameManager{};
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  state.counters["worst_ms"] = sorted.empty() ? 0 : sorted.back();
  state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  state.counters["frames"] = static_cast<double>(frames.size()) / state.iterations();
  state.SetLabel(std::string(kind.name) + "; goal worst <= 20 ms");
}
BENCHMARK(BM_WorstFrameWhileFetchingThePromotion)
    ->DenseRange(0, 7)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
