#include "platform/backend/sdl/sdl_input_translator.hpp"

#include <gtest/gtest.h>

#include "platform/input/input.hpp"

using namespace engine;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 77;  // a device SDL does not know: taken as a touch screen
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// A window of 800 x 600 points on a double-density screen: 1600 x 1200 pixels, the picture
// 1600 x 1067 with bars of 66 pixels above and below.
class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    t.SetSizes(800, 600, 1600, 1200);
  }
  void TearDown() override { Input::Reset(); }
  void Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) t.Handle(e);
    t.Flush();
    Input::BeginFrame();
  }
  SdlInputTranslator t;
};

}  // namespace

TEST_F(SdlInputTranslatorTest, MouseMapsThroughDensityAndLetterbox) {
  Feed({Mouse(SDL_MOUSEBUTTONDOWN, 400, 300)});
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_NEAR(Input::PointerPosition().x, 480, 0.5f);
  EXPECT_NEAR(Input::PointerPosition().y, 320, 0.5f);
  // Moves merge into the latest one: the top left corner of the picture, 33 points down.
  Feed({Mouse(SDL_MOUSEMOTION, 100, 200), Mouse(SDL_MOUSEMOTION, 0, 33)});
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_NEAR(Input::PointerPosition().x, 0, 0.01f);
  EXPECT_NEAR(Input::PointerPosition().y, 640, 0.01f);
  Feed({Mouse(SDL_MOUSEBUTTONUP, 800, 300)});
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_NEAR(Input::PointerPosition().x, 960, 0.01f);
  EXPECT_NEAR(Input::PointerPosition().y, 320, 0.5f);
}

TEST_F(SdlInputTranslatorTest, MouseMadeUpFromTouchIsIgnored) {
  Feed({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_NEAR(Input::PointerPosition().x, 480, 0.5f);
  Feed({Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(Input::PointerHeld()) << "only the finger's own release ends the press";
  EXPECT_NEAR(Input::PointerPosition().x, 480, 0.5f);
}

TEST_F(SdlInputTranslatorTest, OnlyThePrimaryFingerDrives) {
  Feed({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f)});
  EXPECT_TRUE(Input::PointerDown());
  // A second finger comes and goes; the first one keeps the pointer.
  Feed({Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f),
        Finger(SDL_FINGERUP, 2, 0.8f, 0.8f)});
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerUp());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_NEAR(Input::PointerPosition().x, 240, 0.5f);
  Feed({Finger(SDL_FINGERMOTION, 1, 0.75f, 0.5f), Finger(SDL_FINGERUP, 1, 0.75f, 0.5f)});
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_NEAR(Input::PointerPosition().x, 720, 0.5f);
  // With the first finger gone the next touch is the primary one.
  Feed({Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
  EXPECT_TRUE(Input::PointerDown());
}

TEST_F(SdlInputTranslatorTest, EscapeAndPhoneBackAreTheBackKey) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Feed({Key(SDL_KEYDOWN, code)});
    EXPECT_TRUE(Input::BackDown());
    Feed({Key(SDL_KEYDOWN, code, true)});
    EXPECT_FALSE(Input::BackDown()) << "key repeat is not a new press";
    EXPECT_TRUE(Input::BackHeld());
    Feed({Key(SDL_KEYUP, code)});
    EXPECT_FALSE(Input::BackHeld());
  }
  Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  EXPECT_FALSE(Input::BackDown());
}

// Pressed and let go between two frames: the press frame sees the key down and held, so what
// opens on a held Back (the menu's exit pop-up) opens; the release comes in the next frame.
TEST_F(SdlInputTranslatorTest, BackTappedWithinOneFrameIsHeldForThatFrame) {
  Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  EXPECT_TRUE(Input::BackDown());
  EXPECT_TRUE(Input::BackHeld());
  Feed({});
  EXPECT_FALSE(Input::BackDown());
  EXPECT_FALSE(Input::BackHeld());
  EXPECT_EQ(Input::BackPresses(), 1u);
}
