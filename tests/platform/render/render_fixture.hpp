#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/world.hpp"
#include "platform/data/texture.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/render_service.hpp"

namespace engine::testing {

// A texture made in code: only its size and a name, no file.
inline std::shared_ptr<Texture> MakeTexture(const std::string& name, int w, int h) {
  auto t = std::make_shared<Texture>();
  t->path = name;
  t->width = w;
  t->height = h;
  return t;
}

// A world with the main camera at (0, 0, -10) and helpers to add sprites and read the list.
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
  }
  // A sprite renderer on a new object; its texture is named after the object.
  SpriteRenderer* AddSprite(const std::string& name, Vec3 at, int texW = 200, int texH = 100,
                            GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->SetLocalPosition(at);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(MakeTexture(name, texW, texH));
    return sr;
  }
  const DrawList& Frame() {
    world.Step(1.0 / 60);
    return world.Get<RenderService>().drawList();
  }
  // Names (texture paths, or "text:<text>", or "flat") of the commands, in order.
  static std::vector<std::string> Names(const DrawList& list) {
    std::vector<std::string> out;
    for (auto& c : list.commands) {
      if (c.type == DrawCommand::Type::Text)
        out.push_back("text:" + c.text);
      else
        out.push_back(c.texture ? c.texture->path : "flat");
    }
    return out;
  }

  World world;
  GameObject* cameraObject;
  Camera* camera;
};

}  // namespace engine::testing
