#include "level/coin_particles_mover.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "level/level_fixture.hpp"
#include "platform/fx/particle_system.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

using engine::Particle;
using engine::Vec3;

// A coin system that emits nothing on its own, steered at a target at (2, 1).
class CoinParticlesMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadJson(R"({"objects": [
      {"name": "Target", "position": [2, 1]},
      {"name": "Coins", "position": [-1, 0],
       "components": [
         {"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0,
          "simulationSpace": "World", "gravity": [0, 0], "maxParticles": 10},
         {"type": "CoinParticlesMover", "Target": "Target"}]}]})");
    tw.Step();
    system = tw.Get("Coins").GetComponent<engine::ParticleSystem>();
    mover = tw.Get("Coins").GetComponent<CoinParticlesMover>();
  }
  static Particle At(Vec3 position, float lived, Vec3 velocity = {3, -3, 0}) {
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.startLifetime = 5;
    p.remainingLifetime = 5 - lived;
    return p;
  }
  std::vector<Particle> Live() const {
    std::vector<Particle> out;
    system->GetParticles(out);
    return out;
  }

  const Vec3 target{2, 1, 0};
  testing_support::TestWorld tw;
  engine::ParticleSystem* system = nullptr;
  CoinParticlesMover* mover = nullptr;
};

TEST_F(CoinParticlesMoverTest, NoLiveParticlesLeavesTheSystemAlone) {
  for (int frame = 0; frame < 3; ++frame) {
    mover->Update();
    tw.Step();
  }
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(tw.Errors().empty());
}

// Each particle is sent towards the target at its age times its distance times 10: a new
// one or one already on the target stands still.
TEST_F(CoinParticlesMoverTest, VelocityPointsAtTheTargetScaledByAgeAndDistance) {
  struct Case {
    Vec3 position;
    float lived;
    Vec3 velocity;
  };
  const Case cases[] = {
      {{-1, 1, 0}, 0, {0, 0, 0}},      // just emitted
      {{-1, 1, 0}, 0.5f, {15, 0, 0}},  // 3 to the left: 0.5 * 3 * 10 along +x
      {{2, 5, 0}, 0.2f, {0, -8, 0}},   // 4 above: 0.2 * 4 * 10 along -y
      {{5, 5, 0}, 1, {-30, -40, 0}},   // 5 away: 1 * 5 * 10 along (-0.6, -0.8)
      {{2, 1, 0}, 2, {0, 0, 0}},       // on the target
  };
  std::vector<Particle> in;
  for (const Case& c : cases) in.push_back(At(c.position, c.lived));
  system->SetParticles(in);
  mover->Update();
  std::vector<Particle> out = Live();
  ASSERT_EQ(out.size(), std::size(cases));
  for (size_t k = 0; k < out.size(); ++k) {
    SCOPED_TRACE("particle " + std::to_string(k));
    EXPECT_NEAR(out[k].velocity.x, cases[k].velocity.x, 1e-3);
    EXPECT_NEAR(out[k].velocity.y, cases[k].velocity.y, 1e-3);
    EXPECT_EQ(out[k].position, cases[k].position);
  }
}

// In the frame loop every live particle is steered again each frame, from where it is then.
TEST_F(CoinParticlesMoverTest, ThreeParticlesAreAllSteeredEveryFrame) {
  system->SetParticles({At({-1, 0, 0}, 0.1f), At({4, 3, 0}, 0.3f), At({0, -2, 0}, 0.6f)});
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    std::vector<Particle> before = Live();
    tw.Step();
    std::vector<Particle> after = Live();
    ASSERT_EQ(after.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      const Vec3 to = target - before[k].position;
      const float age = before[k].startLifetime - before[k].remainingLifetime;
      const Vec3 v = after[k].velocity;
      // Along the line to the target, at the speed that age and distance give.
      EXPECT_NEAR(v.x * to.y - v.y * to.x, 0, 1e-2);
      EXPECT_GT(v.x * to.x + v.y * to.y, 0);
      EXPECT_NEAR(std::hypot(v.x, v.y), age * to.Length() * 10, 1e-2);
    }
  }
}

}  // namespace
}  // namespace coalside

namespace coalside {
namespace {

// At a win in the real level the coin rain flies to the status bar's coin counter: every coin
// that has been out for a second is there.
class CoinFlightTest : public LevelTest {};

TEST_F(CoinFlightTest, TheWinningCoinsGatherAtTheCoinCounter) {
  SetLevel(1, 0, 90);
  Load();
  Play();
  End();
  tw().StepSeconds(1.0);
  const Vec3 target = tw().Get("CoinsTarget").position();
  std::vector<Particle> coins;
  tw().Get("Effects/CoinRain").GetComponent<engine::ParticleSystem>()->GetParticles(coins);
  int settled = 0;
  for (const Particle& p : coins) {
    if (p.startLifetime - p.remainingLifetime < 1.0f) continue;
    ++settled;
    EXPECT_LT(Vec3::Distance(p.position, target), 0.25f);
  }
  EXPECT_GT(settled, 5);
}

}  // namespace
}  // namespace coalside
