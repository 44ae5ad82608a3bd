#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace engine {
namespace {

// One frame of a world with N long position tweens running (far more than a busy level has).
void BM_TweenFrame(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* o = world.CreateObject("o");
    Tweens::Move(o, {1, 2, 0}, 1e9f).SetEase(Ease::OutBack);
  }
  world.Step(1 / 60.0);
  for (auto _ : state) world.Step(1 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

// Starting and finishing short tweens: the cost of creation, the first step and the purge.
void BM_TweenChurn(benchmark::State& state) {
  World world;
  GameObject* o = world.CreateObject("o");
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) Tweens::Scale(o, 2.f, 0.01f);
    world.Step(1 / 60.0);
    world.Step(1 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
}  // namespace engine
