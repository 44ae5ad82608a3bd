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

// A phone at 19.5:9, the picture's own 3:2 and a 4:3 tablet, each with and without a notch.
// The picture stays where it was; the drawn part reaches the edges (up to the shapes the
// backdrops cover), and the drawable's corners map to the visible rectangle's corners.
TEST(Letterbox, TheScreenAroundThePictureAtEachShape) {
  struct Case {
    const char* shape;
    int dw, dh;
    Insets insets;
    Rect picture, view;  // drawable pixels
    Rect visible, safe;  // screen space
  } cases[] = {
      {"19.5:9",
       1688,
       780,
       {},
       {259, 0, 1170, 780},
       {0, 0, 1688, 780},
       {-212.51f, 0, 1385.03f, 640},
       {-212.51f, 0, 1385.03f, 640}},
      {"19.5:9 notched",
       1688,
       780,
       {94, 0, 94, 42},
       {259, 0, 1170, 780},
       {0, 0, 1688, 780},
       {-212.51f, 0, 1385.03f, 640},
       {-135.38f, 34.46f, 1230.77f, 605.54f}},
      {"3:2",
       1920,
       1280,
       {},
       {0, 0, 1920, 1280},
       {0, 0, 1920, 1280},
       {0, 0, 960, 640},
       {0, 0, 960, 640}},
      // A notch on a 3:2 screen takes from the picture itself: the corners move in.
      {"3:2 notched",
       1920,
       1280,
       {80, 0, 0, 0},
       {0, 0, 1920, 1280},
       {0, 0, 1920, 1280},
       {0, 0, 960, 640},
       {40, 0, 920, 640}},
      {"4:3",
       2048,
       1536,
       {},
       {0, 85, 2048, 1365},
       {0, 0, 2048, 1536},
       {0, -40.32f, 960, 720.18f},
       {0, -40.32f, 960, 720.18f}},
      // Wider than the backdrops: black past 2.25:1.
      {"3:1",
       3000,
       1000,
       {},
       {750, 0, 1500, 1000},
       {375, 0, 2250, 1000},
       {-240, 0, 1440, 640},
       {-240, 0, 1440, 640}},
  };
  auto near = [](Rect a, Rect b) {
    return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f &&
           std::abs(a.w - b.w) < 0.05f && std::abs(a.h - b.h) < 0.05f;
  };
  auto text = [](Rect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Letterbox b = Letterbox::Fit(c.dw, c.dh, c.insets);
    EXPECT_TRUE(near({float(b.x), float(b.y), float(b.w), float(b.h)}, c.picture));
    EXPECT_TRUE(near({float(b.viewX), float(b.viewY), float(b.viewW), float(b.viewH)}, c.view));
    EXPECT_TRUE(near(b.visible, c.visible)) << text(b.visible);
    EXPECT_TRUE(near(b.safe, c.safe)) << text(b.safe);
    // A touch at the drawn part's top left and bottom right corners.
    Vec2 topLeft = b.ToScreen({c.view.x, c.view.y});
    Vec2 bottomRight = b.ToScreen({c.view.x + c.view.w, c.view.y + c.view.h});
    EXPECT_NEAR(topLeft.x, c.visible.x, 0.05f);
    EXPECT_NEAR(topLeft.y, c.visible.y + c.visible.h, 0.05f);
    EXPECT_NEAR(bottomRight.x, c.visible.x + c.visible.w, 0.05f);
    EXPECT_NEAR(bottomRight.y, c.visible.y, 0.05f);
  }
}

TEST(Letterbox, InsetsLargerThanTheScreenLeaveAnEmptySafeAreaInside) {
  Letterbox b = Letterbox::Fit(1000, 500, {900, 0, 900, 0});
  EXPECT_GE(b.safe.w, 0);
  EXPECT_GE(b.safe.x, b.visible.x);
  EXPECT_LE(b.safe.x + b.safe.w, b.visible.x + b.visible.w + 0.01f);
}
