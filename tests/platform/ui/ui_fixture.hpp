#pragma once
#include <string>

#include "platform/data/load_context.hpp"
#include "platform/input/input.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine::testing {

// Field reading outside the loader: object paths resolve at once against the current world;
// assets are not offered.
class PathContext : public LoadContext {
 public:
  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& expected) override {
    throw ContentError("test.json", jsonPath, expected);
  }
  void DeferObject(const std::string& path, const std::string& jsonPath,
                   std::function<bool(GameObject*)> assign, std::string expected) override {
    GameObject* o = World::Current().FindPath(path);
    if (!o || !assign(o)) Fail(jsonPath, expected);
  }
  GameObject* Template(const std::string&, const std::string& p) override { None(p); }
  Sprite LoadSprite(const std::string&, const std::string& p) override { None(p); }
  std::shared_ptr<AudioClip> LoadClip(const std::string&, const std::string& p) override {
    None(p);
  }
  std::shared_ptr<Font> LoadFont(const std::string&, const std::string& p) override { None(p); }

 private:
  [[noreturn]] static void None(const std::string& p) {
    throw ContentError("test.json", p, "no assets in this test");
  }
};

// A render fixture with a canvas and helpers for UI objects and pointer gestures.
class UIFixture : public RenderFixture {
 protected:
  UIFixture() {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // An object at `pos` canvas-local pixels (from its parent) with a `size` rectangle.
  GameObject* AddUI(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent ? parent : canvas);
    o->SetLocalPosition({pos, 0});
    o->AddComponent<UIRect>()->size = size;
    return o;
  }
  // A button with an image, counting its clicks.
  Button* AddButton(const std::string& name, Vec2 pos, Vec2 size, int* clicks,
                    GameObject* parent = nullptr) {
    GameObject* o = AddUI(name, pos, size, parent);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Press(Vec2 screen) {
    Input::Queue({Input::EventType::Down, screen});
    world.Step(1.0 / 60);
  }
  void Release(Vec2 screen) {
    Input::Queue({Input::EventType::Up, screen});
    world.Step(1.0 / 60);
  }

  GameObject* canvas;
};

}  // namespace engine::testing
