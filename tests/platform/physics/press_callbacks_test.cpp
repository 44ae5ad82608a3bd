/*
 * Queues pointer events, steps a World and checks which object receives the mouse callbacks and in
 * what order. PressProbe writes its calls to one shared list, which the tests compare whole, so an
 * extra call fails as surely as a missing one. UiStandIn can take a press before the colliders see
 * it. The log, the capture flag, the claim flag and the touch size are static and outlive a World,
 * so they have to be reset between tests or cases.
 */
#include "platform/physics/press_callbacks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/input/pointer_capture.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace engine {
namespace {

// One list for the probes of whichever World is running, so it also records order across objects.
// Clear it before each scenario.
std::vector<std::string>& Presses() {
  static std::vector<std::string> calls;
  return calls;
}

class PressProbe : public Behaviour {
  ENGINE_COMPONENT(PressProbe)
 public:
  void OnMouseDown() override { Note("down"); }
  void OnMouseDrag() override { Note("drag"); }
  void OnMouseUp() override { Note("up"); }
  void Note(const char* what) { Presses().push_back(gameObject()->name + "." + what); }
};

// Stands in for a UI control under the pointer: claims the next press, after the UI's own
// dispatch has had its say and before the colliders'.
class UiStandIn : public WorldService {
 public:
  // Static, so a test can set it without reaching for the service instance that the World holds.
  static inline bool claimNextPress = false;
  void OnPhase(Phase phase, World&) override {
    // The claim is spent only in the pointer phase of a frame with a press, so a test may set it
    // before queuing the event.
    if (phase != Phase::Pointer || !Input::PointerDown() || !claimNextPress) return;
    claimNextPress = false;
    PointerCapture::uiOwnsPress = true;
  }
};
// The comma expression turns the registration into an initialiser, so it runs at start-up, before
// a test builds its World.
[[maybe_unused]] const bool standInRegistered = (World::RegisterService<UiStandIn>(5), true);

}  // namespace

ENGINE_REGISTER(PressProbe) {}

