// libFuzzer harness of the scene loader: each input is a scene file, built with every component
// of the game registered and the prefabs, sprites and sounds of the content folder at hand. A bad
// file must end in one ContentError; any other exception, crash or sanitizer report is a finding.
// Built by the `fuzz` preset; scripts/fuzz-scenes.sh runs it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/sys/log.hpp"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Assets::SetRoot(COALSIDE_ASSET_DIR);
  // The loader's warnings for each case would drown the fuzzer's own lines.
  engine::Log::SetConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World world;
  const std::string json(reinterpret_cast<const char*>(data), size);
  try {
    std::unique_ptr<engine::Scene> scene =
        engine::SceneLoader::LoadSceneFromString(json, "scenes/fuzz.json");
  } catch (const engine::ContentError&) {
    // The loader's answer to a bad file.
  }
  return 0;
}
