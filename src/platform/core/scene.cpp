/*
 * Keeps a scene's root objects in an ordered list that owns them, and its templates in a second
 * owning list. AddRoot and TakeRoot pass ownership in and out, so an object can change owner
 * without being rebuilt. Path look-ups read the roots and what hangs below them, never the
 * templates.
 */
#include "platform/core/scene.hpp"

#include <algorithm>

namespace engine {

Scene::Scene(std::string sceneName) : name(std::move(sceneName)) {}

Scene::~Scene() {
  // Implicit member destruction would delete templates_ first, as it is declared last; this order
  // deletes the roots while the templates still exist.
  roots_.clear();
  templates_.clear();
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object, size_t index) {
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  raw->ForgetWorld();
  raw->SetSceneRecursive(this);
  // The default SIZE_MAX is cut to the current count and so appends; with three roots, index 1
  // inserts before the second.
  index = std::min(index, roots_.size());
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
  return raw;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // A miss goes on to the next root of the same name.
    if (GameObject* hit = r->FindPath(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

int Scene::SortingLayerIndex(std::string_view layer) const {
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == layer) return static_cast<int>(i);
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == "Default") return static_cast<int>(i);
  return 0;
}

GameObject* Scene::AddTemplate(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  // Templates belong to no scene: they are never woken, drawn or found.
  raw->SetSceneRecursive(nullptr);
  templates_.push_back(std::move(object));
  return raw;
}

}  // namespace engine
