#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/scene.hpp"

namespace engine {

// A scene file read and parsed, with the prefab files it names (directly or through other
// prefabs). Making one touches no engine state, so it may happen on a worker thread.
struct ParsedScene {  // NOLINT(bugprone-exception-escape): json's noexcept move
  std::string name;
  std::string label;  // the file as named in error messages
  nlohmann::json doc;
  // Prefab documents by asset name; a prefab missing here is read while building.
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> prefabs;
};

// Builds scenes and prefabs from their JSON files ("scenes/<name>.json", "prefabs/<name>.json"
// under the asset root). Objects are built detached: no handler runs until the world makes the
// scene active. A bad file throws ContentError and nothing of it is kept.
//
// Object references are paths: from the scene roots in a scene file ("Root/Child"), from the
// prefab root in a prefab file ("." or "Bones/Head"); they are resolved once that file's tree is
// complete. {"prefab": "coin"} as a reference builds the prefab once per load as a template of
// the scene and points at its root.
class SceneLoader {
 public:
  static std::unique_ptr<Scene> LoadScene(const std::string& name);
  static std::unique_ptr<Scene> LoadSceneFromString(const std::string& json,
                                                    const std::string& fileLabel);

  // The two halves of LoadScene. `root` is the asset folder (Assets::Root() read on the main
  // thread); `progress`, when given, rises from 0 to 1 as the file and its prefabs are read.
  static ParsedScene ParseSceneFile(const std::string& root, const std::string& name,
                                    std::atomic<float>* progress = nullptr);
  static std::unique_ptr<Scene> BuildScene(const ParsedScene& parsed);

  // Builds a prefab as a template of `owner` (never active, never found), ready for
  // World::Instantiate. Each call builds a fresh one.
  static GameObject* BuildPrefab(const std::string& name, Scene& owner);

  // The picture files of the sprites a scene file names itself (not those of its prefabs), so
  // that they can be decoded ahead; empty when the scene cannot be read.
  static std::vector<std::string> PictureFilesOf(const std::string& name);

  static std::string ScenePath(const std::string& root, const std::string& name);
  static std::string PrefabPath(const std::string& root, const std::string& name);
  // Prefab names are relative paths without "..": "tray", "customers/a".
  static bool IsPrefabName(const std::string& name);
};

}  // namespace engine
