/*
 * Plays pointer presses and releases on buttons and checks who gets the click, who owns the press
 * and what is drawn. The fixture builds the buttons on a canvas and feeds the input; Press and
 * Release are given in screen coordinates, where the canvas centre is (480, 320). A press is
 * claimed on the way down and the click decided on the way up, so tests look at the state between
 * the two calls as well as after them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/pointer_capture.hpp"
#include "platform/sys/log.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace engine {
namespace {

using ButtonTest = testing::UIFixture;

// Button A sits left of centre: canvas (-200, 0), 100 x 100, so screen x 230..330, y 270..370.
struct GestureCase {
  const char* name;
  Vec2 down, up;
  bool interactable, shown;
  int clicks;
  // Whether the UI owns the press right after it goes down. This is separate from clicking: a
  // button that is not interactable still takes the press, a hidden one does not.
  bool capture;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressAndReleaseAreOverAnInteractableShownButton) {
  const Vec2 onA{280, 320}, alsoOnA{300, 340}, empty{480, 600}, onB{680, 320};
  const GestureCase cases[] = {
      {"press and release over it", onA, alsoOnA, true, true, 1, true},
      {"edges count", {230, 270}, {330, 370}, true, true, 1, true},
      {"released elsewhere", onA, empty, true, true, 0, true},
      {"pressed elsewhere", empty, onA, true, true, 0, false},
      {"slid to another button", onA, onB, true, true, 0, true},
      {"not interactable", onA, alsoOnA, false, true, 0, true},
      {"hidden", onA, alsoOnA, true, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int clicksA = 0, clicksB = 0;
    Button* a = AddButton("A", {-200, 0}, {100, 100}, &clicksA);
    Button* b = AddButton("B", {200, 0}, {100, 100}, &clicksB);
    a->interactable = c.interactable;
    a->gameObject()->SetActive(c.shown);
    Press(c.down);
    // Has to be read before the release, since ownership ends one frame after it.
    EXPECT_EQ(PointerCapture::uiOwnsPress, c.capture);
    Release(c.up);
    EXPECT_EQ(clicksA, c.clicks);
    EXPECT_EQ(clicksB, 0);
    // The frame after the release belongs to nobody.
    world.Step(1.0 / 60);
    EXPECT_FALSE(PointerCapture::uiOwnsPress);
    world.Destroy(a->gameObject());
    world.Destroy(b->gameObject());
    // Without the flush this case's buttons could still lie under the next pair, which is placed
    // on the same spots.
    world.FlushDestroyed();
  }
}

// Two buttons on the same spot, "Front" later in the hierarchy, and something over them.
TEST_F(ButtonTest, TopMostRaycastTargetTakesThePress) {
  enum class Over { Nothing, BlockingImage, Text, ChildImageOfFront, HiddenImage };
  struct Case {
    const char* name;
    Over over;
    int back, front;
  } cases[] = {
      {"front wins", Over::Nothing, 0, 1},
      {"an image over both blocks", Over::BlockingImage, 0, 0},
      {"a text lets the press through", Over::Text, 0, 1},
      {"a child image passes the press to its button", Over::ChildImageOfFront, 0, 1},
      {"a hidden image does not catch", Over::HiddenImage, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int back = 0, front = 0;
    Button* b = AddButton("Back", {0, 0}, {200, 100}, &back);
    Button* f = AddButton("Front", {0, 0}, {200, 100}, &front);
    GameObject* top = nullptr;
    switch (c.over) {
      case Over::Nothing:
        break;
      case Over::BlockingImage:
      case Over::HiddenImage:
        top = AddUI("Cover", {0, 0}, {50, 50});
        top->AddComponent<Image>();
        // Both image cases build the same cover over the press point and differ only in whether it
        // is active.
        top->SetActive(c.over == Over::BlockingImage);
        break;
      case Over::Text:
        top = AddUI("Caption", {0, 0}, {200, 100});
        top->AddComponent<Text>()->text = "Play";
        break;
      case Over::ChildImageOfFront:
        top = AddUI("Icon", {0, 0}, {40, 40}, f->gameObject());
        top->AddComponent<Image>();
        break;
    }
    Press({480, 320});
    // Holds for the blocking image too: neither button is clicked there, but the press still
    // belongs to the UI.
    EXPECT_TRUE(PointerCapture::uiOwnsPress);
    Release({480, 320});
    EXPECT_EQ(back, c.back);
    EXPECT_EQ(front, c.front);
    // The icon is a child of the front button and goes with it, so all destroys are asked for
    // before the flush, while each pointer is still valid.
    for (GameObject* o : {b->gameObject(), f->gameObject(), top})
      if (o) world.Destroy(o);
    world.FlushDestroyed();
  }
}

TEST_F(ButtonTest, HeldButtonIsTintedAndShrunkUntilRelease) {
  int clicks = 0;
  Button* b = AddButton("Play", {0, 0}, {200, 100}, &clicks);
  auto& service = world.Get<RenderService>();
  // Measures what was really drawn, from the corners of the first draw command, so each check
  // needs a step to have refreshed the list.
  auto width = [&] {
    const DrawCommand& c = service.drawList().commands.at(0);
    return c.corners[1].x - c.corners[0].x;
  };
  Press({480, 320});
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(service.drawList().commands.at(0).color, b->pressedColor);
  EXPECT_NEAR(width(), 200 * b->pressedScale, 1e-3);
  // Sliding off lets it go up while the press is still held.
  Input::Queue({Input::EventType::Move, {900, 600}});
  world.Step(1.0 / 60);
  EXPECT_FALSE(b->pressed());
  EXPECT_NEAR(width(), 200, 1e-3);
  Release({900, 600});
  EXPECT_EQ(clicks, 0);
  b->interactable = false;
  world.Step(1.0 / 60);
  EXPECT_EQ(service.drawList().commands.at(0).color, b->disabledColor);
}

TEST_F(ButtonTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  int clicks = 0;
  Button* b = AddButton("Play", {0, 0}, {200, 100}, &clicks);
  // Drops the counting listener that AddButton installed. Otherwise clicks would reach 2 and the
  // thrower would not come first.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([] { throw std::runtime_error("boom"); });
  b->onClick.AddListener([&] { ++clicks; });
  Press({480, 320});
  Release({480, 320});
  // Removed before the checks, because a failing ASSERT returns from the test and the sink refers
  // to its locals.
  Log::RemoveSink(sink);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace engine
