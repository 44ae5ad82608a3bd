/*
 * Checks the draw list that a frame builds from sprites, world quads, canvases and the
 * immediate-mode GUI. Each test fills the fixture's world, calls Frame() and compares command
 * names, corners, colours or texel rects. The order of the commands is the drawing order, so most
 * checks depend on it: world first, then ordinary canvases, then OnGUI, then overlay canvases.
 * World units become pixels at 100 per unit around the screen centre (480, 320), with y turned
 * downwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/data/reflect.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine {
namespace {

// Darkens the whole screen from OnGUI, as the scene fader does.
class FaderProbe : public Behaviour {
  ENGINE_COMPONENT(FaderProbe)
 public:
  // The null texture makes this a plain coloured quad, which Names() reports as "flat".
  void OnGUI() override { GUI::DrawTexture({0, 0, 960, 640}, nullptr, Color::Black(0.5f)); }
};

}  // namespace

ENGINE_REGISTER(FaderProbe) {}

namespace {

using RenderServiceTest = testing::RenderFixture;

// One order of the scene's sorting layers, and the names it should give from first drawn to last
// drawn.
struct SortCase {
  std::vector<std::string> layers;
  std::vector<std::string> expected;
};

TEST_F(RenderServiceTest, SpritesSortByLayerThenOrderThenFartherZThenHierarchy) {
  // Layer comes first, then order: bg at -10 precedes tie at 0. On equal order the larger z is
  // drawn earlier, so foodFar at z 2 precedes foodLow at z 0. The unknown layer "Nope" counts as
  // Default, not as the first layer: it moves to the end with Default in the second case.
  const SortCase cases[] = {
      {{"Default", "Food", "DraggableItem_Layer"},
       {"bg", "tie", "tieChild", "unknownLayer", "foodFar", "foodLow", "quad", "foodHigh", "drag"}},
      // The scene's list decides the layer order.
      {{"DraggableItem_Layer", "Food", "Default"},
       {"drag", "foodFar", "foodLow", "quad", "foodHigh", "bg", "tie", "tieChild", "unknownLayer"}},
  };
  struct SpriteCase {
    const char* name;
    const char* layer;
    int order;
    float z;
  };
  // Made out of drawing order on purpose; tieChild goes under tie, after unknownLayer.
  const SpriteCase sprites[] = {
      {"drag", "DraggableItem_Layer", 0, 0},
      {"foodHigh", "Food", 5, 0},
      {"tie", "Default", 0, 0},
      {"foodLow", "Food", 1, 0},
      {"unknownLayer", "Nope", 0, 0},
      {"foodFar", "Food", 1, 2},
      {"bg", "Default", -10, 0},
  };
  for (const auto& c : cases) {
    world.activeScene()->sortingLayers = c.layers;
    // Holds the root sprites only; tieChild goes away with its parent tie.
    std::vector<GameObject*> made;
    for (const auto& s : sprites) {
      SpriteRenderer* sr = AddSprite(s.name, {0, 0, s.z});
      sr->sortingLayerName = s.layer;
      sr->sortingOrder = s.order;
      made.push_back(sr->gameObject());
    }
    AddSprite("tieChild", {0, 0, 0}, 200, 100, world.FindByName("tie"));
    // A particle-like quad ties with foodLow and goes after it.
    Vec3 corners[4] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    // Submitted again for each case, because a world quad lasts for one frame: each expected list
    // has exactly one.
    world.Get<RenderService>().AddWorldQuad(testing::MakeTexture("quad", 8, 8), {0, 0, 8, 8},
                                            corners, Color::White(), "Food", 1);
    EXPECT_EQ(Names(Frame()), c.expected);
    for (GameObject* o : made) world.Destroy(o);
    // Completes the destruction before the next case makes sprites of the same names; leftovers
    // would show up twice in its list.
    world.FlushDestroyed();
  }
}

TEST_F(RenderServiceTest, SmallSceneListHasWorldThenCanvasThenGuiInPixels) {
  camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  // The canvas comes first in the hierarchy but still draws over the world.
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = world.CreateObject("Panel", canvas);
  panel->AddComponent<UIRect>()->size = {200, 100};
  panel->AddComponent<Image>()->color = {1, 0, 0, 1};
  GameObject* label = world.CreateObject("Label", panel);
  label->AddComponent<UIRect>()->size = {200, 40};
  label->AddComponent<Text>()->text = "Hello";
  world.CreateObject("Fader")->AddComponent<FaderProbe>();

  // The first three sprites tie on layer, order and z, so they are drawn in the order they are
  // made. The last three must give no command: one is inactive, one disabled and one fully
  // transparent.
  AddSprite("plain", {1, 0, 0});
  AddSprite("flipped", {0, 0, 0})->flipX = true;
  AddSprite("turned", {0, 0, 0})->gameObject()->SetLocalEulerAngles({0, 0, 90});
  AddSprite("hidden", {0, 0, 0})->gameObject()->SetActive(false);
  AddSprite("disabled", {0, 0, 0})->SetEnabled(false);
  AddSprite("invisible", {0, 0, 0})->color = Color::Clear();

  const DrawList& list = Frame();
  EXPECT_EQ(list.clearColor, camera->backgroundColor);
  ASSERT_EQ(Names(list),
            (std::vector<std::string>{"plain", "flipped", "turned", "flat", "text:Hello", "flat"}));
  auto expectCorners = [](const DrawCommand& c, std::vector<Vec2> want) {
    // Corners run clockwise on screen from the sprite's own top left, so a flip or a turn shows in
    // their order as well as in their positions.
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(c.corners[i].x, want[i].x, 1e-3) << "corner " << i;
      EXPECT_NEAR(c.corners[i].y, want[i].y, 1e-3) << "corner " << i;
    }
  };
  // 1 x 0.5 units at 100 px per unit, y down.
  expectCorners(list.commands[0], {{530, 295}, {630, 295}, {630, 345}, {530, 345}});
  // Flipping swaps the left and right corners around x = 480.
  expectCorners(list.commands[1], {{530, 295}, {430, 295}, {430, 345}, {530, 345}});
  // A quarter turn anticlockwise takes the top left corner, 50 left and 25 up from the centre, to
  // 25 left and 50 down: (455, 370).
  expectCorners(list.commands[2], {{455, 370}, {455, 270}, {505, 270}, {505, 370}});
  EXPECT_EQ(list.commands[0].src, (Rect{0, 0, 200, 100}));
  expectCorners(list.commands[3], {{380, 270}, {580, 270}, {580, 370}, {380, 370}});
  EXPECT_EQ(list.commands[3].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(list.commands[4].box, (Rect{380, 300, 200, 40}));
  expectCorners(list.commands[5], {{0, 0}, {960, 0}, {960, 640}, {0, 640}});
  EXPECT_EQ(list.commands[5].color, Color::Black(0.5f));

  // The device's own count shows that the list was also submitted, not just built.
  auto* device = dynamic_cast<HeadlessRenderDevice*>(&Devices::Render());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->lastCommandCount, 6u);

  // Moving the camera moves the world, not the canvas.
  cameraObject->SetLocalPosition({3, 0, -10});
  const DrawList& moved = Frame();
  ASSERT_EQ(moved.commands.size(), 6u);
  // The camera moved 3 units right, so the sprite's left edge moves 300 pixels left, from 530 to
  // 230.
  EXPECT_NEAR(moved.commands[0].corners[0].x, 230, 1e-3);
  expectCorners(moved.commands[3], {{380, 270}, {580, 270}, {580, 370}, {380, 370}});
}

// A system overlay (an advert) stays visible through a scene's fade.
TEST_F(RenderServiceTest, OverlayCanvasDrawsOverTheImmediateModePass) {
  // Made before the scene's canvas, so hierarchy order alone would draw it first; its sorting
  // order has to put it last, even after OnGUI.
  GameObject* overlay = world.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = Canvas::kOverlayOrder;
  GameObject* ad = world.CreateObject("Ad", overlay);
  ad->AddComponent<UIRect>()->size = {100, 100};
  ad->AddComponent<Image>()->color = {0, 1, 0, 1};
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = world.CreateObject("Panel", canvas);
  panel->AddComponent<UIRect>()->size = {100, 100};
  panel->AddComponent<Image>()->color = {1, 0, 0, 1};
  world.CreateObject("Fader")->AddComponent<FaderProbe>();
  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].color, (Color{1, 0, 0, 1})) << "the scene's own UI";
  EXPECT_EQ(list.commands[1].color, Color::Black(0.5f)) << "then the fade";
  EXPECT_EQ(list.commands[2].color, (Color{0, 1, 0, 1})) << "the overlay last";
}

TEST_F(RenderServiceTest, SpriteRendererAddedAtRunTimeDrawsFromItsFirstFrame) {
  GameObject* o = world.CreateObject("late");
  // Runs a frame while the object has no renderer, so the component below joins a world that is
  // already running.
  EXPECT_TRUE(Frame().commands.empty());
  o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(testing::MakeTexture("late", 4, 4));
  EXPECT_EQ(Names(Frame()), std::vector<std::string>{"late"});
}

}  // namespace
}  // namespace engine
