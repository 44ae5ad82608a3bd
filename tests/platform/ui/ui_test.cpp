#include <gtest/gtest.h>

#include "platform/ui/ui.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace engine {
namespace {

using UITest = testing::UIFixture;

TEST_F(UITest, ScreenRectAndWorldCentreFollowTheHierarchy) {
  cameraObject->SetLocalPosition({0, 6.4f, -10});
  GameObject* page = AddUI("Page", {100, 50}, {400, 300});
  GameObject* item = AddUI("Item", {-20, 10}, {60, 40}, page);
  item->GetComponent<UIRect>()->pivot = {0, 0};
  GameObject* scaled = AddUI("Scaled", {0, 0}, {60, 40}, page);
  scaled->SetLocalScale({2, 0.5f, 1});
  GameObject* turned = AddUI("Turned", {0, 0}, {60, 40}, page);
  turned->SetLocalEulerAngles({0, 0, 90});
  const struct {
    GameObject* object;
    Rect screen;
    Vec2 world;
  } cases[] = {
      {page, {380, 220, 400, 300}, {1, 6.9f}},
      {item, {560, 380, 60, 40}, {1.1f, 7.2f}},
      {scaled, {520, 360, 120, 20}, {1, 6.9f}},
      {turned, {560, 340, 40, 60}, {1, 6.9f}},
  };
  world.Step(1.0 / 60);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object->name);
    Rect r = UI::ScreenRect(c.object);
    EXPECT_NEAR(r.x, c.screen.x, 1e-3);
    EXPECT_NEAR(r.y, c.screen.y, 1e-3);
    EXPECT_NEAR(r.w, c.screen.w, 1e-3);
    EXPECT_NEAR(r.h, c.screen.h, 1e-3);
    Vec3 w = UI::WorldCenter(c.object);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
  }
  // The canvas rides on the camera, so transform positions agree with the mapping.
  Vec3 p = page->position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 6.9f, 1e-4);
}

// A world-space canvas rides on its object (a bar over a moving customer), not on the camera,
// and its graphics still hit-test and draw through the camera.
TEST_F(UITest, WorldSpaceCanvasStaysWithItsObject) {
  cameraObject->SetLocalPosition({1, 0, -10});
  GameObject* customer = world.CreateObject("Customer");
  customer->SetLocalPosition({2, 1, 0});
  GameObject* bar = world.CreateObject("Bar", customer);
  bar->SetLocalScale({0.01f, 0.01f, 1});
  bar->AddComponent<Canvas>()->worldSpace = true;
  GameObject* fill = world.CreateObject("Fill", bar);
  fill->SetLocalPosition({0, 50, 0});
  fill->AddComponent<UIRect>()->size = {100, 20};
  fill->AddComponent<Image>()->raycastTarget = true;
  world.Step(1.0 / 60);
  EXPECT_EQ(bar->position(), (Vec3{2, 1, 0})) << "not moved onto the camera";
  Vec3 w = UI::WorldCenter(fill);
  EXPECT_NEAR(w.x, 2, 1e-4);
  EXPECT_NEAR(w.y, 1.5f, 1e-4);
  // World (2, 1.5) with the camera at x = 1 is screen (480 + 100, 320 + 150).
  Rect r = UI::ScreenRect(fill);
  EXPECT_NEAR(r.x + r.w / 2, 580, 1e-2);
  EXPECT_NEAR(r.y + r.h / 2, 470, 1e-2);
  EXPECT_NEAR(r.w, 100, 1e-2);
  customer->SetLocalPosition({-1, 0, 0});
  world.Step(1.0 / 60);
  EXPECT_NEAR(UI::WorldCenter(fill).x, -1, 1e-4);
}

TEST_F(UITest, RegisteredFieldsShowInDumps) {
  Text* t = AddUI("Label", {0, 0}, {100, 30})->AddComponent<Text>();
  t->text = "Coins: 20";
  const TypeInfo& type = t->type();
  ASSERT_NE(type.FindField("text"), nullptr);
  EXPECT_EQ(type.FindField("text")->write(*t), "Coins: 20");
  EXPECT_NE(type.FindField("color"), nullptr);
  EXPECT_EQ(type.FindField("raycastTarget")->write(*t), false);
  EXPECT_NE(Image::StaticType().FindField("raycastTarget"), nullptr);
  EXPECT_EQ(t->kinds() & kGraphic, kGraphic);
}

}  // namespace
}  // namespace engine