namespace {

// The camera at z = -10 looking at the origin, and the layers a kitchen uses.
Camera* SetUpView(World& world) {
  GameObject* eye = world.CreateObject("camera");
  eye->SetPosition({0, 0, -10});
  // Listed from back to front: a renderer on Food is in front of one on Default whatever their
  // orders.
  world.activeScene()->sortingLayers = {"Default", "Food", "DraggableItem_Layer"};
  return eye->AddComponent<Camera>();
}

class PressCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Presses().clear();
    PointerCapture::uiOwnsPress = false;
    camera = SetUpView(world);
  }
  // A claim or capture left behind would swallow the first press of the next test.
  void TearDown() override {
    PointerCapture::uiOwnsPress = false;
    UiStandIn::claimNextPress = false;
  }

  // A unit box with a press probe, at the origin unless placed elsewhere.
  GameObject* Target(const std::string& name, Vec3 at = {}) {
    GameObject* o = world.CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<PressProbe>();
    return o;
  }
  // Events carry screen positions while the tests think in world units; this maps a point on the z
  // = 0 plane through the camera.
  Vec2 Screen(Vec2 worldPoint) { return camera->WorldToScreenPoint({worldPoint, 0}).xy(); }
  // Only stores the event; nothing is delivered until the next Frame.
  void Queue(Input::EventType type, Vec2 worldPoint) { Input::Queue({type, Screen(worldPoint)}); }
  void Frame() { world.Step(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  World world;
  Camera* camera = nullptr;
};

TEST(PressCallbacksFrontMostTest, FrontMostColliderUnderThePointerGetsThePress) {
  // The defaults describe an ordinary visible sprite, so a case spells out just the fields up to
  // the one it varies.
  struct Look {
    bool renderer = true;
    const char* layer = "Default";
    int order = 0;
    float z = 0;
    bool colliderOn = true;
    bool shown = true;
  };
  struct Case {
    const char* name;
    Look first, second;  // first is earlier in hierarchy order
    const char* winner;
  };
  // The ranking compares layer, then order, then z, then place in the hierarchy, and goes on to
  // the next only on a tie. The camera is at z = -10, so -1 is nearer than 0. Order 9 on an
  // unknown layer still loses to Food at order 0, because the layer is settled first.
  const Case cases[] = {
      {"higher layer beats order", {true, "Food", 0}, {true, "Default", 50}, "first"},
      {"order within a layer", {true, "Food", 2}, {true, "Food", 1}, "first"},
      {"nearer z on a tie", {true, "Food", 1, 0}, {true, "Food", 1, -1}, "second"},
      {"order beats z", {true, "Food", 1, 5}, {true, "Food", 0, -5}, "first"},
      {"later in hierarchy on a full tie", {}, {}, "second"},
      {"no renderer counts as Default, order 0", {false}, {true, "Default", -1}, "first"},
      {"unknown layer counts as Default", {true, "Food"}, {true, "NoSuchLayer", 9}, "first"},
      {"disabled collider is skipped", {}, {true, "Food", 9, 0, false}, "first"},
      {"hidden object is skipped", {}, {true, "Food", 9, 0, true, false}, "first"},
  };
  for (const Case& c : cases) {
    World fresh;
    Presses().clear();
    // A fresh World does not reset the static log and capture flag.
    PointerCapture::uiOwnsPress = false;
    SetUpView(fresh);
    for (auto [name, look] : {std::pair{"first", c.first}, std::pair{"second", c.second}}) {
      GameObject* o = fresh.CreateObject(name);
      o->SetPosition({0.1f, 0, look.z});
      if (look.renderer) {
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sortingLayerName = look.layer;
        r->sortingOrder = look.order;
      }
      o->AddComponent<BoxCollider2D>()->SetEnabled(look.colliderOn);
      o->AddComponent<PressProbe>();
      o->SetActive(look.shown);
    }
    // Given directly in screen coordinates; it has to land in both boxes, which span -0.4 to 0.6
    // in x, so that ranking alone picks the winner.
    Input::Queue({Input::EventType::Down, {480, 320}});
    fresh.Step(1.0 / 60);
    EXPECT_EQ(Presses(), std::vector<std::string>{std::string(c.winner) + ".down"}) << c.name;
  }
}

TEST_F(PressCallbacksTest, DragAndReleaseFollowThePressedObjectOffIt) {
  Target("a", {0, 0, 0});
  Target("b", {3, 0, 0});
  Queue(Input::EventType::Down, {0, 0});
  Frame();
  EXPECT_EQ(world.Get<PressCallbacks>().pressed()->name, "a");
  Queue(Input::EventType::Move, {3, 0});  // over b now
  // One move but two drags: a held press is reported each frame, whether or not the pointer moved,
  // and goes to a although b is now underneath.
  Frames(2);
  Queue(Input::EventType::Up, {3, 0});
  // The frame with the release sends "up" and no further drag, and the frame after it sends
  // nothing.
  Frames(2);
  EXPECT_EQ(Presses(), (std::vector<std::string>{"a.down", "a.drag", "a.drag", "a.up"}));
  EXPECT_EQ(world.Get<PressCallbacks>().pressed(), nullptr);
}

TEST_F(PressCallbacksTest, PressAndReleaseInOneFrameGetDownThenUp) {
  Target("a");
  Queue(Input::EventType::Down, {0, 0});
  Queue(Input::EventType::Up, {0, 0});
  // Both events are waiting before the first frame. The second frame leaves room for the release
  // to be reported after the press, and no drag may slip in between.
  Frames(2);
  EXPECT_EQ(Presses(), (std::vector<std::string>{"a.down", "a.up"}));
}

TEST_F(PressCallbacksTest, PressMissingEveryColliderStartsNoGesture) {
  Target("a");
  // The box ends at x = 0.5, so this misses. The target is chosen at the press alone: sliding onto
  // the box and releasing there must stay silent.
  Queue(Input::EventType::Down, {0.6f, 0});
  Frame();
  Queue(Input::EventType::Move, {0, 0});
  Frame();
  Queue(Input::EventType::Up, {0, 0});
  Frame();
  EXPECT_TRUE(Presses().empty());
}

TEST_F(PressCallbacksTest, PressOwnedByTheUiIsLeftAloneAndReleaseClearsTheCapture) {
  Target("a");
  UiStandIn::claimNextPress = true;
  Queue(Input::EventType::Down, {0, 0});
  // The claim is used up in the first frame, yet the capture has to last through the second, while
  // the pointer is still held.
  Frames(2);
  EXPECT_TRUE(PointerCapture::uiOwnsPress);
  Queue(Input::EventType::Up, {0, 0});
  Frame();
  EXPECT_TRUE(Presses().empty());
  EXPECT_FALSE(PointerCapture::uiOwnsPress);
  // The next press is the world's again.
  Queue(Input::EventType::Down, {0, 0});
  Frame();
  EXPECT_EQ(Presses(), std::vector<std::string>{"a.down"});
}

TEST_F(PressCallbacksTest, ObjectDestroyedOrHiddenDuringThePressGetsNothingMore) {
  for (const char* how : {"destroyed", "hidden", "hidden and shown again"}) {
    Presses().clear();
    GameObject* a = Target(how);
    Queue(Input::EventType::Down, {0, 0});
    Frame();
    if (std::string(how) == "destroyed") {
      world.Destroy(a);
      // Removes the object at once, so the coming frames must cope with a pressed object that no
      // longer exists. From here on a must not be used.
      world.FlushDestroyed();
    } else {
      a->SetActive(false);
    }
    // The frame spent hidden is what ends the gesture; showing the object again afterwards must
    // not revive it.
    Frame();
    if (std::string(how) == "hidden and shown again") {
      a->SetActive(true);
      Frame();
    }
    Queue(Input::EventType::Up, {0, 0});
    Frame();
    EXPECT_EQ(Presses(), std::vector<std::string>{std::string(how) + ".down"}) << how;
    // Clears away the surviving target, since the next one is placed at the same spot.
    if (std::string(how) != "destroyed") world.Destroy(a);
  }
}

// A fingertip's box: a collider smaller than the smallest touch side also takes a press in the
// box of that side around its middle; a larger one only within its shape's box; with no
// smallest side, only within its shape. Where touch boxes overlap, the front-most still wins.
TEST_F(PressCallbacksTest, SmallCollidersTakeAPressWithinTheirTouchBox) {
  struct Case {
    const char* name;
    float minSide;
    Vec2 size;
    Vec2 at;
    bool taken;
  };
  // The setting is static, so the old value is put back at the end for the tests that follow.
  const float was = PressCallbacks::minTouchSide;
  // Half of 0.75 is 0.375, so 0.33 is taken and 0.4 is not. The corner (0.37, -0.37) is about 0.52
  // from the middle and still counts: the area is a square, not a circle. Each axis uses the
  // larger of shape and touch box, so the tall shape reaches 0.375 sideways but keeps its own 1.0
  // upwards, which takes 0.95 and refuses 1.05.
  for (const Case& c : {Case{"OffASmallShape", 0.75f, {0.2f, 0.2f}, {0.33f, 0}, true},
                        Case{"InTheTouchBoxCorner", 0.75f, {0.2f, 0.2f}, {0.37f, -0.37f}, true},
                        Case{"PastTheTouchBox", 0.75f, {0.2f, 0.2f}, {0.4f, 0}, false},
                        Case{"WithoutATouchSide", 0.f, {0.2f, 0.2f}, {0.33f, 0}, false},
                        Case{"TallShapeKeepsItsHeight", 0.75f, {0.2f, 2.f}, {0.3f, 0.95f}, true},
                        Case{"AboveATallShape", 0.75f, {0.2f, 2.f}, {0, 1.05f}, false}}) {
    SCOPED_TRACE(c.name);
    Presses().clear();
    PressCallbacks::minTouchSide = c.minSide;
    GameObject* o = Target("small");
    // Target makes a unit box, already larger than the touch side, so it is resized before the
    // press.
    o->GetComponent<BoxCollider2D>()->size = c.size;
    Queue(Input::EventType::Down, c.at);
    Frame();
    Queue(Input::EventType::Up, c.at);
    Frame();
    const std::vector<std::string> want =
        c.taken ? std::vector<std::string>{"small.down", "small.up"} : std::vector<std::string>{};
    EXPECT_EQ(Presses(), want);
    // The frame that follows lets the removal finish before the next case adds another "small" in
    // the same place.
    Destroy(o);
    Frame();
  }
  // Two small things whose touch boxes overlap: the one drawn in front takes the press.
  Presses().clear();
  PressCallbacks::minTouchSide = 0.75f;
  GameObject* back = Target("back", {0, 0, 0});
  // The touch boxes span -0.375 to 0.375 and 0.125 to 0.875. The press at 0.25 is in both, inside
  // neither shape and equally far from both middles, so the nearer z has to decide.
  GameObject* front = Target("front", {0.5f, 0, -1});
  back->GetComponent<BoxCollider2D>()->size =
      front->GetComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
  Queue(Input::EventType::Down, {0.25f, 0});
  Frame();
  EXPECT_EQ(Presses(), std::vector<std::string>{"front.down"});
  PressCallbacks::minTouchSide = was;
}

}  // namespace
}  // namespace engine
