// Cost of reading content: a 1,000-object scene file, and copies of a 60-object prefab.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/reflect.hpp"
#include "platform/data/scene_loader.hpp"

namespace engine {
namespace {

// A behaviour with the usual mix of settings and a reference up the tree.
class DataBenchLink : public Behaviour {
  ENGINE_COMPONENT(DataBenchLink)
 public:
  Ref<GameObject> owner;
  float speed = 0;
  int slot = 0;
  Color tint;
};

}  // namespace

ENGINE_REGISTER(DataBenchLink) {
  f.Field("owner", &DataBenchLink::owner)
      .Field("speed", &DataBenchLink::speed)
      .Field("slot", &DataBenchLink::slot)
      .Field("tint", &DataBenchLink::tint);
}

namespace {

using Json = nlohmann::json;

Json Node(const std::string& name, const std::string& ownerPath, int i) {
  Json sprite = {{"type", "SpriteRenderer"},
                 {"sprite", "tile"},
                 {"color", {1, 0.5, 0.25, 1}},
                 {"sortingLayerName", "Table&Item_Layer"},
                 {"sortingOrder", i % 7}};
  Json link = {{"type", "DataBenchLink"},
               {"owner", ownerPath},
               {"speed", 1.5 * i},
               {"slot", i},
               {"tint", "#ff8040"}};
  return {{"name", name},
          {"position", {0.1 * i, -0.05 * i}},
          {"components", {sprite, link}},
          {"children", Json::array()}};
}

// A whole 64 x 64 PNG: the loader reads a picture to its end before it takes it.
std::string TilePng() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x08, 0x06, 0x00, 0x00, 0x00, 0xaa,
      0x69, 0x71, 0xde, 0x00, 0x00, 0x00, 0x64, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0xed, 0xd0,
      0x31, 0x11, 0x00, 0x00, 0x08, 0x04, 0x20, 0xa3, 0x19, 0xcd, 0xe6, 0x6f, 0x0e, 0x4f, 0x06,
      0x0a, 0x50, 0x99, 0xce, 0x67, 0x25, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20,
      0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04,
      0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00,
      0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20,
      0x40, 0x80, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x01, 0x02, 0x04,
      0xdc, 0xb7, 0xdb, 0x70, 0xe2, 0x86, 0xfa, 0x63, 0x4e, 0xe5, 0x00, 0x00, 0x00, 0x00, 0x49,
      0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A temporary folder, removed when it goes, even when what fills it fails.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "coalside-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path;
};

// An asset folder with a one-sprite manifest, a 1,000-object scene and a 60-object prefab.
// The content root is set only once the folder is complete, and put back when it goes.
class BenchAssets {
 public:
  BenchAssets() {
    Write("art/tile.png", TilePng());
    Write("art/sprites.json", R"({"sprites": {"tile": {"file": "tile.png"}}})");

    // Ten roots, nine groups each, ten items per group: 1,000 objects.
    Json objects = Json::array();
    for (int r = 0; r < 10; ++r) {
      std::string root = "Root" + std::to_string(r);
      Json rootNode = Node(root, root, r);
      for (int g = 0; g < 9; ++g) {
        std::string group = "Group" + std::to_string(g);
        Json groupNode = Node(group, root, g);
        for (int i = 0; i < 10; ++i)
          groupNode["children"].push_back(Node("Item" + std::to_string(i), root + "/" + group, i));
        rootNode["children"].push_back(groupNode);
      }
      objects.push_back(rootNode);
    }
    Write("scenes/bench.json",
          Json{{"sortingLayers", {"Default", "Table&Item_Layer"}}, {"objects", objects}}.dump(2));

    // Root, five groups, 54 items: 60 objects pointing at the root and their group.
    Json prefab = Node("Tray", ".", 0);
    int count = 1;
    for (int g = 0; count < 60; ++g) {
      std::string group = "Group" + std::to_string(g);
      Json groupNode = Node(group, ".", g);
      ++count;
      for (int i = 0; i < 11 && count < 60; ++i, ++count)
        groupNode["children"].push_back(Node("Item" + std::to_string(i), group, i));
      prefab["children"].push_back(groupNode);
    }
    Write("prefabs/tray.json", prefab.dump(2));
    Assets::SetRoot(dir_.path);
  }
  ~BenchAssets() { Assets::SetRoot(previous_); }
  BenchAssets(const BenchAssets&) = delete;
  BenchAssets& operator=(const BenchAssets&) = delete;

 private:
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = dir_.path + "/" + relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  TempFolder dir_;
  // The root in use before; empty when none was found (a benchmark binary outside the tree).
  std::string previous_ = RootOrEmpty();
  static std::string RootOrEmpty() {
    try {
      return Assets::Root();
    } catch (const std::exception&) {
      return {};
    }
  }
};

size_t CountObjects(const GameObject* o) {
  size_t n = 1;
  for (auto& c : o->children()) n += CountObjects(c.get());
  return n;
}

void BM_LoadScene1000Objects(benchmark::State& state) {
  BenchAssets assets;
  World world;
  size_t objects = 0;
  for (auto _ : state) {
    auto scene = SceneLoader::LoadScene("bench");
    state.PauseTiming();
    objects = 0;
    for (auto& r : scene->roots()) objects += CountObjects(r.get());
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetLabel("read + parse + build; target <= 20 ms");
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

// The two halves, to see where the time goes.
void BM_ParseScene1000Objects(benchmark::State& state) {
  BenchAssets assets;
  for (auto _ : state)
    benchmark::DoNotOptimize(SceneLoader::ParseSceneFile(Assets::Root(), "bench"));
  state.SetLabel("read + parse (worker thread part)");
}
BENCHMARK(BM_ParseScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_BuildScene1000Objects(benchmark::State& state) {
  BenchAssets assets;
  World world;
  ParsedScene parsed = SceneLoader::ParseSceneFile(Assets::Root(), "bench");
  for (auto _ : state) {
    auto scene = SceneLoader::BuildScene(parsed);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetLabel("build (main thread part)");
}
BENCHMARK(BM_BuildScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate60ObjectPrefab(benchmark::State& state) {
  BenchAssets assets;
  World world;
  // The prefab's sprites draw on a layer of the scene it is built into.
  world.activeScene()->sortingLayers = {"Default", "Table&Item_Layer"};
  GameObject* tray = nullptr;
  try {
    tray = SceneLoader::BuildPrefab("tray", *world.activeScene());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  size_t objects = CountObjects(tray);
  for (auto _ : state) {
    GameObject* copy = world.Instantiate(tray);
    state.PauseTiming();
    world.Destroy(copy);
    world.FlushDestroyed();
    world.Step(1 / 60.0);  // clears the first-frame queue of the copies
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetLabel("World::Instantiate; target <= 50 us");
}
BENCHMARK(BM_Instantiate60ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
