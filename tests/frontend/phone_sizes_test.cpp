// Sizes for a phone held sideways. Every text of every scene and of every prefab that holds
// one can be read: at least 22 px on the 960 x 640 reference screen (about 13 CSS px on a phone
// 390 px tall). Every button of a level fits a fingertip: at least 0.75 world units (75
// reference px) each way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/assets.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "support/test_world.hpp"

namespace coalside::frontend_test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

constexpr float kSmallestText = 22;

// Reference pixels per unit of the object's own space: the scales between it and its canvas
// (a screen canvas has one reference pixel a unit; a world-space canvas's units are world
// units, a hundred reference pixels each). A scale of 0 is where a pop-in starts: the page is
// measured at its full size.
engine::Vec2 ReferenceScale(const GameObject& object) {
  engine::Vec2 scale{1, 1};
  bool worldCanvas = false;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<engine::Canvas>(); canvas && !worldCanvas) {
      if (!canvas->worldSpace) break;
      worldCanvas = true;
    }
    const float x = std::fabs(o->localScale().x), y = std::fabs(o->localScale().y);
    if (x > 0) scale.x *= x;
    if (y > 0) scale.y *= y;
  }
  if (worldCanvas) scale = scale * engine::Canvas::kPixelsPerUnit;
  return scale;
}

float ReferencePixels(const engine::Text& text) {
  return static_cast<float>(text.fontSize) * ReferenceScale(*text.gameObject()).y;
}

void ExpectReadable(const GameObject& root, const std::string& file) {
  std::vector<const GameObject*> stack{&root};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& child : o->children()) stack.push_back(child.get());
    for (const auto* text : o->GetComponents<engine::Text>())
      EXPECT_GE(ReferencePixels(*text), kSmallestText - 1e-3f)
          << file << ": " << o->Path() << " \"" << text->text << "\"";
  }
}

std::vector<std::string> ContentFiles(const std::string& folder) {
  std::vector<std::string> names;
  const fs::path root = fs::path(engine::Assets::Root()) / folder;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().extension() == ".json")
      names.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
  return names;
}

// A prefab with a text that builds on its own. One that names objects of a scene ("/RateUs")
// builds only in the scenes that place or use it, and is measured there.
bool StandaloneWithText(const std::string& prefab) {
  std::ifstream in(engine::SceneLoader::PrefabPath(engine::Assets::Root(), prefab));
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  return text.find("\"Text\"") != std::string::npos && text.find("\"/") == std::string::npos;
}

TEST(PhoneSizesTest, EveryTextOfEverySceneAndPrefabIsAtLeast22ReferencePixels) {
  testing_support::TestWorld tw;
  int scenes = 0, prefabs = 0;
  for (const std::string& name : ContentFiles("scenes")) {
    if (name == "build") continue;
    auto scene = engine::SceneLoader::LoadScene(name);
    for (const auto& root : scene->roots()) ExpectReadable(*root, name);
    for (const auto& t : scene->templates()) ExpectReadable(*t, name);
    ++scenes;
  }
  for (const std::string& name : ContentFiles("prefabs")) {
    if (!StandaloneWithText(name)) continue;
    engine::Scene owner("owner");
    ExpectReadable(*engine::SceneLoader::BuildPrefab(name, owner), name);
    ++prefabs;
  }
  // The walk found the content.
  EXPECT_GE(scenes, 5);
  EXPECT_GE(prefabs, 1);
}

TEST(PhoneSizesTest, EveryButtonOfALevelIsAtLeastAFingertipEachWay) {
  testing_support::TestWorld tw;
  auto scene = engine::SceneLoader::LoadScene("3.GamePlayScene");
  int buttons = 0;
  std::vector<const GameObject*> stack;
  for (const auto& root : scene->roots()) stack.push_back(root.get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& child : o->children()) stack.push_back(child.get());
    if (!o->GetComponent<engine::Button>()) continue;
    const auto* rect = o->GetComponent<engine::UIRect>();
    ASSERT_NE(rect, nullptr) << o->Path();
    const engine::Vec2 scale = ReferenceScale(*o);
    EXPECT_GE(rect->size.x * scale.x, 75 - 1e-3f) << o->Path();
    EXPECT_GE(rect->size.y * scale.y, 75 - 1e-3f) << o->Path();
    ++buttons;
  }
  EXPECT_GE(buttons, 10);
}

}  // namespace
}  // namespace coalside::frontend_test
