#include "app/level_launch.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"

namespace coalside {
namespace {

// "1 to 20", or "1 to 5, 7, 9 to 20" when numbers are missing in between.
std::string Ranges(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(numbers[i]);
    if (j > i) out += " to " + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out;
}

// The first node of the scene file, in hierarchy order, with a LevelSelectionButton entry of
// its own whose levelNumber is `number`; null when the file says it only through prefabs.
const nlohmann::json* FindButtonNode(const nlohmann::json& nodes, const std::string& number) {
  if (!nodes.is_array()) return nullptr;
  for (const nlohmann::json& node : nodes) {
    if (!node.is_object()) continue;
    if (auto list = node.find("components"); list != node.end() && list->is_array())
      for (const nlohmann::json& entry : *list)
        if (entry.is_object() && entry.value("type", nlohmann::json()) == "LevelSelectionButton" &&
            entry.value("levelNumber", nlohmann::json()) == number)
          return &node;
    if (auto children = node.find("children"); children != node.end())
      if (const nlohmann::json* hit = FindButtonNode(*children, number)) return hit;
  }
  return nullptr;
}

// Level N's button built alone from the selection scene's data, without the rest of the
// screen; null when that is not possible (the button not written out in the file, or a slip
// in it, which building the whole scene then reports in context).
std::unique_ptr<engine::Scene> BuildButtonAlone(const engine::ParsedScene& selection, int level) {
  if (!selection.doc.is_object()) return nullptr;
  auto objects = selection.doc.find("objects");
  if (objects == selection.doc.end()) return nullptr;
  const nlohmann::json* node = FindButtonNode(*objects, std::to_string(level));
  if (!node) return nullptr;
  engine::ParsedScene alone;
  alone.name = selection.name;
  alone.label = selection.label;
  alone.doc = {{"objects", nlohmann::json::array({*node})}};
  if (auto layers = selection.doc.find("sortingLayers"); layers != selection.doc.end())
    alone.doc["sortingLayers"] = *layers;
  try {
    return engine::SceneLoader::BuildScene(alone);
  } catch (const engine::ContentError&) {
    return nullptr;
  }
}

}  // namespace

bool LaunchLevel(int level, std::string& error, LaunchFault* fault) {
  auto failed = [&](LaunchFault why, std::string message) {
    error = std::move(message);
    if (fault) *fault = why;
    return false;
  };
  if (fault) *fault = LaunchFault::None;
  // The selection scene is built detached: none of its handlers run. Only the button is
  // built when the file holds it; the whole screen only to say what is wrong.
  // The button's prefab is read as it is built, not every prefab the screen names.
  std::unique_ptr<engine::Scene> selection;
  {
    engine::ParsedScene parsed;
    parsed.name = "2.SelectionScene";
    parsed.label = engine::SceneLoader::ScenePath(engine::Assets::Root(), parsed.name);
    try {
      parsed.doc =
          engine::ParseContent(engine::ReadContentFile(parsed.label, parsed.label), parsed.label);
      selection = BuildButtonAlone(parsed, level);
    } catch (const engine::ContentError&) {
      // Loading the whole screen says what is wrong.
    }
  }
  if (!selection) selection = engine::SceneLoader::LoadScene("2.SelectionScene");
  engine::Component* button = nullptr;
  std::vector<int> numbers;
  std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
    if (auto* c = o->GetComponentByName("LevelSelectionButton")) {
      const engine::FieldInfo* field = c->type().FindField("levelNumber");
      std::string text;
      if (field && field->write) {
        auto value = field->write(*c);  // the field as the scene file holds it
        text = value.is_string() ? value.template get<std::string>() : value.dump();
      }
      int n = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec == std::errc() && end == text.data() + text.size()) numbers.push_back(n);
      if (!button && text == std::to_string(level)) button = c;
    }
    for (auto& child : o->children()) visit(child.get());
  };
  for (auto& root : selection->roots()) visit(root.get());
  // A table without levels is the scene file's fault, reported like any other slip in it.
  if (numbers.empty())
    throw engine::ContentError(
        engine::SceneLoader::ScenePath(engine::Assets::Root(), "2.SelectionScene"), "/objects",
        "level buttons (objects with a LevelSelectionButton whose levelNumber is a number)");
  if (!button)
    return failed(LaunchFault::NoSuchLevel, "--level " + std::to_string(level) +
                                                ": there is no such level; the levels are " +
                                                Ranges(numbers));
  const engine::MethodInfo* write = button->type().FindMethod("WriteLevelSettings");
  if (!write)
    return failed(LaunchFault::BadContent,
                  "--level: the level button cannot write the level settings");
  write->call(*button, nullptr);
  return true;
}

}  // namespace coalside
