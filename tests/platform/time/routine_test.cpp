/*
 * Steps a World by hand to test how coroutines started on a behaviour run, wait, nest, stop and
 * fail. The small routines write their progress and the frame number into a shared trace, or count
 * their own resumptions, so a test can tell in which frame each part ran. StartCoroutine runs a
 * routine at once up to its first wait; the rest runs inside world.Step. The fixture gives each
 * test a new world with one host object and collects log lines other than Info.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/routine.hpp"
#include "platform/time/time.hpp"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

void Mark(Trace& trace, const std::string& what) {
  trace.push_back(what + "@" + std::to_string(Time::frameCount()));
}

class RoutineHost : public Behaviour {
  ENGINE_COMPONENT(RoutineHost)
 public:
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  int updates = 0;
  std::function<void(RoutineHost&)> onUpdate;
};

}  // namespace

ENGINE_REGISTER(RoutineHost) {}

namespace {

Routine AfterGameWait(Trace& trace, double seconds) {
  co_await Wait(seconds);
  Mark(trace, "game");
}
Routine AfterRealWait(Trace& trace, double seconds) {
  co_await WaitRealtime(seconds);
  Mark(trace, "real");
}
// The coroutine keeps a reference to the caller's counter, so the counter must outlive the last
// resumption. The first tick comes at the start and then one per frame: three steps leave 1 + 3 =
// 4.
Routine Ticker(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}
Routine Leaf(Trace& trace, bool suspend) {
  Mark(trace, "leaf in");
  // With suspend false there is no wait, so the awaiting routine goes on within the same frame.
  if (suspend) co_await NextFrame();
  Mark(trace, "leaf out");
}
Routine Middle(Trace& trace) {
  Mark(trace, "middle in");
  co_await Leaf(trace, true);
  co_await Leaf(trace, false);
  Mark(trace, "middle out");
}
Routine Outer(Trace& trace) {
  Mark(trace, "outer in");
  co_await Middle(trace);
  Mark(trace, "outer out");
  co_await NextFrame();
  Mark(trace, "outer end");
}
Routine Throws(Trace& trace, bool atOnce) {
  Mark(trace, "throws in");
  if (!atOnce) co_await NextFrame();
  throw std::runtime_error("grill on fire");
}
Routine AwaitsThrower(Trace& trace) {
  co_await Throws(trace, false);
  Mark(trace, "never");
}
Routine HidesItsObject(RoutineHost& host, int& ticks) {
  // Runs inside StartCoroutine, so the object turns inactive while its routine is still being
  // started. The first tick still counts, because nothing interrupts a coroutine before its next
  // co_await.
  host.gameObject()->SetActive(false);
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this while the log is reached through static calls, so TearDown has to
    // remove it before the fixture goes.
    sink = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level != LogLevel::Info) log.push_back(line);
    });
    host = world.CreateObject("host")->AddComponent<RoutineHost>();
  }
  void TearDown() override { Log::RemoveSink(sink); }
  // A quarter second is exact in binary, so four steps make exactly one second and waits end on a
  // predictable frame.
  void Steps(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  World world;
  RoutineHost* host = nullptr;
  Trace trace;
  Trace log;
  int sink = 0;
};

TEST_F(RoutineTest, GameTimeWaitHoldsAtTimeScaleZeroWhileRealTimeWaitRuns) {
  host->StartCoroutine(AfterGameWait(trace, 1));
  host->StartCoroutine(AfterRealWait(trace, 1));
  // Both waits have already begun, at frame 0. Four steps at scale 0 pass one real second and no
  // game time, so the real wait ends at frame 4 and the game wait still needs frames 5 to 8.
  Time::SetTimeScale(0);
  Steps(4);
  Time::SetTimeScale(1);
  Steps(4);
  EXPECT_EQ(trace, (Trace{"real@4", "game@8"}));
}

TEST_F(RoutineTest, AwaitedRoutinesRunInPlaceAndTheCallerGoesOnInTheSameFrame) {
  host->StartCoroutine(Outer(trace));
  EXPECT_EQ(host->RunningRoutines(), 1u);
  Steps(3);
  // The chain holds two waits, the first Leaf's and Outer's own. Frame 0 runs down to the first,
  // frame 1 runs through the second Leaf and back out to Outer's wait, and frame 2 finishes.
  Trace expected = {"outer in@0", "middle in@0",  "leaf in@0",   "leaf out@1", "leaf in@1",
                    "leaf out@1", "middle out@1", "outer out@1", "outer end@2"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(host->RunningRoutines(), 0u);
}

TEST_F(RoutineTest, InvokeRunsOnceAfterItsGameTimeDelay) {
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.5f);
  // Adds 100, so a cancelled call that still ran would give 101 and could not pass for the first
  // one.
  Behaviour::RoutineId cancelled = host->Invoke([&] { calls += 100; }, 0.5f);
  host->StopCoroutine(cancelled);
  Steps(1);
  EXPECT_EQ(calls, 0);
  Time::SetTimeScale(0);
  Steps(4);
  EXPECT_EQ(calls, 0) << "paused game time holds it";
  Time::SetTimeScale(1);
  Steps(1);
  EXPECT_EQ(calls, 1);
  Steps(4);
  EXPECT_EQ(calls, 1);
}

// Two tickers, a and b, and one way of stopping them part way.
TEST_F(RoutineTest, StoppingRoutines) {
  struct Case {
    const char* name;
    // Runs after one frame of ticking.
    std::function<void(RoutineHost&, Behaviour::RoutineId a, Behaviour::RoutineId b)> stop;
    bool aRuns;
    bool bRuns;
  };
  const Case cases[] = {
      {"StopCoroutine stops just that one",
       [](RoutineHost& h, auto, auto b) { h.StopCoroutine(b); }, true, false},
      {"StopAllCoroutines", [](RoutineHost& h, auto, auto) { h.StopAllCoroutines(); }, false,
       false},
      {"stopping an unknown id changes nothing",
       [](RoutineHost& h, auto, auto) { h.StopCoroutine(987654); }, true, true},
      {"stopped from Update",
       [](RoutineHost& h, auto a, auto) {
         // Stays set for later frames, so StopCoroutine is also called with an id that has already
         // stopped and must then change nothing.
         h.onUpdate = [a](RoutineHost& self) { self.StopCoroutine(a); };
       },
       false, true},
      {"stopped from a routine while routines run",
       [](RoutineHost& h, auto a, auto b) {
         // The lambda object dies at the end of this statement while its coroutine lives on. It
         // therefore captures nothing and takes its values as parameters, which are kept in the
         // coroutine frame.
         h.StartCoroutine(
             [](RoutineHost& self, Behaviour::RoutineId x, Behaviour::RoutineId y) -> Routine {
               co_await NextFrame();
               self.StopCoroutine(x);
               self.StopCoroutine(y);
             }(h, a, b));
       },
       false, false},
      {"disabling the behaviour alone leaves them running",
       [](RoutineHost& h, auto, auto) { h.SetEnabled(false); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineHost* h = world.CreateObject(c.name)->AddComponent<RoutineHost>();
    int a = 0, b = 0;
    auto idA = h->StartCoroutine(Ticker(a));
    auto idB = h->StartCoroutine(Ticker(b));
    Steps(1);
    c.stop(*h, idA, idB);
    Steps(1);  // a stop made in Update or a routine of this frame lands here
    int a0 = a, b0 = b;
    Steps(3);
    EXPECT_EQ(a > a0, c.aRuns);
    EXPECT_EQ(b > b0, c.bRuns);
    EXPECT_EQ(h->RunningRoutines(), size_t(c.aRuns) + size_t(c.bRuns));
    // The tickers count into this iteration's locals: end them with it.
    world.Destroy(h->gameObject());
    world.FlushDestroyed();
  }
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutinesForGood) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject* parent, GameObject* object, RoutineHost* h)> act;
    bool destroyed;
  };
  const Case cases[] = {
      {"object deactivated",
       [](World&, GameObject*, GameObject* o, RoutineHost*) { o->SetActive(false); }, false},
      {"parent deactivated",
       [](World&, GameObject* p, GameObject*, RoutineHost*) { p->SetActive(false); }, false},
      {"object destroyed", [](World& w, GameObject*, GameObject* o, RoutineHost*) { w.Destroy(o); },
       true},
      {"parent destroyed", [](World& w, GameObject* p, GameObject*, RoutineHost*) { w.Destroy(p); },
       true},
      {"behaviour destroyed",
       [](World& w, GameObject*, GameObject*, RoutineHost* h) { w.Destroy(h); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = world.CreateObject("parent");
    GameObject* object = world.CreateObject("object", parent);
    Ref<GameObject> parentAlive = parent;
    Ref<RoutineHost> h = object->AddComponent<RoutineHost>();
    int ticks = 0;
    h->StartCoroutine(Ticker(ticks));
    Steps(1);
    c.act(world, parent, object, h.get());
    // Destruction takes effect at the end of a frame, so the count is read only after a full step.
    Steps(1);
    int stoppedAt = ticks;
    if (!c.destroyed) {
      EXPECT_EQ(h->RunningRoutines(), 0u);
      parent->SetActive(true);
      object->SetActive(true);
    } else {
      EXPECT_FALSE(h) << "the behaviour is gone";
    }
    Steps(3);
    EXPECT_EQ(ticks, stoppedAt) << "reactivation does not resume a stopped routine";
    if (parentAlive) world.Destroy(parentAlive.get());
    world.FlushDestroyed();
  }

  // Starting on an inactive object is refused with a warning.
  host->gameObject()->SetActive(false);
  int ticks = 0;
  // An id of 0 means the start was refused. The count stays 0 because calling Ticker only creates
  // the routine; its body does not run until it is started.
  EXPECT_EQ(host->StartCoroutine(Ticker(ticks)), 0u);
  EXPECT_EQ(ticks, 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("not started"), std::string::npos) << log[0];

  // A routine that hides its own object before its first wait goes no further.
  host->gameObject()->SetActive(true);
  host->StartCoroutine(HidesItsObject(*host, ticks));
  Steps(3);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(host->RunningRoutines(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedWithTheClassAndStopsOnlyThatRoutine) {
  int ticks = 0;
  host->StartCoroutine(Ticker(ticks));
  host->StartCoroutine(Throws(trace, true));
  host->StartCoroutine(Throws(trace, false));
  // The exception passes through the co_await and ends the awaiting routine as well, yet the pair
  // gives a single log line.
  host->StartCoroutine(AwaitsThrower(trace));
  EXPECT_EQ(host->RunningRoutines(), 3u) << "the one that threw at once never joined";
  Steps(3);
  EXPECT_EQ(trace, (Trace{"throws in@0", "throws in@0", "throws in@0"}));
  EXPECT_EQ(log, Trace(3, "RoutineHost.routine: grill on fire"));
  EXPECT_EQ(host->RunningRoutines(), 1u);
  EXPECT_EQ(ticks, 4) << "the ticker runs on";
  EXPECT_EQ(host->updates, 3) << "the frame goes on";
}

}  // namespace
}  // namespace engine
