#include <gtest/gtest.h>

#include "platform/input/letterbox.hpp"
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

// On a phone wider than 3:2 and on a 4:3 tablet, a corner button moves out to its corner of the
// safe area and a cover grows over the whole screen; a finger on what is drawn presses it.
TEST_F(UITest, AnchoredButtonsFollowTheScreenShape) {
  struct Restore {
    ~Restore() { Screen::SetShape({0, 0, 960, 640}, {0, 0, 960, 640}); }
  } restore;
  int clicks = 0;
  Button* pause = AddButton("Pause", {432, 286}, {60, 60}, &clicks);
  pause->gameObject()->GetComponent<UIRect>()->anchor = {1, 1};
  GameObject* cover = AddUI("Cover", {0, 0}, {960, 640});
  cover->GetComponent<UIRect>()->stretch = true;
  GameObject* middle = AddUI("Middle", {0, 0}, {100, 100});
  const struct {
    const char* shape;
    int dw, dh;
    Insets insets;
  } cases[] = {
      {"19.5:9 notched", 1688, 780, {94, 0, 94, 42}},
      {"3:2", 1920, 1280, {}},
      {"4:3", 2048, 1536, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    Letterbox box = Letterbox::Fit(c.dw, c.dh, c.insets);
    Screen::SetShape(box.visible, box.safe);
    world.Step(1.0 / 60);
    // The button keeps its distance from the safe area's top right corner.
    Rect r = UI::ScreenRect(pause->gameObject());
    EXPECT_NEAR(box.safe.x + box.safe.w - (r.x + r.w / 2), 960 - (480 + 432), 0.01f);
    EXPECT_NEAR(box.safe.y + box.safe.h - (r.y + r.h / 2), 640 - (320 + 286), 0.01f);
    for (auto [got, want] : {std::pair{UI::ScreenRect(cover), box.visible},
                             std::pair{UI::ScreenRect(middle), Rect{430, 270, 100, 100}}}) {
      EXPECT_NEAR(got.x, want.x, 0.01f);
      EXPECT_NEAR(got.y, want.y, 0.01f);
      EXPECT_NEAR(got.w, want.w, 0.01f);
      EXPECT_NEAR(got.h, want.h, 0.01f);
    }
    // A tap at the drawn button's middle, from drawable pixels through the mapping.
    Vec2 drawn = box.ToDrawable({r.x + r.w / 2, 640 - (r.y + r.h / 2)});
    Vec2 tap = box.ToScreen(drawn);
    const int before = clicks;
    Press(tap);
    Release(tap);
    EXPECT_EQ(clicks, before + 1);
  }
}

}  // namespace
}  // namespace engine
