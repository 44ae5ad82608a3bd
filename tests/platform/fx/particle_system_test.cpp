/*
 * Drives a test world frame by frame with chosen frame lengths and compares the particle system's
 * counts, particle data and quads with values worked out by hand. A test sets up an emitter while
 * its object is hidden, shows it to start play, steps the world, then reads copies of the live
 * particles or the render service's draw list. The arithmetic relies on still, long-lived
 * particles unless a test sets otherwise. Time scale and the random generator are global, so tests
 * that touch them have to set them back or seed them again.
 */
#include "platform/fx/particle_system.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/data/scene_loader.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/render_service.hpp"
#include "support/test_world.hpp"

namespace engine {
namespace {

// Carries just a name and a size, with no pixels. The name ends up in the draw commands, where the
// tests tell "spark" quads from "crate" ones by it.
std::shared_ptr<Texture> MakeTexture(const std::string& name, int w, int h) {
  auto t = std::make_shared<Texture>();
  t->path = name;
  t->width = w;
  t->height = h;
  return t;
}

// Still particles that live long, so that only emission changes the count.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // The time scale outlives the world, and a failed ASSERT leaves a test before its own reset.
  // Putting it back here keeps a scale of 0 from freezing the tests that follow.
  ~ParticleSystemTest() override { Time::SetTimeScale(1); }

  // A system on a new object, set up by `setup` before it is shown (which plays it).
  ParticleSystem* System(const std::function<void(ParticleSystem&)>& setup) {
    GameObject* o = tw.world.CreateObject("Emitter");
    // Hidden before the component is added, or the system would start to play with its default
    // values before `setup` had run.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    // These come before `setup`, so a test overrides just what it needs. With 100 seconds to live,
    // no particle dies within the few seconds that a test steps.
    ps->startLifetime = 100;
    ps->startSpeed = 0;
    ps->emissionRate = 0;
    ps->shape.angle = 0;
    setup(*ps);
    o->SetActive(true);
    return ps;
  }
  void Step(double seconds, int times = 1) {
    for (int i = 0; i < times; ++i) tw.world.Step(seconds);
  }
  static std::vector<Particle> Live(const ParticleSystem& ps) {
    std::vector<Particle> out;
    ps.GetParticles(out);
    return out;
  }
  // Centres of this frame's world quads in world units, through the main camera.
  std::vector<Vec2> DrawnCentres() {
    std::vector<Vec2> out;
    const DrawList& list = tw.world.Get<RenderService>().drawList();
    // The camera is used without a check, so AddCamera must have run before this is called.
    Camera* cam = Camera::main();
    for (const DrawCommand& c : list.commands) {
      if (c.type != DrawCommand::Type::Quad || !c.texture || c.texture->path != "spark") continue;
      Vec2 m{0, 0};
      // The mean of the four corners, each weighing a quarter, is the centre whatever the quad's
      // size or rotation.
      for (const Vec2& k : c.corners) m = m + k * 0.25f;
      // Draw lists have y pointing down in a picture 640 high, while the camera expects y up,
      // hence 640 - y. The depth of 10 reaches from the camera at z = -10 to the plane z = 0 where
      // the particles are. A quad centred at (480, 320), the middle of the picture, comes back as
      // (0, 0).
      Vec3 w = cam->ScreenToWorldPoint({m.x, 640 - m.y, 10});
      out.push_back({w.x, w.y});
    }
    return out;
  }
  GameObject* AddCamera() {
    GameObject* cam = tw.world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    return cam;
  }

  testing_support::TestWorld tw;
};

TEST_F(ParticleSystemTest, EmissionCountFollowsRateBurstsAndCyclesAtAnyFrameRate) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    bool looping;
    int maxParticles;
    double dt;
    int steps;
    int count;
  };
  // The cases leave the duration at its default, and their counts work out with a cycle of one
  // second. Rate 4 for one cycle gives 4, however the second is cut into frames. A burst fires
  // once the clock has moved past its time: 2.5 seconds pass 0, 1 and 2 and give 3 * 5 = 15, while
  // exactly 2 seconds give 10, and exactly 0.5 seconds leave a burst at 0.5 unfired. Late burst
  // plus rate is 3 + 2 * 1 = 5. The cap cuts 100 births down to 10.
  const Case cases[] = {
      {"rate, quarter frames", 4, {}, true, 200, 0.25, 4, 4},
      {"rate, half frames", 4, {}, true, 200, 0.5, 2, 4},
      {"rate, one long frame", 4, {}, true, 200, 1.0, 1, 4},
      {"rate stops after a single cycle", 4, {}, false, 200, 0.25, 8, 4},
      {"burst once", 0, {{0, 5}}, false, 200, 0.25, 8, 5},
      {"burst every cycle", 0, {{0, 5}}, true, 200, 0.25, 8, 10},
      {"cycles inside one long frame", 0, {{0, 5}}, true, 200, 2.5, 1, 15},
      {"burst late in the cycle plus rate", 2, {{0.5f, 3}}, false, 200, 0.25, 8, 5},
      {"burst not reached yet", 0, {{0.5f, 3}}, false, 200, 0.25, 2, 0},
      {"capped", 100, {}, true, 10, 1.0, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = System([&](ParticleSystem& s) {
      s.emissionRate = c.rate;
      s.bursts = c.bursts;
      s.looping = c.looping;
      s.maxParticles = c.maxParticles;
    });
    Step(c.dt, c.steps);
    EXPECT_EQ(ps->particleCount(), c.count);
    Destroy(ps->gameObject());
  }
}

