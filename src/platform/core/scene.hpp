#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.hpp"

namespace engine {

// A loaded scene: a forest of objects plus its drawing-layer order. Templates (prefab copies
// that scene fields point at) live beside the forest: never shown, never found, only copied.
class Scene {
 public:
  explicit Scene(std::string sceneName = "Untitled");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;
  int buildIndex = -1;
  std::vector<std::string> sortingLayers{"Default"};

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* AddRoot(std::unique_ptr<GameObject> object, size_t index = SIZE_MAX);
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);
  // "A/B/C": root named A, then direct children; hidden objects included.
  GameObject* FindPath(std::string_view path) const;
  // Layer position for drawing; unknown names sort as "Default".
  int SortingLayerIndex(std::string_view layer) const;

  GameObject* AddTemplate(std::unique_ptr<GameObject> object);
  const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }

 private:
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> templates_;
};

}  // namespace engine
