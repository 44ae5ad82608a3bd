// Engine cost of one frame for a scene of 1,000 objects that each carry a behaviour.
#include <benchmark/benchmark.h>

#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/time/time.hpp"

namespace engine {
namespace {

class Spinner : public Behaviour {
  ENGINE_COMPONENT(Spinner)
 public:
  float speed = 30;
  void Update() override {
    Vec3 r = gameObject()->localEulerAngles();
    r.z += speed * Time::deltaTime();
    gameObject()->SetLocalEulerAngles(r);
  }
};

}  // namespace

ENGINE_REGISTER(Spinner) {
  f.Field("speed", &Spinner::speed);
}

namespace {

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  World world;
  // Ten groups of a hundred, the way a scene nests its objects.
  for (int g = 0; g < 10; ++g) {
    GameObject* group = world.CreateObject("group" + std::to_string(g));
    for (int i = 0; i < 99; ++i)
      world.CreateObject("item" + std::to_string(i), group)->AddComponent<Spinner>();
    group->AddComponent<Spinner>();
  }
  world.Step(1 / 60.0);
  for (auto _ : state) world.Step(1 / 60.0);
  state.SetLabel("target <= 200 us");
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