// With lifetime 1 and quarter frames, 0.75, 0.5 and 0.25 seconds remain after the first three
// steps and nothing after the fourth, hence 3, 3, 3, 0. Reaching exactly zero counts as dead. With
// lifetime 0.25 the burst is born and gone within one frame, so no count ever shows it.
TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOutAndTheSystemThenEnds) {
  struct Case {
    float lifetime;
    double dt;
    std::vector<int> counts;  // after each step
  };
  // A burst at 0 has already lived through its first frame.
  const Case cases[] = {
      {1, 0.25, {3, 3, 3, 0}},
      {1, 0.5, {3, 0}},
      {0.75f, 0.5, {3, 0}},
      {0.25f, 0.25, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lifetime " + std::to_string(c.lifetime) + " dt " + std::to_string(c.dt));
    ParticleSystem* ps = System([&](ParticleSystem& s) {
      s.startLifetime = c.lifetime;
      s.bursts = {{0, 3}};
      s.looping = false;
      // The cycle is over after a quarter second and does not repeat, so just the live particles
      // can keep the system going after the first frame.
      s.duration = 0.25f;
    });
    std::vector<int> counts;
    for (size_t i = 0; i < c.counts.size(); ++i) {
      Step(c.dt);
      counts.push_back(ps->particleCount());
      // The last case has no particle left after its first step, and taking element 0 of an empty
      // vector would be undefined.
      if (i == 0 && counts[0] > 0) {
        EXPECT_FLOAT_EQ(Live(*ps)[0].remainingLifetime, c.lifetime - static_cast<float>(c.dt));
      }
    }
    EXPECT_EQ(counts, c.counts);
    // Nobody called Stop: a system that does not loop ends by itself once its cycle is over and
    // its last particle is gone.
    EXPECT_FALSE(ps->isPlaying());
    Destroy(ps->gameObject());
  }
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndHidingClears) {
  ParticleSystem* ps = System([](ParticleSystem& s) {
    s.emissionRate = 4;
    s.startLifetime = 1;
  });
  Step(0.25, 2);  // born at the end of each frame
  ASSERT_EQ(ps->particleCount(), 2);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    Step(0.25);
    counts.push_back(ps->particleCount());
  }
  // The two particles were born at 0.25 and 0.5 seconds and live for 1 second, so they die at 1.25
  // and 1.5. The four steps end at 0.75, 1.0, 1.25 and 1.5, which gives 2, 2, 1, 0. Had Stop
  // cleared them, the list would start with 0; had it failed to end emission, the count would not
  // fall to 0.
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 1, 0}));

  ps->Play();
  Step(0.25);
  EXPECT_EQ(ps->particleCount(), 1);
  // Hiding stops and clears; showing plays again (playOnAwake).
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  // The flag is read again at each showing, not just at the first, so changing it on a system that
  // has already played still takes effect.
  ps->playOnAwake = false;
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, SetParticlesRoundTripsAndWrittenVelocitiesMoveThem) {
  ParticleSystem* ps = System([](ParticleSystem& s) {
    s.bursts = {{0, 3}};
    s.simulationSpace = SimulationSpace::World;
    // A radius scatters the starting points, so the position checks below compare particles that
    // start in different places and would notice a mixed-up order.
    s.shape.radius = 1;
    s.looping = false;
  });
  Step(0.25);
  std::vector<Particle> before = Live(*ps);
  ASSERT_EQ(before.size(), 3u);
  std::vector<Particle> homing = before;
  // Half a second at (2, -1) moves a particle by (1, -0.5), the offsets checked below. The start
  // speed is 0, so the whole movement comes from the written velocity.
  for (Particle& p : homing) p.velocity = {2, -1, 0};
  ps->SetParticles(homing);
  Step(0.5);
  std::vector<Particle> after = Live(*ps);
  ASSERT_EQ(after.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(after[i].position.x, before[i].position.x + 1);
    EXPECT_FLOAT_EQ(after[i].position.y, before[i].position.y - 0.5f);
    EXPECT_FLOAT_EQ(after[i].remainingLifetime, before[i].remainingLifetime - 0.5f);
    EXPECT_EQ(after[i].color, before[i].color);
  }
  // A written particle whose life is over goes at the next step.
  after[1].remainingLifetime = 0;
  ps->SetParticles(after);
  Step(0.25);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterAndWorldOnesStayBehind) {
  AddCamera();
  struct Case {
    SimulationSpace space;
    Vec2 simulated;  // GetParticles after the emitter moved from (0, 0) to (2, 1)
    Vec2 drawn;
  };
  // One particle rises at 1 unit a second for two quarter frames and so reaches (0, 0.5) in its
  // own space. In local space the emitter's move to (2, 1) is added when drawing, giving (2, 1.5),
  // while GetParticles still reports the unmoved value. In world space both stay at (0, 0.5).
  const Case cases[] = {
      {SimulationSpace::Local, {0, 0.5f}, {2, 1.5f}},
      {SimulationSpace::World, {0, 0.5f}, {0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    ParticleSystem* ps = System([&](ParticleSystem& s) {
      s.simulationSpace = c.space;
      s.bursts = {{0, 1}};
      s.startSpeed = 1;
      s.looping = false;
      s.sprite = Sprite::Create(MakeTexture("spark", 10, 10));
    });
    Step(0.25);
    // The burst has fired in the step before, at the origin. Moving the emitter earlier would give
    // the world particle a different birthplace and hide the difference between the two spaces.
    ps->gameObject()->SetPosition({2, 1, 0});
    Step(0.25);
    std::vector<Particle> live = Live(*ps);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FLOAT_EQ(live[0].position.x, c.simulated.x);
    EXPECT_FLOAT_EQ(live[0].position.y, c.simulated.y);
    std::vector<Vec2> drawn = DrawnCentres();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].x, c.drawn.x, 1e-4);
    EXPECT_NEAR(drawn[0].y, c.drawn.y, 1e-4);
    // DrawnCentres collects the "spark" quads of the whole frame, and the next case expects
    // exactly one, so this emitter must not draw any longer.
    Destroy(ps->gameObject());
  }
}

