/*
 * Checks the world-space box that SpriteRenderer::bounds() reports, with and without a sprite.
 * Each table row sets up a transform, optionally under a parent, and compares the box's corners
 * with worked values. The same box is then used to test Contains at and just past its edges.
 */
#include <gtest/gtest.h>

#include "platform/render/render_fixture.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace engine {
namespace {

using testing::MakeTexture;

struct BoundsCase {
  const char* name;
  Vec2 pivot;
  Vec3 position, scale;
  float rotation;
  // The child's offset (1, 0) doubles to (2, 0), turns to (0, 2) and lands at (5, 2, 1). The 1 x
  // 0.5 sprite becomes 1 wide and 2 high, giving x 4.5 to 5.5 and y 1 to 3.
  bool underParent;  // parent at (5, 0, 1), scale 2, turned 90 degrees
  Vec3 min, max;
};

// A 200 x 100 texture at 200 px per unit is a 1 x 0.5 sprite.
TEST(SpriteRendererTest, BoundsFollowPivotScaleRotationAndParent) {
  const BoundsCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0, 0, 0},
       {1, 1, 1},
       0,
       false,
       {-0.5f, -0.25f, 0},
       {0.5f, 0.25f, 0}},
      {"corner pivot", {0, 0}, {1, 2, 3}, {1, 1, 1}, 0, false, {1, 2, 3}, {2, 2.5f, 3}},
      {"top right pivot", {1, 1}, {0, 0, 0}, {1, 1, 1}, 0, false, {-1, -0.5f, 0}, {0, 0, 0}},
      {"scaled", {0.5f, 0.5f}, {0, 0, 0}, {2, 3, 1}, 0, false, {-1, -0.75f, 0}, {1, 0.75f, 0}},
      {"mirrored", {0, 0}, {0, 0, 0}, {-1, 1, 1}, 0, false, {-1, 0, 0}, {0, 0.5f, 0}},
      {"quarter turn",
       {0.5f, 0.5f},
       {0, 0, 0},
       {1, 1, 1},
       90,
       false,
       {-0.25f, -0.5f, 0},
       {0.25f, 0.5f, 0}},
      {"eighth turn",
       {0.5f, 0.5f},
       {0, 0, 0},
       {1, 1, 1},
       45,
       false,
       {-0.53033f, -0.53033f, 0},
       {0.53033f, 0.53033f, 0}},
      {"under parent", {0.5f, 0.5f}, {1, 0, 0}, {1, 1, 1}, 0, true, {4.5f, 1, 1}, {5.5f, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* parent = nullptr;
    if (c.underParent) {
      parent = world.CreateObject("parent");
      parent->SetLocalPosition({5, 0, 1});
      parent->SetLocalScale({2, 2, 1});
      parent->SetLocalEulerAngles({0, 0, 90});
    }
    GameObject* o = world.CreateObject("sprite", parent);
    o->SetLocalPosition(c.position);
    o->SetLocalScale(c.scale);
    o->SetLocalEulerAngles({0, 0, c.rotation});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(MakeTexture("t", 200, 100), 200, c.pivot);
    // The box is axis-aligned and encloses the turned sprite: at 45 degrees both half sizes are
    // (0.5 + 0.25) * 0.70711 = 0.53033. A negative scale must still give min below max.
    Bounds b = sr->bounds();
    for (auto [got, want] : {std::pair{b.min(), c.min}, std::pair{b.max(), c.max}}) {
      EXPECT_NEAR(got.x, want.x, 1e-4);
      EXPECT_NEAR(got.y, want.y, 1e-4);
      EXPECT_NEAR(got.z, want.z, 1e-4);
    }
    EXPECT_FLOAT_EQ(b.extents.z, 0);
    // Edges count as inside; a hair beyond does not.
    EXPECT_TRUE(b.Contains(b.min()));
    // The box has no depth, so a test that left out the edges would reject every point on z alone.
    EXPECT_TRUE(b.Contains(b.max()));
    EXPECT_FALSE(b.Contains(b.max() + Vec3{1e-3f, 0, 0}));
    EXPECT_FALSE(b.Contains(b.min() - Vec3{0, 1e-3f, 0}));
  }
}

TEST(SpriteRendererTest, WithoutSpriteBoundsAreAPointAtThePosition) {
  World world;
  GameObject* o = world.CreateObject("empty");
  o->SetLocalPosition({2, 3, 4});
  // With no sprite there is no size to add, yet the box must still follow the object's position.
  Bounds b = o->AddComponent<SpriteRenderer>()->bounds();
  EXPECT_EQ(b.center, (Vec3{2, 3, 4}));
  EXPECT_EQ(b.extents, (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace engine
