#include "app/level_launch.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/data/assets.hpp"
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

}  // namespace

bool LaunchLevel(int level, std::string& error, LaunchFault* fault) {
  auto failed = [&](LaunchFault why, std::string message) {
    error = std::move(message);
    if (fault) *fault = why;
    return false;
  };
  if (fault) *fault = LaunchFault::None;
  // The selection scene is built detached: none of its handlers run.
  std::unique_ptr<engine::Scene> selection = engine::SceneLoader::LoadScene("2.SelectionScene");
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