TEST_F(ParticleSystemTest, QuadsSortWithSpritesAndFollowSizeAndFadeOverLife) {
  AddCamera();
  GameObject* crate = tw.world.CreateObject("Crate");
  auto* sr = crate->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(MakeTexture("crate", 20, 20));
  sr->sortingOrder = 5;
  ParticleSystem* ps = System([](ParticleSystem& s) {
    s.bursts = {{0, 2}};
    s.looping = false;
    s.startLifetime = 1;
    s.startSize = 0.4f;
    s.sizeOverLifetime = 0;
    s.fadeOut = true;
    s.startColor = {1, 0.5f, 0, 0.8f};
    s.sprite = Sprite::Create(MakeTexture("spark", 10, 5));
    s.sortingOrder = 7;
  });
  // At half of its 1 second life a particle has faded from alpha 0.8 to 0.4 and shrunk half way
  // from 0.4 units to 0, which is 0.2 units.
  Step(0.5);  // half way through their lives
  auto names = [&] {
    std::vector<std::string> out;
    for (const DrawCommand& c : tw.world.Get<RenderService>().drawList().commands)
      if (c.texture) out.push_back(c.texture->path);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"crate", "spark", "spark"}));
  // The crate with order 5 comes first, so index 1 is the first spark. The reference points into
  // this frame's list and is therefore read before the next Step.
  const DrawCommand& q = tw.world.Get<RenderService>().drawList().commands[1];
  EXPECT_NEAR(q.color.a, 0.4f, 1e-5);
  EXPECT_FLOAT_EQ(q.color.g, 0.5f);
  // Half of 0.4 units wide, keeping the sprite's 2:1 shape, at 100 pixels per unit.
  EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 20, 1e-3);
  // Corner 0 to corner 1 runs along the width and corner 0 to corner 3 along the height. The 10 x
  // 5 texture makes 20 pixels of width into 10 of height.
  EXPECT_NEAR(q.corners[3].y - q.corners[0].y, 10, 1e-3);
  ps->sortingOrder = 3;
  // A changed order shows in the next frame's list, and 3 now sorts below the crate's 5. The
  // particles are then 0.75 seconds old, still short of their 1 second, so both are there to be
  // sorted.
  Step(0.25);
  EXPECT_EQ(names(), (std::vector<std::string>{"spark", "spark", "crate"}));
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesEverything) {
  ParticleSystem* ps = System([](ParticleSystem& s) {
    s.emissionRate = 4;
    s.startLifetime = 1;
    s.startSpeed = 2;
  });
  Step(0.25, 2);
  std::vector<Particle> before = Live(*ps);
  Time::SetTimeScale(0);
  // Two seconds' worth of frames pass here, twice the particles' lifetime. Any time leaking
  // through would kill them or add new ones.
  Step(0.25, 8);
  std::vector<Particle> frozen = Live(*ps);
  ASSERT_EQ(frozen.size(), before.size());
  for (size_t i = 0; i < frozen.size(); ++i) {
    // Exact comparison, not a tolerance: a frame of zero length must leave the values untouched.
    EXPECT_EQ(frozen[i].position, before[i].position);
    EXPECT_EQ(frozen[i].remainingLifetime, before[i].remainingLifetime);
  }
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  Time::SetTimeScale(1);
  Step(0.25);
  // Births at 0.25, 0.5 and now 0.75 seconds, none of them a second old yet. The emission clock
  // goes on from where it froze and does not catch up on the frozen frames.
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, ASeedReplaysTheSameParticles) {
  auto run = [&] {
    // The generator is shared and moves on with each draw, so both runs must begin by seeding it
    // with the same number.
    Random::Seed(42);
    ParticleSystem* ps = System([](ParticleSystem& s) {
      s.emissionRate = 30;
      s.startSpeed = 1.5f;
      s.speedVariation = 0.5f;
      s.sizeVariation = 0.3f;
      s.lifetimeVariation = 0.2f;
      s.startLifetime = 2;
      s.shape = {0.5f, 40, {1, 1}};
      s.gravity = {0, -3};
    });
    // Thirty frames of 1/60 make half a second, and 30 births a second give the 15 particles
    // expected below. Lifetimes near 2 seconds keep them all alive.
    Step(1.0 / 60, 30);
    std::vector<Particle> out = Live(*ps);
    Destroy(ps->gameObject());
    // A frame of zero length gives the world a chance to drop the destroyed emitter without time
    // passing. If it were still emitting in the second run, it would take numbers from the shared
    // generator and the two runs would part.
    tw.world.Step(0);
    return out;
  };
  std::vector<Particle> a = run(), b = run();
  ASSERT_EQ(a.size(), 15u);
  ASSERT_EQ(b.size(), a.size());
  // Equal runs alone would also come from a generator that returned one constant. At least one
  // particle must differ from the first for the comparison to mean anything.
  bool spread = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].size, b[i].size);
    spread |= a[i].velocity.x != a[0].velocity.x;
  }
  EXPECT_TRUE(spread) << "the random draws must differ between particles";
}

