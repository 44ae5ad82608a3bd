/*
 * Checks that Image clamps its fill amount, then that filled and sliced images produce the right
 * quads. The drawing tests put one object under the fixture's canvas, change its fields and read
 * the command list of the next Frame(). Screen corners follow from a 960 x 640 screen with y down,
 * so an object at the canvas origin is centred on (480, 320).
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.hpp"

namespace engine {
namespace {

TEST(ImageTest, FillAmountStaysWithinZeroAndOneHoweverItIsSet) {
  const struct { float set, want; } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 1}};
  const FieldInfo* field = Image::StaticType().FindField("fillAmount");
  ASSERT_NE(field, nullptr);
  for (const auto& c : cases) {
    Image byCall, byFile;
    byCall.SetFillAmount(c.set);
    testing::PathContext ctx;
    // Goes through the registered field instead of the setter; both ways have to clamp, so -1 ends
    // as 0 and 2 as 1.
    field->read(byFile, c.set, ctx, "/fillAmount");
    EXPECT_FLOAT_EQ(byCall.fillAmount(), c.want) << c.set;
    EXPECT_FLOAT_EQ(byFile.fillAmount(), c.want) << c.set;
  }
}

using ImageDrawTest = testing::UIFixture;

// A 200 x 100 image whose sprite is a 400 x 200 texture, filled to a quarter.
TEST_F(ImageDrawTest, FilledImageShowsItsFractionFromItsOrigin) {
  // The full rect is (380, 270) to (580, 370). A horizontal quarter is 50 pixels and 100 texels
  // wide, from the left for origin 0 and from the right for origin 1. Vertical origin 0 is the
  // bottom: 370 - 25 = 345, texel row 150.
  struct Case {
    Image::FillMethod method;
    int origin;
    float left, top, right, bottom;  // list pixels
    Rect src;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 380, 270, 430, 370, {0, 0, 100, 200}},
      {Image::FillMethod::Horizontal, 1, 530, 270, 580, 370, {300, 0, 100, 200}},
      {Image::FillMethod::Vertical, 0, 380, 345, 580, 370, {0, 150, 400, 50}},
      {Image::FillMethod::Vertical, 1, 380, 270, 580, 295, {0, 0, 400, 50}},
  };
  Image* image = AddUI("Bar", {0, 0}, {200, 100})->AddComponent<Image>();
  image->sprite = Sprite::Create(testing::MakeTexture("bar", 400, 200));
  image->imageType = Image::Type::Filled;
  image->SetFillAmount(0.25f);
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    const DrawList& list = Frame();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& q = list.commands[0];
    EXPECT_NEAR(q.corners[0].x, c.left, 1e-3);
    EXPECT_NEAR(q.corners[0].y, c.top, 1e-3);
    EXPECT_NEAR(q.corners[2].x, c.right, 1e-3);
    EXPECT_NEAR(q.corners[2].y, c.bottom, 1e-3);
    EXPECT_EQ(q.src, c.src);
  }
  // An empty fill emits no command at all, not a quad without width.
  image->SetFillAmount(0);
  EXPECT_TRUE(Frame().commands.empty());
}

TEST_F(ImageDrawTest, SlicedImageKeepsItsCornersAndShrinksThemInSmallRects) {
  // 40-texel borders at 200 texels per unit are 20 reference pixels.
  Sprite s = Sprite::Create(testing::MakeTexture("panel", 400, 200));
  for (float& b : s.border) b = 40;
  GameObject* o = AddUI("Panel", {0, 0}, {300, 100});
  Image* image = o->AddComponent<Image>();
  image->sprite = s;
  image->imageType = Image::Type::Sliced;
  const DrawList& list = Frame();
  // Index 0 is the top left corner, 4 the centre with 400 - 2 * 40 = 320 by 200 - 2 * 40 = 120
  // texels, and 8 the bottom right corner.
  ASSERT_EQ(list.commands.size(), 9u);
  EXPECT_EQ(list.commands[0].corners[0], (Vec2{330, 270}));
  EXPECT_EQ(list.commands[0].corners[2], (Vec2{350, 290}));
  EXPECT_EQ(list.commands[0].src, (Rect{0, 0, 40, 40}));
  EXPECT_EQ(list.commands[4].src, (Rect{40, 40, 320, 120}));
  EXPECT_EQ(list.commands[8].corners[2], (Vec2{630, 370}));
  // Smaller than its borders: four corners of half the size, nothing between them.
  o->GetComponent<UIRect>()->size = {20, 20};
  const DrawList& small = Frame();
  ASSERT_EQ(small.commands.size(), 4u);
  EXPECT_EQ(small.commands[0].corners[0], (Vec2{470, 310}));
  EXPECT_EQ(small.commands[0].corners[2], (Vec2{480, 320}));
}

}  // namespace
}  // namespace engine
