#include "app/level_launch.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../platform/data/temp_assets.hpp"
#include "level/progress/selection_scene.hpp"

namespace coalside {
namespace {

// Level 1's button names another object of the screen, so it cannot be built alone: the whole
// screen is built for it. Level 2's can. Both must write the same settings either way.
TEST(LevelLaunchTest, ButtonBuiltAloneOrWithItsScreenWritesItsSettings) {
  engine::testing::TempAssets assets;
  assets.Write("scenes/2.SelectionScene.json", R"({"objects": [
    {"name": "Lock"},
    {"name": "Levels", "children": [
      {"name": "Level1", "components": [{"type": "LevelSelectionButton", "levelNumber": "1",
        "characterInScene": 3, "playingTimeInScene": 40, "unlockedComponent": "Lock"}]},
      {"name": "Level2", "components": [{"type": "LevelSelectionButton", "levelNumber": "2",
        "characterInScene": 7, "playingTimeInScene": 90, "isSteakOn": true}]},
      {"name": "Level5", "components": [{"type": "LevelSelectionButton", "levelNumber": "5"}]}
    ]}]})");
  struct Case {
    int level;
    int customers, seconds;
    bool steak;
  } cases[] = {{1, 3, 40, false}, {2, 7, 90, true}};
  for (const Case& c : cases) {
    SelectionScene::ResetRecord();
    std::string error;
    ASSERT_TRUE(LaunchLevel(c.level, error)) << c.level << ": " << error;
    EXPECT_EQ(SelectionScene::selectedLevelNumber, c.level);
    EXPECT_EQ(SelectionScene::numberOfCharacterApears, c.customers) << c.level;
    EXPECT_EQ(SelectionScene::selectedTimeForThisLevel, c.seconds) << c.level;
    EXPECT_EQ(SelectionScene::isSteakOn, c.steak) << c.level;
  }
  std::string error;
  LaunchFault fault = LaunchFault::None;
  EXPECT_FALSE(LaunchLevel(3, error, &fault));
  EXPECT_EQ(fault, LaunchFault::NoSuchLevel);
  EXPECT_EQ(error, "--level 3: there is no such level; the levels are 1 to 2, 5");
  SelectionScene::ResetRecord();
}

}  // namespace
}  // namespace coalside
