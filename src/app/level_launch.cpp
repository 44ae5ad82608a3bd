#include "app/level_launch.hpp"

#include <functional>

#include "platform/core/scene.hpp"
#include "platform/data/scene_loader.hpp"

namespace coalside {

bool LaunchLevel(int level, std::string& error) {
  // The selection scene is built detached: none of its handlers run.
  std::unique_ptr<engine::Scene> selection = engine::SceneLoader::LoadScene("2.SelectionScene");
  engine::Component* button = nullptr;
  std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
    if (button) return;
    if (auto* c = o->GetComponentByName("LevelSelectionButton")) {
      const engine::FieldInfo* number = c->type().FindField("levelNumber");
      if (number && number->write && number->write(*c) == std::to_string(level)) button = c;
    }
    for (auto& child : o->children()) visit(child.get());
  };
  for (auto& root : selection->roots()) visit(root.get());
  if (!button) {
    error = "--level " + std::to_string(level) + ": no level button with that number in 2.SelectionScene";
    return false;
  }
  const engine::MethodInfo* write = button->type().FindMethod("WriteLevelSettings");
  if (!write) {
    error = "--level: the level button cannot write the level settings";
    return false;
  }
  write->call(*button, nullptr);
  return true;
}

}  // namespace coalside
