/*
 * Builds small worlds holding one or two colliders and compares their bounds, point tests and
 * mutual overlap with values worked out by hand. Place sets an object's local transform and Box
 * puts a box collider on it; the case tables then vary pose, size and offset. Box and polygon go
 * through the same Collider2D calls, with edges and corners counting as inside. The last test
 * covers the size a box takes when it is added, and what a copy of it keeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/polygon_collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace engine {
namespace {

// The defaults are the identity transform, so {} in a case table means "left where it was
// created". Rotation is about z alone.
struct Pose {
  Vec3 position{0, 0, 0};
  float degrees = 0;
  Vec3 scale{1, 1, 1};
};

// The pose is set through the local setters, so under a parent it is relative to that parent.
GameObject* Place(World& world, const std::string& name, Pose pose, GameObject* parent = nullptr) {
  GameObject* o = world.CreateObject(name, parent);
  o->SetLocalPosition(pose.position);
  o->SetLocalEulerAngles({0, 0, pose.degrees});
  o->SetLocalScale(pose.scale);
  return o;
}

// Size and offset are written after AddComponent on purpose: adding the component may already have
// fitted them to a sprite, and these values must win.
BoxCollider2D* Box(GameObject* o, Vec2 size, Vec2 offset = {}) {
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = size;
  box->offset = offset;
  return box;
}

// The tolerance absorbs float rounding from turning and scaling, which exact comparison would
// report as a failure.
void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(Collider2DTest, BoxBoundsFollowPositionRotationScaleOffsetAndParent) {
  struct Case {
    const char* name;
    Pose parent;
    Pose self;
    Vec2 size, offset;
    Vec3 lo, hi;
  };
  // Half the diagonal of a unit box, sqrt(0.5 * 0.5 + 0.5 * 0.5): how far its corners reach along
  // x and y after an eighth turn.
  const float r = 0.70710678f;
  // In the parent case the child's (1, 0, 1) is scaled to (2, 0, 1), turned to (0, 2, 1), then
  // moved by (1, 0, 2) to (1, 2, 3). The unit box has side 2 there, which gives (0, 1, 3) to (2,
  // 3, 3). In the mirrored case the offset 1 becomes -1, and the lower bound must still come out
  // as the smaller number, -1.5.
  const Case cases[] = {
      {"unit box", {}, {}, {1, 1}, {}, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
      {"moved, at its z", {}, {{2, 3, 4}}, {2, 1}, {}, {1, 2.5f, 4}, {3, 3.5f, 4}},
      {"quarter turn", {}, {{}, 90}, {2, 1}, {}, {-0.5f, -1, 0}, {0.5f, 1, 0}},
      {"eighth turn", {}, {{}, 45}, {1, 1}, {}, {-r, -r, 0}, {r, r, 0}},
      {"scale moves the offset",
       {},
       {{}, 0, {2, 3, 1}},
       {1, 1},
       {0.5f, 0},
       {0, -1.5f, 0},
       {2, 1.5f, 0}},
      {"mirrored", {}, {{}, 0, {-1, 1, 1}}, {1, 1}, {1, 0}, {-1.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}},
      {"turned offset", {}, {{}, 90}, {1, 1}, {1, 0}, {-0.5f, 0.5f, 0}, {0.5f, 1.5f, 0}},
      {"under a turned, scaled parent",
       {{1, 0, 2}, 90, {2, 2, 1}},
       {{1, 0, 1}},
       {1, 1},
       {},
       {0, 1, 3},
       {2, 3, 3}},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* parent = Place(world, "parent", c.parent);
    BoxCollider2D* box = Box(Place(world, "box", c.self, parent), c.size, c.offset);
    Bounds b = box->bounds();
    ExpectNear(b.min(), c.lo, c.name);
    ExpectNear(b.max(), c.hi, c.name);
    // A 2D box stays flat at its object's depth, so its bounds have no thickness.
    EXPECT_EQ(b.extents.z, 0.f) << c.name;
  }
}

TEST(Collider2DTest, OverlapPointCountsEdgesAsInside) {
  struct Case {
    const char* name;
    Pose pose;
    Vec2 size, offset;
    Vec2 point;
    bool inside;
  };
  // The offset box is centred at 3 + 2 = 5 and spans 4.5 to 5.5, so its own pivot at 3 is outside.
  // The diamond's edge is |x| + |y| = 0.7071: its tip lies between 0.70 and 0.72, and (0.35355339,
  // 0.35355339) falls on the edge itself, where rounding could tip the answer.
  const Case cases[] = {
      {"centre", {}, {1, 1}, {}, {0, 0}, true},
      {"right edge", {}, {1, 1}, {}, {0.5f, 0.1f}, true},
      {"corner", {}, {1, 1}, {}, {-0.5f, 0.5f}, true},
      {"just outside", {}, {1, 1}, {}, {0.501f, 0}, false},
      {"scaled edge", {{}, 0, {2, 1, 1}}, {1, 1}, {}, {1, 0}, true},
      {"scaled, beyond", {{}, 0, {2, 1, 1}}, {1, 1}, {}, {1.01f, 0}, false},
      {"offset box misses its pivot", {{3, 0, 0}}, {1, 1}, {2, 0}, {3, 0}, false},
      {"offset box", {{3, 0, 0}}, {1, 1}, {2, 0}, {5.4f, 0.4f}, true},
      {"diamond tip", {{}, 45}, {1, 1}, {}, {0.70f, 0}, true},
      {"beside the diamond tip", {{}, 45}, {1, 1}, {}, {0.72f, 0}, false},
      {"diamond edge", {{}, 45}, {1, 1}, {}, {0.35355339f, 0.35355339f}, true},
      // Inside the diamond's bounds but outside the diamond.
      {"diamond bounds corner", {{}, 45}, {1, 1}, {}, {0.6f, 0.6f}, false},
  };
  for (const Case& c : cases) {
    World world;
    BoxCollider2D* box = Box(Place(world, "box", c.pose), c.size, c.offset);
    EXPECT_EQ(box->OverlapPoint(c.point), c.inside) << c.name;
  }
}

TEST(Collider2DTest, PolygonTestsItsOwnOutlineForPoints) {
  World world;
  GameObject* o = Place(world, "l", {{10, 0, 0}, 0, {2, 2, 1}});
  auto* poly = o->AddComponent<PolygonCollider2D>();
  // An L: the square (0,0)-(2,2) with the top-right quarter cut away.
  poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The offset is added before the object's scale. World (11, 1) is 0.5, 0.5 after undoing
  // position and scale, and 1.5, 1.5 after undoing the offset, which is in the notch. World (12,
  // 0) comes back to the corner (2, 1) and so counts as inside.
  poly->offset = {-1, -1};
  struct Case {
    Vec2 point;
    bool inside;
  };
  // World = 10 + 2 * (local + offset).
  const Case cases[] = {{{9, -1}, true}, {{11, -1}, true}, {{9, 1}, true},     {{11, 1}, false},
                        {{10, 0}, true}, {{12, 0}, true},  {{12.1f, 0}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(poly->OverlapPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
  // Local 0 to 2 becomes -1 to 1 with the offset, doubles to -2 to 2, and moves to 8 to 12 along
  // x.
  ExpectNear(poly->bounds().min(), {8, -2, 0}, "polygon bounds");
  ExpectNear(poly->bounds().max(), {12, 2, 0}, "polygon bounds");

  // A polygon whose points are not set is expected to act as a unit square around its pivot,
  // corners included.
  auto* square = Place(world, "square", {})->AddComponent<PolygonCollider2D>();
  EXPECT_TRUE(square->OverlapPoint({0.5f, -0.5f}));
  EXPECT_FALSE(square->OverlapPoint({0.6f, 0}));
}

TEST(Collider2DTest, ShapesOverlapByTheirTrueOutlines) {
  struct Case {
    const char* name;
    Pose a, b;
    bool polygonB;  // b is an L polygon instead of a unit box
    bool overlap;
  };
  // The square's corner has x + y = 1, while the diamond at (1.1, 1.1) begins at 2.2 - 0.7071 =
  // 1.49, so they stay apart. Against a face its tip reaches 1.2 - 0.7071 = 0.493, just past 0.5.
  // The L's hull closes the notch along x + y = 3: the small box at 1.6 has its low corner at 1.35
  // + 1.35 = 2.7, inside, and the one at 1.9 at 3.3, outside.
  const Case cases[] = {
      {"apart", {}, {{1.1f, 0, 0}}, false, false},
      {"edges touch", {}, {{1, 0, 0}}, false, true},
      {"corners touch", {}, {{1, 1, 0}}, false, true},
      {"other depth still overlaps", {}, {{0.5f, 0, 5}}, false, true},
      // Boxes meet, the diamond's tip does not reach the square's corner.
      {"diamond beside a corner", {}, {{1.1f, 1.1f, 0}, 45}, false, false},
      {"diamond tip into a face", {}, {{1.2f, 0, 0}, 45}, false, true},
      // The L's hull covers its notch: contacts see the hull.
      {"box in the notch of an L", {{1.6f, 1.6f, 0}, 0, {0.5f, 0.5f, 1}}, {}, true, true},
      {"box beyond the hull of the L", {{1.9f, 1.9f, 0}, 0, {0.5f, 0.5f, 1}}, {}, true, false},
  };
  for (const Case& c : cases) {
    World world;
    BoxCollider2D* a = Box(Place(world, "a", c.a), {1, 1});
    GameObject* ob = Place(world, "b", c.b);
    Collider2D* b = nullptr;
    if (c.polygonB) {
      auto* poly = ob->AddComponent<PolygonCollider2D>();
      poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
      b = poly;
    } else {
      b = Box(ob, {1, 1});
    }
    // Asked both ways, because the answer must not depend on which shape is the caller.
    EXPECT_EQ(a->Overlaps(*b), c.overlap) << c.name;
    EXPECT_EQ(b->Overlaps(*a), c.overlap) << c.name;
  }
}

TEST(Collider2DTest, BoxAddedAtRunTimeCoversTheSpriteButCopiesKeepTheirSize) {
  World world;
  auto texture = std::make_shared<Texture>();
  texture->width = 400;
  texture->height = 200;

  GameObject* plain = Place(world, "plain", {});
  auto* plainBox = plain->AddComponent<BoxCollider2D>();
  EXPECT_EQ(plainBox->size, Vec2(1, 1));
  EXPECT_EQ(plainBox->offset, Vec2(0, 0));

  GameObject* item = Place(world, "item", {{1, 1, 0}, 0, {2, 2, 1}});
  // The 400 by 200 texture over 200 makes a 2 by 1 sprite that extends right and up from its
  // pivot, so its middle is at (1, 0.5). The box's fields are read with no Step in between: the
  // fit happens while the component is being added.
  item->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, 200, {0, 0});
  auto* box = item->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->size, Vec2(2, 1));
  EXPECT_EQ(box->offset, Vec2(1, 0.5f));
  Bounds drawn = item->GetComponent<SpriteRenderer>()->bounds();
  ExpectNear(box->bounds().min(), drawn.min(), "fits the sprite");
  ExpectNear(box->bounds().max(), drawn.max(), "fits the sprite");

  // A size that is neither the default nor the sprite's, so a copy that was fitted afresh would
  // show up as (2, 1).
  box->size = {3, 3};
  GameObject* copy = world.Instantiate(item);
  EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size, Vec2(3, 3));
}

}  // namespace
}  // namespace engine
