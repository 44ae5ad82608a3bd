/*
 * Runs a World frame by frame and checks which handlers its components get, in what order, and
 * when handles to destroyed objects turn null. Probe components append their handler calls to the
 * one list behind Calls(), and tests compare it with an exact sequence. That list outlives each
 * World, so the WorldTest fixture empties it before each test, and tests empty it again once their
 * set-up frames have added entries of their own. Copying, transforms, name search and error lines
 * are checked directly on the objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"

namespace engine {
namespace {

// The function-local static is built on first use and shared by the Probes of every World here. A
// test that cares about only part of a run clears it where that part begins.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records every handler it gets as "<object>.<handler>".
class Probe : public Behaviour {
  ENGINE_COMPONENT(Probe)
 public:
  // One handle to an object and one to a component, so that the Instantiate test can follow both
  // kinds of reference into a copy.
  Ref<GameObject> partner;
  Ref<Probe> partnerProbe;
  int value = 0;
  // Has to be set before Awake runs, so the test that uses it builds its object in a scene that is
  // not live yet.
  bool hideSelfOnAwake = false;
  // A raw pointer used in each Update while it is set, so the target must stay alive until it is
  // set back to null.
  GameObject* hideInUpdate = nullptr;
  void Awake() override {
    Note("Awake");
    if (hideSelfOnAwake) gameObject()->SetActive(false);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The Update entry is already in the list, so the target's OnDisable comes after it:
    // "a.Update", then "b.OnDisable".
    if (hideInUpdate) hideInUpdate->SetActive(false);
  }
  void OnDestroy() override { Note("OnDestroy"); }
  // The name is read at the moment of the call, so the object must still be readable in OnDestroy.
  // Object "a" in Awake gives "a.Awake".
  void Note(const char* h) { Calls().push_back(gameObject()->name + "." + h); }
};

// Throws from its handlers to show that the frame carries on.
class Thrower : public Behaviour {
  ENGINE_COMPONENT(Thrower)
 public:
  // No test assigns it, so the arrow in Update goes through a null handle and throws
  // NullReference.
  Ref<GameObject> nothing;
  void Update() override { nothing->SetActive(true); }
};

}  // namespace

// Makes these three fields known by name; the Instantiate test expects each of them on the copy.
// The two hide switches are not registered and are set straight on the component.
ENGINE_REGISTER(Probe) {
  f.Field("partner", &Probe::partner)
      .Field("partnerProbe", &Probe::partnerProbe)
      .Field("value", &Probe::value);
}
ENGINE_REGISTER(Thrower) {}

namespace {

class WorldTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture, and so a new World, for each test, but the call list
  // is shared and would still hold the previous test's entries.
  void SetUp() override { Calls().clear(); }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return world.CreateObject(name, parent);
  }
  World world;
};

// Awake and OnEnable come as a pair for each object, parents before children. Only when the whole
// scene has had them do the Starts run, then the Updates. The second frame adds Updates alone,
// which shows that Start runs once.
TEST_F(WorldTest, FreshSceneWakesEverythingBeforeAnyStartThenUpdatesInHierarchyOrder) {
  auto scene = std::make_unique<Scene>("probe");
  auto a = std::make_unique<GameObject>("a");
  auto b = std::make_unique<GameObject>("b");
  a->AddComponent<Probe>();
  b->AddComponent<Probe>();
  auto child = std::make_unique<GameObject>("a1");
  child->AddComponent<Probe>();
  // Taken before the move below leaves the unique_ptr empty; the object itself stays at the same
  // address.
  GameObject* rawA = a.get();
  scene->AddRoot(std::move(a));
  scene->AddRoot(std::move(b));
  // Built under a before the scene goes live, as a loader would.
  scene->AddRoot(std::move(child));
  // Moves a1 from third root to child of a, so its place in the order becomes a, a1, b rather than
  // a, b, a1.
  scene->FindPath("a1")->SetParent(rawA, false);
  world.SetActiveScene(std::move(scene));
  world.Step(1 / 60.0);
  world.Step(1 / 60.0);
  std::vector<std::string> expected = {"a.Awake",  "a.OnEnable", "a1.Awake",  "a1.OnEnable",
                                       "b.Awake",  "b.OnEnable", "a.Start",   "a1.Start",
                                       "b.Start",  "a.Update",   "a1.Update", "b.Update",
                                       "a.Update", "a1.Update",  "b.Update"};
  EXPECT_EQ(Calls(), expected);
}

// An object created under a hidden parent gets Awake only when the parent is first shown. Hiding
// and showing it again adds OnDisable and OnEnable but no second Awake, and Start waits for the
// next frame.
TEST_F(WorldTest, ActivationRunsAwakeOnceAndEnableEveryTime) {
  GameObject* o = Make("o");
  o->SetActive(false);
  Calls().clear();
  GameObject* hidden = Make("h", o);
  hidden->AddComponent<Probe>();
  EXPECT_TRUE(Calls().empty()) << "an object under a hidden parent is not created yet";
  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(true);
  world.Step(0.1);
  std::vector<std::string> expected = {"h.Awake",    "h.OnEnable", "h.OnDisable",
                                       "h.OnEnable", "h.Start",    "h.Update"};
  EXPECT_EQ(Calls(), expected);
}

// The frame keeps its lists of objects from one frame to the next: they follow every change
// made between frames and during one.
TEST_F(WorldTest, UpdatesFollowTheHierarchyAsItChangesBetweenAndDuringFrames) {
  GameObject* a = Make("a");
  Probe* pa = a->AddComponent<Probe>();
  GameObject* b = Make("b");
  b->AddComponent<Probe>();
  // Uses up the Awake, OnEnable and Start entries, so that the next frame shows Updates alone.
  world.Step(0.1);
  Calls().clear();
  world.Step(0.1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "b.Update"}));

  Calls().clear();
  // The new child of a is updated between a and b, by its place in the hierarchy and not by its
  // age. Its Start still comes before the frame's first Update.
  Make("c", a)->AddComponent<Probe>();
  world.Step(0.1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "a.Update",
                                               "c.Update", "b.Update"}));

  Calls().clear();
  // a is updated before b, so b is hidden while the frame is under way and must already miss its
  // Update in that same frame, and again in the next.
  pa->hideInUpdate = b;
  world.Step(0.1);
  pa->hideInUpdate = nullptr;
  world.Step(0.1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "b.OnDisable", "c.Update", "a.Update",
                                               "c.Update"}));

  Calls().clear();
  b->SetActive(true);
  // Disables only the component: object a stays active, so its child c is still updated. b, shown
  // again, gets OnEnable but no second Awake or Start.
  pa->SetEnabled(false);
  world.Step(0.1);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"b.OnEnable", "a.OnDisable", "c.Update", "b.Update"}));
}

// Once Awake has hidden the object, the rest of the sequence is dropped: no OnEnable, no OnDisable
// to match it, no Start and no Update.
TEST_F(WorldTest, ObjectHiddenByItsOwnAwakeGetsNoEnable) {
  auto scene = std::make_unique<Scene>("s");
  auto o = std::make_unique<GameObject>("o");
  o->AddComponent<Probe>()->hideSelfOnAwake = true;
  scene->AddRoot(std::move(o));
  world.SetActiveScene(std::move(scene));
  world.Step(0.1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"o.Awake"});
}

// Deferred destroy, as one table: destroy during iteration, twice, the parent of a live child.
TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject* parent, GameObject* child)> act;
    bool parentGone, childGone;
  };
  // In every row c's Probe ends up destroyed, directly, with its object or with the parent, so the
  // expected calls are the same for all. The flags tell only which objects go with it.
  std::vector<Case> cases = {
      {"child only", [](World& w, GameObject*, GameObject* c) { w.Destroy(c); }, false, true},
      {"parent takes child", [](World& w, GameObject* p, GameObject*) { w.Destroy(p); }, true,
       true},
      {"twice",
       [](World& w, GameObject* p, GameObject*) {
         w.Destroy(p);
         w.Destroy(p);
       },
       true, true},
      {"child then parent",
       [](World& w, GameObject* p, GameObject* c) {
         w.Destroy(c);
         w.Destroy(p);
       },
       true, true},
      {"a component",
       [](World& w, GameObject*, GameObject* c) { w.Destroy(c->GetComponent<Probe>()); }, false,
       false},
  };
  for (auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    GameObject* p = Make("p");
    GameObject* c = Make("c", p);
    c->AddComponent<Probe>();
    // Gets Awake, OnEnable and Start out of the way before the list is cleared.
    world.Step(0.1);
    Calls().clear();
    // Handles are needed because p and c may dangle after the next Step; from there on only the
    // handles are asked.
    Ref<GameObject> rp(p), rc(c);
    Ref<Probe> probe(c->GetComponent<Probe>());
    tc.act(world, p, c);
    EXPECT_TRUE(rp && rc && probe) << "still there until the frame ends";
    world.Step(0.1);
    EXPECT_EQ(!rp, tc.parentGone);
    EXPECT_EQ(!rc, tc.childGone);
    EXPECT_FALSE(probe);
    // The frame that destroyed it still updated it; nothing after the flush.
    std::vector<std::string> expected = {"c.Update", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(Calls(), expected);
    // Rows that spare the parent remove it here, and its child with it, so the next row starts
    // without leftovers. The handle is tested first because p may already be freed.
    if (rp) world.Destroy(p);
    world.Step(0.1);
  }
}

// Four steps of 0.1 s reach 0.4 s, short of the 0.5 s asked for; the fifth reaches it and the
// object goes at the end of that frame.
TEST_F(WorldTest, DelayedDestroyWaitsGameTime) {
  GameObject* o = Make("o");
  Ref<GameObject> r(o);
  world.Destroy(o, 0.5f);
  for (int i = 0; i < 4; ++i) world.Step(0.1);
  EXPECT_TRUE(r);
  world.Step(0.1);
  EXPECT_FALSE(r);
}

TEST_F(WorldTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  // Template: root -> a, b. root's probe points at a (inside) and at `outside`.
  GameObject* outside = Make("outside");
  GameObject* root = Make("root");
  GameObject* a = Make("a", root);
  GameObject* b = Make("b", root);
  b->SetLocalPosition({1, 2, 3});
  b->SetActive(false);
  auto* rootProbe = root->AddComponent<Probe>();
  rootProbe->partner = a;
  rootProbe->value = 7;
  auto* bProbe = b->AddComponent<Probe>();
  bProbe->partner = outside;
  // Points from a child up to the root's component, so the copy can only be right if references
  // are remapped across the whole tree, not just downwards.
  bProbe->partnerProbe = rootProbe;

  GameObject* copy = world.Instantiate(root);
  ASSERT_NE(copy, root);
  auto* copyProbe = copy->GetComponent<Probe>();
  ASSERT_NE(copyProbe, nullptr);
  EXPECT_EQ(copyProbe->value, 7);
  EXPECT_EQ(copyProbe->partner.get(), copy->Find("a")) << "inner reference follows the copy";
  GameObject* copyB = copy->Find("b");
  ASSERT_NE(copyB, nullptr);
  EXPECT_FALSE(copyB->activeSelf());
  EXPECT_EQ(copyB->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copyB->GetComponent<Probe>()->partner.get(), outside) << "outer reference stays";
  EXPECT_EQ(copyB->GetComponent<Probe>()->partnerProbe.get(), copyProbe);
}

// The game's shorthand hands out a handle; with no template it is null after one error line.
TEST_F(WorldTest, GameInstantiateGivesAHandleOrOneErrorLine) {
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  Ref<GameObject> copy = engine::Instantiate(Make("template"));
  Ref<GameObject> none = engine::Instantiate(nullptr);
  // Removed before the first ASSERT, which leaves the test on failure: the sink writes to the
  // local `errors` and must not outlive it.
  Log::RemoveSink(sink);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "template");
  EXPECT_FALSE(none);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no template"), std::string::npos) << errors[0];
  world.Destroy(copy.get());
  // Carries out the pending destroy without running a frame.
  world.FlushDestroyed();
  EXPECT_FALSE(copy) << "and the handle reads null once the copy is gone";
}

TEST_F(WorldTest, ReparentingKeepsWorldTransformOrLocalValues) {
  GameObject* p = Make("p");
  p->SetLocalPosition({2, 0, 0});
  p->SetLocalScale({2, 2, 1});
  p->SetLocalEulerAngles({0, 0, 90});
  GameObject* o = Make("o");
  o->SetLocalPosition({1, 1, 0});
  // By default the world place is kept and the local values are worked out again: undoing p's
  // move, turn and scale takes (1,1) to (-1,1), then (1,1), then local (0.5,0.5).
  o->SetParent(p);
  EXPECT_NEAR(o->position().x, 1, 1e-5);
  EXPECT_NEAR(o->position().y, 1, 1e-5);
  EXPECT_NEAR(o->lossyScale().x, 1, 1e-5);
  EXPECT_NEAR(o->eulerAngles().z, 0, 1e-4);
  GameObject* q = Make("q");
  q->SetLocalPosition({1, 1, 0});
  // With false the local values stay and the world place changes: p's own (2,0) added to the
  // turned (-2,2) gives (0,2).
  q->SetParent(p, false);
  EXPECT_EQ(q->localPosition(), (Vec3{1, 1, 0}));
  EXPECT_NEAR(q->position().x, 0, 1e-5);  // (1,1) scaled by 2 and turned 90 degrees: (-2, 2)
  EXPECT_NEAR(q->position().x + 2 - 2, 0, 1e-5);
}

// The world matrix is kept between changes: after each change below, a grandchild whose matrix
// was asked for before must give what its chain of local transforms gives now, bit for bit.
TEST_F(WorldTest, KeptWorldMatrixFollowsEveryChangeAbove) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  GameObject* c = Make("c");
  GameObject* other = Make("other");
  other->SetLocalPosition({-3, 4, 0});
  b->SetParent(a, false);
  c->SetParent(b, false);
  c->SetLocalPosition({1, 2, 0});
  // Parents' matrices first, as an unkept matrix is made.
  std::function<Affine2D(const GameObject*)> chained = [&](const GameObject* o) {
    Affine2D m = Affine2D::TRS(o->localPosition(), o->localEulerAngles().z, o->localScale());
    // Multiplies from the root down. Float products depend on grouping, so another order could
    // differ in the last bits and fail the exact comparison.
    return o->parent() ? chained(o->parent()) * m : m;
  };
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes add up: each row starts from the hierarchy and transforms the rows before it left
  // behind.
  const Change changes[] = {
      {"grandparent moved",
       [&] {
         a->SetLocalPosition({5, 1, 0});
       }},
      {"grandparent turned",
       [&] {
         a->SetLocalEulerAngles({0, 0, 30});
       }},
      {"parent scaled",
       [&] {
         b->SetLocalScale({2, 0.5f, 1});
       }},
      {"parent placed in the world",
       [&] {
         b->SetPosition({7, 7, 0});
       }},
      {"parent turned in the world",
       [&] {
         b->SetEulerAngles({0, 0, -45});
       }},
      {"object placed in the world",
       [&] {
         c->SetPosition({0, 1, 0});
       }},
      {"parent moved under another object", [&] { b->SetParent(other); }},
      {"parent moved, local values kept", [&] { b->SetParent(a, false); }},
      {"parent made a root", [&] { b->SetParent(nullptr); }},
      {"object moved under another object", [&] { c->SetParent(other, false); }},
      {"new parent moved",
       [&] {
         other->SetLocalPosition({1, 1, 0});
       }},
  };
  for (const Change& change : changes) {
    (void)c->LocalToWorld();  // kept from here
    change.make();
    EXPECT_TRUE(SameBits(c->LocalToWorld(), chained(c))) << change.what;
    EXPECT_TRUE(SameBits(b->LocalToWorld(), chained(b))) << change.what;
  }
  // A copy has its own matrix, made from its own place.
  (void)c->LocalToWorld();
  // By now c is the only child of `other`, so GetChild(0) is the copy of c, and its chain runs
  // through the copy of `other` up to a.
  GameObject* copy = world.Instantiate(other, a);
  EXPECT_TRUE(SameBits(copy->GetChild(0)->LocalToWorld(), chained(copy->GetChild(0))));
}

TEST_F(WorldTest, SubtreeSearchIsDepthFirstParentsFirstAndSeesHiddenObjects) {
  GameObject* root = Make("root");
  GameObject* a = Make("a", root);
  GameObject* deep = Make("x", a);
  GameObject* b = Make("x", root);
  a->SetActive(false);
  // The deeper x wins over root's own child x, because a's whole subtree, though hidden, is
  // searched before the next sibling.
  EXPECT_EQ(root->FindInSubtree("x"), deep);
  EXPECT_EQ(root->Find("x"), b) << "direct child only";
  EXPECT_EQ(root->FindInSubtree("root"), root);
  EXPECT_EQ(world.FindByName("a"), nullptr) << "find by name sees active objects only";
  // Hidden children count too: a is index 0, b is index 1, and index 2 is past the end.
  EXPECT_EQ(root->GetChild(1), b);
  EXPECT_THROW(root->GetChild(2), std::out_of_range);
}

TEST_F(WorldTest, AnExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  // Created first, so it throws before the good object's turn; one frame with one throwing handler
  // gives exactly one error line.
  Make("bad")->AddComponent<Thrower>();
  Make("good")->AddComponent<Probe>();
  world.Step(0.1);
  Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Thrower.Update"), std::string::npos) << errors[0];
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "good.Update"), Calls().end());
}

}  // namespace
}  // namespace engine
