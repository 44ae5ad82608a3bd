#include "platform/input/letterbox.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(Letterbox, FitsThePictureCentredOnWholePixels) {
  struct Case {
    int dw, dh;
    int x, y, w, h;
  } cases[] = {
      {960, 640, 0, 0, 960, 640},        // exact
      {1920, 1280, 0, 0, 1920, 1280},    // exact, twice the density
      {1920, 1080, 150, 0, 1620, 1080},  // wide: bars left and right
      {800, 800, 0, 133, 800, 533},      // tall: bars above and below
      {1001, 640, 20, 0, 960, 640},      // odd spare pixel goes to the right
      {0, 500, 0, 0, 0, 0},              // minimised
  };
  for (const Case& c : cases) {
    Letterbox b = Letterbox::Fit(c.dw, c.dh);
    SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh));
    EXPECT_EQ(b.x, c.x);
    EXPECT_EQ(b.y, c.y);
    EXPECT_EQ(b.w, c.w);
    EXPECT_EQ(b.h, c.h);
  }
}

TEST(Letterbox, MapsPictureCornersToScreenSpaceWithOriginBottomLeft) {
  Letterbox b = Letterbox::Fit(1920, 1080);  // picture 1620 x 1080 at x = 150
  struct Case {
    Vec2 drawable, screen;
  } cases[] = {
      {{150, 0}, {0, 640}},         // top left of the picture
      {{1770, 1080}, {960, 0}},     // bottom right
      {{960, 540}, {480, 320}},     // centre
      {{0, 1080}, {-88.8889f, 0}},  // in the left bar: outside the screen, not clamped
  };
  for (const Case& c : cases) {
    Vec2 s = b.ToScreen(c.drawable);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f);
    EXPECT_NEAR(s.y, c.screen.y, 0.01f);
    // Draw lists use the same pixels with y down; the way back lands on the same spot.
    Vec2 back = b.ToDrawable({s.x, 640 - s.y});
    EXPECT_NEAR(back.x, c.drawable.x, 0.01f);
    EXPECT_NEAR(back.y, c.drawable.y, 0.01f);
  }
  EXPECT_EQ(b.PixelSize(24), 41);  // 24 * 1.6875 rounded
  EXPECT_EQ(Letterbox::Fit(100, 50).PixelSize(1), 1);
}