TEST_F(ParticleSystemTest, SceneFilesSetEveryField) {
  // Bursts may be written as an object with time and count or as a short pair, and the two forms
  // may be mixed in one list. The colour's last two hex digits are alpha: 80 is 128, hence 128 /
  // 255 below.
  tw.LoadJson(R"({"objects": [{"name": "Coins", "components": [{"type": "ParticleSystem",
      "playOnAwake": false, "looping": false, "duration": 0.5, "startColor": "#ff000080",
      "bursts": [{"time": 0, "count": 4}, [0.25, 2]], "simulationSpace": "World",
      "shape": {"radius": 0.3, "direction": [1, 0]}, "gravity": [0, -9.8], "fadeOut": true}]}]})");
  auto* ps = tw.world.FindPath("Coins")->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->bursts.size(), 2u);
  EXPECT_EQ(ps->bursts[1].count, 2);
  EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
  EXPECT_FLOAT_EQ(ps->shape.radius, 0.3f);
  EXPECT_FLOAT_EQ(ps->shape.angle, 25) << "keys left out keep their defaults";
  EXPECT_FLOAT_EQ(ps->startColor.a, 128 / 255.f);
  // Each fragment is spliced into an otherwise valid component: a negative radius, a burst pair
  // without its count, and a space name that does not exist. Loading must fail with ContentError
  // and not fall back to a default.
  for (const char* bad :
       {R"("shape": {"radius": -1})", R"("bursts": [[0]])", R"("simulationSpace": "Screen")"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(tw.LoadJson(std::string(R"({"objects": [{"name": "X", "components": [
        {"type": "ParticleSystem", )") +
                             bad + "}]}]}"),
                 ContentError);
  }
}

}  // namespace
}  // namespace engine
