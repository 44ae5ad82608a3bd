/*
 * Checks the orthographic camera's screen and world conversions against hand-worked points, and
 * which camera Camera::main() picks. The conversion table is read in both directions, so one row
 * tests ScreenToWorldPoint and its inverse. Each case or test builds its own World.
 */
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"

namespace engine {
namespace {

struct CameraCase {
  Vec3 eye;
  float size, aspect;
  Vec3 screen, world;
};

TEST(CameraTest, ScreenAndWorldPointsMapBothWays) {
  const CameraCase cases[] = {
      // Default view: 9.6 x 6.4 units around the camera, screen origin bottom left.
      {{0, 0, -10}, 3.2f, 1.5f, {480, 320, 10}, {0, 0, 0}},
      {{0, 0, -10}, 3.2f, 1.5f, {0, 0, 0}, {-4.8f, -3.2f, -10}},
      {{0, 0, -10}, 3.2f, 1.5f, {960, 640, 0}, {4.8f, 3.2f, -10}},
      {{0, 0, -10}, 3.2f, 1.5f, {100, 500, 10}, {-3.8f, 1.8f, 0}},
      // The selection screen's camera on its second page.
      {{0, 6.4f, -10}, 3.2f, 1.5f, {480, 0, 10}, {0, 3.2f, 0}},
      // Another size and aspect still fill the whole logical screen.
      {{1, 2, -5}, 5, 2, {960, 320, 5}, {11, 2, 0}},
      {{1, 2, -5}, 5, 2, {240, 640, 0}, {-4, 7, -5}},
  };
  for (const auto& c : cases) {
    World world;
    GameObject* o = world.CreateObject("cam");
    o->SetLocalPosition(c.eye);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    cam->aspect = c.aspect;
    // Screen z is the distance in front of the eye. For pixel (100, 500) with size 3.2 and aspect
    // 1.5, x is (100/960*2-1)*4.8 = -3.8, y is (500/640*2-1)*3.2 = 1.8 and z is -10+10 = 0.
    Vec3 w = cam->ScreenToWorldPoint(c.screen);
    Vec3 s = cam->WorldToScreenPoint(c.world);
    SCOPED_TRACE(::testing::Message() << "screen " << c.screen.x << "," << c.screen.y);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    EXPECT_NEAR(w.z, c.world.z, 1e-4);
    // Floats near 960 lie about 6e-5 apart, so pixels need more slack than world units.
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
  }
}

TEST(CameraTest, MainPrefersTheTaggedActiveEnabledCamera) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* first = world.CreateObject("first")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  GameObject* taggedObject = world.CreateObject("tagged");
  taggedObject->tag = "MainCamera";
  auto* tagged = taggedObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), tagged);
  taggedObject->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  // Reactivating the object first leaves the disabled component as the only reason to fall back.
  taggedObject->SetActive(true);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace engine
