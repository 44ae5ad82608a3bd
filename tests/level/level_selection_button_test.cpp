/*
 * Checks the level buttons of the selection scene: which are open for given saved keys, what they
 * write into the static SelectionScene record, and that a hurried double press starts the level
 * once. Saved keys are stored before the scene is loaded, and the buttons are then inspected
 * through Button and Open. The record is shared static state, the same one SetLevel fills, so a
 * test that checks writes must first put known wrong values there.
 */
#include "level/level_selection_button.hpp"

#include <algorithm>

#include "level/level_fixture.hpp"
#include "platform/fx/animator.hpp"
#include "platform/ui/button.hpp"

namespace coalside {
namespace {

class LevelSelectionButtonTest : public LevelTest {
 protected:
  void LoadSelection() { tw().LoadScene("2.SelectionScene"); }
  // Throws because a reference cannot stand for "not found"; the test framework reports the
  // exception as a failure of the running test. The reference belongs to the loaded scene, so
  // fetch it again after another load.
  LevelSelectionButton& Button(int level) {
    auto* b = tw().Get("Levels/Level" + std::to_string(level)).GetComponent<LevelSelectionButton>();
    if (!b) throw std::runtime_error("no level button " + std::to_string(level));
    return *b;
  }
  // Open: the unlocked look shown, the button pressable and its animator running.
  bool Open(int level) {
    engine::GameObject& o = tw().Get("Levels/Level" + std::to_string(level));
    const bool look = o.Find("Unlocked")->activeSelf();
    const bool pressable = o.GetComponent<engine::Button>()->interactable;
    const bool animated = o.GetComponent<engine::Animator>()->enabled();
    // A mixed state is reported here and the look is returned anyway, so callers can compare a
    // single bool.
    EXPECT_TRUE(look == pressable && pressable == animated)
        << "level " << level << " half unlocked: look " << look << ", pressable " << pressable
        << ", animator " << animated;
    return look;
  }
};

// Level 2 opens on "LevelWon1" at exactly 1 or on "unlockAllLevels" at exactly 1; level 1 has
// an empty key and is always open.
TEST_F(LevelSelectionButtonTest, UnlockKeys) {
  struct Case {
    int won1;  // -1: absent
    int unlockAll;
    bool level2Open;
  };
  // A stored 2 counts for neither key: LevelWon1 at 2 leaves level 2 closed, and it opens in the
  // row {2, 1} through the other key alone.
  const Case cases[] = {{-1, 0, false}, {1, 0, true}, {2, 0, false}, {0, 0, false},
                        {-1, 1, true},  {2, 1, true}, {-1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "LevelWon1 " << c.won1 << ", unlockAllLevels " << c.unlockAll);
    Fresh();
    if (c.won1 >= 0) SavedProgress::Set("LevelWon1", c.won1);
    SavedProgress::Set(keys::kUnlockAllLevels, c.unlockAll);
    LoadSelection();
    // The rows rest on these two keys from the scene's data, so a change there stops the test
    // before it gives misleading results.
    ASSERT_EQ(Button(1).unlockButtonAt, "");
    ASSERT_EQ(Button(2).unlockButtonAt, "LevelWon1");
    EXPECT_TRUE(Open(1));
    EXPECT_EQ(Open(2), c.level2Open);
    // No win but level 1's is ever stored here, so levels 3 and 20 can open through the unlock-all
    // key alone.
    EXPECT_EQ(Open(3), c.unlockAll == 1);
    EXPECT_EQ(Open(20), c.unlockAll == 1);
  }
}

// A win in the gameplay scene opens exactly the next level's button on the next visit.
TEST_F(LevelSelectionButtonTest, WinningALevelOpensTheNextOne) {
  // The first level, one in the middle, and the last that still has a next one, as there are 20
  // buttons.
  for (int level : {1, 7, 19}) {
    SCOPED_TRACE(testing::Message() << "won level " << level);
    Fresh();
    // The level is set up directly rather than by its button, which would still be closed for
    // levels 7 and 19.
    SetLevel(level, 1, 60);
    Load();
    Play();
    CharacterManager::instance->numberOfCustomerServed = 1;
    End();
    ASSERT_TRUE(Shown("Canvas/WinningPage"));
    LoadSelection();
    // Wins are not filled in backwards: after winning level 7, levels 1 and 8 are open while 2 to
    // 7 stay closed.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(Open(n), n == 1 || n == level + 1) << "level " << n;
  }
}

// Every button overwrites all thirteen fields, whatever the last level left there.
TEST_F(LevelSelectionButtonTest, PressWritesTheWholeRecord) {
  LoadSelection();
  using S = SelectionScene;
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    LevelSelectionButton& b = Button(level);
    // Numbers start at -1 and flags at the opposite of the button's own, so a field that is not
    // written fails the comparison whatever its right value is.
    S::numberOfCharacterApears = S::selectedLevelNumber = S::selectedTimeForThisLevel = -1;
    S::TargetCoinsForThisLevel = -1;
    S::isBBQOn = !b.isBBQOn;
    S::isSteakOn = !b.isSteakOn;
    S::isSausageOn = !b.isSausageOn;
    S::isAppleJuiceOn = !b.isAppleJuiceOn;
    S::isOrangeJuiceOn = !b.isOrangeJuiceOn;
    S::isStrawberryJuiceOn = !b.isStrawberryJuiceOn;
    S::isPapperFriesOn = !b.isPapperFriesOn;
    S::isSaltyFriesOn = !b.isSaltyFriesOn;
    S::isSpicyFriesOn = !b.isSpicyFriesOn;
    // Called directly instead of by a press, so no level load starts and the closed buttons can be
    // checked in the same visit.
    b.WriteLevelSettings();
    EXPECT_EQ(S::numberOfCharacterApears, b.characterInScene);
    EXPECT_EQ(S::selectedLevelNumber, level);
    EXPECT_EQ(S::selectedTimeForThisLevel, b.playingTimeInScene);
    EXPECT_EQ(S::TargetCoinsForThisLevel, b.TargetCoinsForThisLevel);
    EXPECT_EQ(S::isBBQOn, b.isBBQOn);
    EXPECT_EQ(S::isSteakOn, b.isSteakOn);
    EXPECT_EQ(S::isSausageOn, b.isSausageOn);
    EXPECT_EQ(S::isAppleJuiceOn, b.isAppleJuiceOn);
    EXPECT_EQ(S::isOrangeJuiceOn, b.isOrangeJuiceOn);
    EXPECT_EQ(S::isStrawberryJuiceOn, b.isStrawberryJuiceOn);
    EXPECT_EQ(S::isPapperFriesOn, b.isPapperFriesOn);
    EXPECT_EQ(S::isSaltyFriesOn, b.isSaltyFriesOn);
    EXPECT_EQ(S::isSpicyFriesOn, b.isSpicyFriesOn);
  }
}

// Two presses in quick succession: one load of the level, with the level's settings.
TEST_F(LevelSelectionButtonTest, DoublePressLoadsOnce) {
  for (bool sameFrame : {true, false}) {
    SCOPED_TRACE(sameFrame ? "two clicks in one frame" : "two taps in consecutive frames");
    Fresh();
    LoadSelection();
    tw().Step();
    ASSERT_TRUE(Open(1));
    // Copied before the press, because the button's scene has been left by the time the value is
    // compared.
    const int customers = Button(1).characterInScene;
    if (sameFrame) {
      auto* button = tw().Get("Levels/Level1").GetComponent<engine::Button>();
      // No frame is stepped between the two clicks, so the second arrives before any per-frame
      // work could react to the first.
      button->Click();
      button->Click();
    } else {
      tw().Tap("Levels/Level1");
      tw().Tap("Levels/Level1");
    }
    EXPECT_FALSE(tw().Get("Levels/Level1").GetComponent<engine::Button>()->interactable);
    const std::vector<std::string> activated = ScenesActivated(8);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(activated.empty()) << "the press loaded nothing";
    EXPECT_EQ(activated.back(), "3.GamePlayScene");
    EXPECT_EQ(std::count(activated.begin(), activated.end(), "3.GamePlayScene"), 1);
    // At most one rather than exactly one: scenes are sampled once per step, so a loading scene
    // that came and went within a step would not be listed.
    EXPECT_LE(std::count(activated.begin(), activated.end(), "LoadingScene"), 1);
    // A second start of the level would log this line again, even if the sampled scene list did
    // not show it.
    EXPECT_EQ(LogCount("Game is in the starting state"), 1);
    EXPECT_EQ(SelectionScene::selectedLevelNumber, 1);
    EXPECT_EQ(SelectionScene::numberOfCharacterApears, customers);
  }
}

}  // namespace
}  // namespace coalside
