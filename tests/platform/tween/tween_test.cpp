/*
 * Drives tweens through world.Step with chosen frame times and checks the values they write, when
 * they complete and what ends them early. A tween is started through the static Tweens calls, set
 * up by chained setters, and then advanced by later steps; it first uses up its delay, then reads
 * its start value and moves. The components defined here give the colour tweens something to write
 * to and start a tween from inside an update. Linear easing is used wherever exact positions are
 * compared, so that progress equals elapsed time divided by duration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tweens.hpp"

namespace engine {
namespace {

// The two shapes a coloured component may have.
class TintField : public Component {
  ENGINE_COMPONENT(TintField)
 public:
  Color color;
};
class TintAccessors : public Component {
  ENGINE_COMPONENT(TintAccessors)
 public:
  Color color() const { return c_; }
  void SetColor(Color c) {
    c_ = c;
    ++sets;
  }
  // Counts writes, which shows whether a killed tween still touches its target.
  int sets = 0;

 private:
  Color c_;
};

// Starts a tween from its Update on the first frame only.
class TweenOnFirstUpdate : public Behaviour {
  ENGINE_COMPONENT(TweenOnFirstUpdate)
 public:
  void Update() override {
    if (!done) Tweens::MoveX(gameObject(), 1, 1).SetEase(Ease::Linear);
    done = true;
  }
  bool done = false;
};

}  // namespace

ENGINE_REGISTER(TintField) {}
ENGINE_REGISTER(TintAccessors) {}
ENGINE_REGISTER(TweenOnFirstUpdate) {}

namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override { Log::RemoveSink(sink); }
  void Steps(const std::vector<float>& deltas) {
    for (float d : deltas) world.Step(d);
  }

  World world;
  // This initializer uses world, so world has to stay declared above it.
  GameObject* box = world.CreateObject("box");
  std::vector<std::string> errors;
  int sink = 0;
};

TEST(EaseTest, EveryEaseRunsFromZeroToOneWithItsOwnShape) {
  // The half-way value tells the curves apart, so a wrongly mapped ease shows.
  struct Case {
    Ease ease;
    float half;
  };
  // InQuad gives 0.5 * 0.5 = 0.25 at half way and OutQuad 1 - 0.25 = 0.75. The Back curves leave
  // the range 0 to 1 and mirror each other: 1 - 1.0876975 = -0.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},     {Ease::OutBack, 1.0876975f},   {Ease::InBack, -0.0876975f},
      {Ease::OutBounce, 0.765625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutSine, 0.5f},
  };
  // An ease added to kAllEases without a row above fails here instead of going untested.
  ASSERT_EQ(std::size(cases), std::size(kAllEases));
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(Eased(c.ease, 0), 0, 1e-5);
    EXPECT_NEAR(Eased(c.ease, 1), 1, 1e-5);
    EXPECT_NEAR(Eased(c.ease, 0.5f), c.half, 1e-4);
    EXPECT_NEAR(Eased(c.ease, -3), Eased(c.ease, 0), 1e-6) << "progress is clamped";
    EXPECT_NEAR(Eased(c.ease, 7), Eased(c.ease, 1), 1e-6) << "progress is clamped";
  }
}

// A linear MoveX from 0 to 1 over one second, fed different frame steps.
TEST_F(TweenTest, StepSpendsItsTimeOnTheDelayFirstAndCompletesExactlyOnce) {
  struct Case {
    const char* name;
    float delay;
    float duration;
    std::vector<float> steps;
    float x;
    int completions;
  };
  // 1/60 has no exact binary form, so sixty of them need not add up to exactly 1. The case still
  // expects completion and the exact end value.
  std::vector<float> sixtieths(60, 1 / 60.f);
  // The expected x is the time left after the delay divided by the duration, held at 1. A delay of
  // 0.5 and a step of 0.75 leave 0.25, so x is 0.25; a step of 1.49 leaves 0.99 and no completion
  // yet.
  const Case cases[] = {
      {"zero step", 0, 1, {0}, 0, 0},
      {"tiny step", 0, 1, {1e-4f}, 1e-4f, 0},
      {"two halves end on the boundary", 0, 1, {0.5f, 0.5f}, 1, 1},
      {"sixty frame steps add up to the end", 0, 1, sixtieths, 1, 1},
      {"one step longer than the tween", 0, 1, {5}, 1, 1},
      {"more steps after the end", 0, 1, {5, 5, 5}, 1, 1},
      {"zero duration ends on its first step", 0, 0, {0}, 1, 1},
      {"delay swallows the whole step", 0.5f, 1, {0.5f}, 0, 0},
      {"the rest of a step goes to the tween", 0.5f, 1, {0.75f}, 0.25f, 0},
      {"delay boundary then duration boundary", 0.5f, 1, {0.5f, 1}, 1, 1},
      {"delay and duration in one step", 0.5f, 1, {1.5f}, 1, 1},
      {"just short of delay plus duration", 0.5f, 1, {1.49f}, 0.99f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is shared by all cases and a tween starts from the current position, so each case
    // needs it back at 0.
    box->SetPosition({0, 0, 0});
    int completions = 0;
    Tweens::MoveX(box, 1, c.duration).SetEase(Ease::Linear).SetDelay(c.delay).OnComplete([&] {
      ++completions;
    });
    Steps(c.steps);
    EXPECT_NEAR(box->position().x, c.x, 1e-5);
    // The tolerance above would hide a last step that stops a rounding error short of the target,
    // so finished tweens are compared exactly.
    if (c.x == 1) {
      EXPECT_EQ(box->position().x, 1.f) << "the end value is exact";
    }
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(Tweens::Count(), c.completions ? 0u : 1u);
    // Cases that end part way leave a live tween. It would spoil the next case's Count and would
    // call back into a completions variable that no longer exists.
    Tweens::Kill(box);
  }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayIsOverAndNewTweensWaitForTheNextFrame) {
  Tweens::MoveX(box, 4, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  world.Step(0.25f);
  box->SetPosition({2, 0, 0});  // moved by game code during the delay
  world.Step(0.25f);
  // The two quarter steps used up the delay exactly, so this is half of the tween: 2 + (4 - 2) *
  // 0.5 = 3. A start value read at creation would give 2.
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(box->position().x, 3) << "half way from 2, not from 0";

  GameObject* runner = world.CreateObject("runner");
  runner->AddComponent<TweenOnFirstUpdate>();
  world.Step(0.25f);
  EXPECT_EQ(runner->position().x, 0) << "made in this frame's update: not stepped yet";
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(runner->position().x, 0.25f);

  // A tween made by a completion call also waits for the next frame.
  GameObject* chained = world.CreateObject("chained");
  Tweens::MoveX(chained, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    Tweens::MoveY(chained, 1, 0.5f).SetEase(Ease::Linear);
  });
  world.Step(0.5f);
  // The step ended exactly on the first tween's end, and y is still 0 because the MoveY made in
  // that completion has not been advanced. The next 0.25 of its 0.5 seconds brings y to 0.5.
  EXPECT_EQ(chained->position(), Vec3(1, 0, 0));
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(chained->position().y, 0.5f);
}

// Every kind of tween, linear over one second: the value half way and at the end.
TEST_F(TweenTest, EachKindDrivesItsOwnValue) {
  struct Case {
    const char* name;
    std::function<Tween&(GameObject*)> start;
    std::function<Vec3(GameObject*)> read;
    Vec3 half;
    Vec3 end;
  };
  auto pos = [](GameObject* o) { return o->position(); };
  auto local = [](GameObject* o) { return o->localPosition(); };
  // Blue is left out because it is 1 at both ends in the colour cases; the three values that
  // change fit into a Vec3.
  auto color = [](GameObject* o) {
    Color c = o->GetComponent<TintField>()->color;
    return Vec3{c.r, c.g, c.a};
  };
  auto colorViaAccessors = [](GameObject* o) {
    Color c = o->GetComponent<TintAccessors>()->color();
    return Vec3{c.r, c.g, c.a};
  };
  // Every object starts at local (1, 1, 1) under a parent at (10, 0, 0), scale 1, no rotation.
  const Case cases[] = {
      {"Move (world)",
       [](GameObject* o) -> Tween& {
         // The object starts at world (11, 1, 1), the parent's 10 plus its local 1, so half way to
         // the target is (12, 2, 1).
         return Tweens::Move(o, {13, 3, 1}, 1);
       },
       pos,
       {12, 2, 1},
       {13, 3, 1}},
      {"LocalMove",
       [](GameObject* o) -> Tween& {
         return Tweens::LocalMove(o, {3, 3, 3}, 1);
       },
       local,
       {2, 2, 2},
       {3, 3, 3}},
      {"MoveX",
       [](GameObject* o) -> Tween& { return Tweens::MoveX(o, 13, 1); },
       pos,
       {12, 1, 1},
       {13, 1, 1}},
      {"MoveY",
       [](GameObject* o) -> Tween& { return Tweens::MoveY(o, 3, 1); },
       pos,
       {11, 2, 1},
       {11, 3, 1}},
      {"MoveZ",
       [](GameObject* o) -> Tween& { return Tweens::MoveZ(o, 3, 1); },
       pos,
       {11, 1, 2},
       {11, 1, 3}},
      {"LocalMoveX",
       [](GameObject* o) -> Tween& { return Tweens::LocalMoveX(o, 3, 1); },
       local,
       {2, 1, 1},
       {3, 1, 1}},
      {"LocalMoveY",
       [](GameObject* o) -> Tween& { return Tweens::LocalMoveY(o, 3, 1); },
       local,
       {1, 2, 1},
       {1, 3, 1}},
      {"Rotate takes the short way through 0",
       [](GameObject* o) -> Tween& {
         // From 340 to 20 is 40 degrees through 0, with 0 as the half-way angle. Plain
         // interpolation of the numbers would go 320 degrees backwards and pass 180 instead.
         o->SetEulerAngles({0, 0, 340});
         return Tweens::Rotate(o, {0, 0, 20}, 1);
       },
       [](GameObject* o) {
         return Vec3{0, 0, WrapDegrees(o->eulerAngles().z)};
       },
       {0, 0, 0},
       {0, 0, 20}},
      {"Scale by a number",
       [](GameObject* o) -> Tween& { return Tweens::Scale(o, 3.f, 1); },
       [](GameObject* o) { return o->localScale(); },
       {2, 2, 2},
       {3, 3, 3}},
      {"Scale by a vector",
       [](GameObject* o) -> Tween& {
         return Tweens::Scale(o, {3, 1, 0}, 1);
       },
       [](GameObject* o) { return o->localScale(); },
       {2, 1, 0.5f},
       {3, 1, 0}},
      // Two hops of height 2: the quarter mark is the top of the first one.
      {"Jump",
       [](GameObject* o) -> Tween& {
         // With two hops the half-way mark is the landing between them, so y is back on the
         // straight line at 1 while x has gone from 11 to 13.
         return Tweens::Jump(o, {15, 1, 1}, 2, 2, 1);
       },
       [](GameObject* o) {
         Vec3 p = o->position();
         return Vec3{p.x, p.y, 0};
       },
       {13, 1, 0},
       {15, 1, 0}},
      {"Color of a public field",
       [](GameObject* o) -> Tween& {
         auto* t = o->AddComponent<TintField>();
         t->color = {0, 1, 1, 0};
         return Tweens::Color(t, Color{1, 0, 1, 1}, 1);
       },
       color,
       {0.5f, 0.5f, 0.5f},
       {1, 0, 1}},
      {"Color through accessors",
       [](GameObject* o) -> Tween& {
         auto* t = o->AddComponent<TintAccessors>();
         t->SetColor({0, 1, 1, 0});
         // Passes a Ref where the case above passes a raw pointer, so both ways of naming the
         // target are covered.
         return Tweens::Color(Ref<TintAccessors>(t), Color{1, 0, 1, 1}, 1);
       },
       colorViaAccessors,
       {0.5f, 0.5f, 0.5f},
       {1, 0, 1}},
  };
  GameObject* parent = world.CreateObject("parent");
  parent->SetPosition({10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = world.CreateObject("o", parent);
    o->SetLocalPosition({1, 1, 1});
    c.start(o).SetEase(Ease::Linear);
    world.Step(0.5f);
    Vec3 half = c.read(o);
    EXPECT_NEAR(half.x, c.half.x, 1e-4);
    EXPECT_NEAR(half.y, c.half.y, 1e-4);
    EXPECT_NEAR(half.z, c.half.z, 1e-4);
    world.Step(0.5f);
    EXPECT_EQ(c.read(o), c.end);
    world.Destroy(o);
  }
  // The jump's quarter mark is the top of the first hop, above the straight line.
  GameObject* j = world.CreateObject("j");
  Tweens::Jump(j, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
  // A quarter of the time is the middle of the first of two hops: the full height of 2, with x a
  // quarter of the way to 4.
  world.Step(0.25f);
  EXPECT_NEAR(j->position().y, 2, 1e-5);
  EXPECT_NEAR(j->position().x, 1, 1e-5);
}

TEST_F(TweenTest, OvershootingEaseKeepsColourInRangeButMovesPastTheTarget) {
  auto* tint = box->AddComponent<TintField>();
  tint->color = {0, 0, 0, 0};
  Tweens::Color(tint, Color{1, 1, 1, 1}, 1).SetEase(Ease::OutBack);
  Tweens::MoveX(box, 1, 1).SetEase(Ease::OutBack);
  // At progress 0.6 OutBack gives about 1.099, so the position is past its target of 1. The same
  // factor would push alpha above 1, which is why the colour has to be limited and lands between
  // 0.99 and 1.
  world.Step(0.6f);
  EXPECT_GT(box->position().x, 1);
  EXPECT_LE(tint->color.a, 1);
  EXPECT_GE(tint->color.a, 0.99f);
}

TEST_F(TweenTest, GameTimeTweensHoldAtTimeScaleZeroWhileRealTimeOnesRun) {
  GameObject* paused = world.CreateObject("paused");
  Tweens::MoveX(box, 1, 1).SetEase(Ease::Linear);
  Tweens::MoveX(paused, 1, 1).SetEase(Ease::Linear).SetUpdateRealtime(true);
  Time::SetTimeScale(0);
  Steps({0.25f, 0.25f});
  EXPECT_EQ(box->position().x, 0);
  EXPECT_FLOAT_EQ(paused->position().x, 0.5f);
  // At scale 2 the next 0.25 s step is worth 0.5 s of game time, which takes the box from 0 to
  // 0.5. The real-time tween ignores the scale and goes from 0.5 to 0.75.
  Time::SetTimeScale(2);
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(box->position().x, 0.5f);
  EXPECT_FLOAT_EQ(paused->position().x, 0.75f);
  // The scale is set through a static call and not on this world, so the test puts it back.
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, TargetLifetimeAndKill) {
  int completions = 0;
  auto count = [&] { ++completions; };

  // Deactivation does not stop a tween.
  GameObject* hidden = world.CreateObject("hidden");
  Tweens::MoveX(hidden, 1, 1).OnComplete(count);
  hidden->SetActive(false);

  // Destroying the target, its owner object, or a parent ends them quietly.
  GameObject* doomed = world.CreateObject("doomed");
  GameObject* doomedChild = world.CreateObject("child", doomed);
  Tweens::MoveX(doomed, 1, 1).OnComplete(count);
  Tweens::MoveX(doomedChild, 1, 1).OnComplete(count);
  GameObject* painted = world.CreateObject("painted");
  auto* tint = painted->AddComponent<TintField>();
  Tweens::Color(tint, Color::Black(), 1).OnComplete(count);

  // Kill on an object takes the colour tweens of its components too.
  GameObject* killed = world.CreateObject("killed");
  auto* killedTint = killed->AddComponent<TintAccessors>();
  Tweens::Scale(killed, 2.f, 1).OnComplete(count);
  Tweens::Color(killedTint, Color::Black(), 1).OnComplete(count);

  EXPECT_EQ(Tweens::Count(), 6u);
  world.Step(0.25f);
  world.Destroy(doomed);
  // Destroys only the component; the object that owned it lives on, and the colour tween must end
  // all the same.
  world.Destroy(tint);
  // The scale tween on the object and the colour tween on its component make 2. They are removed
  // at once, so a second call finds nothing.
  EXPECT_EQ(Tweens::Kill(killed), 2);
  EXPECT_EQ(Tweens::Kill(killed), 0);
  world.Step(0.25f);  // destroys happen at the end of this frame
  // Of the six tweens, two were killed and three lost their target: the doomed object, its child
  // and the tint.
  EXPECT_EQ(Tweens::Count(), 1u) << "only the hidden object's tween is left";
  world.Step(0.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(hidden->position().x, 1);
  EXPECT_EQ(Tweens::Count(), 0u);
  EXPECT_EQ(killedTint->sets, 1) << "one step before the kill, none after";
  EXPECT_TRUE(errors.empty());

  // An empty handle is refused when the tween is created, not later inside a step.
  EXPECT_THROW(Tweens::Move(Ref<GameObject>(), {1, 1, 1}, 1), NullReference);
}

TEST_F(TweenTest, CompletionExceptionIsLoggedAndTheOtherTweensGoOn) {
  GameObject* other = world.CreateObject("other");
  int completions = 0;
  Tweens::MoveX(box, 1, 0.25f).OnComplete([] { throw std::runtime_error("plate dropped"); });
  Tweens::MoveX(other, 1, 0.5f).OnComplete([&] { ++completions; });
  // The throwing completion falls in the first step and the other tween ends in the second, so it
  // has to survive the exception to be counted.
  Steps({0.25f, 0.25f});
  EXPECT_EQ(errors, std::vector<std::string>{"Tween.OnComplete: plate dropped"});
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(other->position().x, 1);
}

}  // namespace
}  // namespace engine
