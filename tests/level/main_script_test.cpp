#include "level/main_script.hpp"

#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "level/level_fixture.hpp"

namespace coalside {
namespace {

using MainScriptTest = LevelTest;

const char* const kSections[] = {"Kitchen/BBQSection", "Kitchen/JuiceSection",
                                 "Kitchen/FriesSection", "Kitchen/FriesBesideBBQSection"};

// The first matching row of the section rule wins; any dish of a group counts for it.
TEST_F(MainScriptTest, SectionsShownByTheMenu) {
  struct Case {
    unsigned dishes;
    unsigned shown;  // bit i: container i
  };
  const Case cases[] = {
      {kBBQ | kApple, 0b0011},
      {kSausage | kStrawberry | kSalty, 0b0011},  // all three groups: barbecue and juice only
      {kSteak | kSpicy, 0b1001},
      {kBBQ | kSteak | kSausage, 0b0001},
      {kOrange | kPapper, 0b0110},
      {kApple | kOrange | kStrawberry, 0b0010},
      {kSalty, 0b0100},
      {kPapper | kSalty | kSpicy, 0b0100},
      {0, 0b0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dishes " << c.dishes);
    Fresh();
    SetLevel(1, 3, 60, 30, c.dishes);
    Load();
    for (unsigned i = 0; i < 4; ++i)
      EXPECT_EQ(Shown(kSections[i]), ((c.shown >> i) & 1) != 0) << kSections[i];
  }
}

// The boost sends three more customers; the level's own number stays on the starting page.
TEST_F(MainScriptTest, ThreeMoreCustomersBoost) {
  struct Case {
    int stored;
    const char* statusBar;
    size_t queue;
  };
  const Case cases[] = {{0, "10", 10}, {1, "13", 13}, {2, "10", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"3CustomerMorePower\" = " << c.stored);
    Fresh();
    SavedProgress::Set(keys::k3CustomerMorePower, c.stored);
    SetLevel(12, 10, 60);
    Load();
    EXPECT_EQ(TextOf("Canvas/StatusBar/CustomersPanel/CustomersText"), c.statusBar);
    EXPECT_EQ(TextOf("Canvas/StatusBar/CoinsPanel/CoinsText"), "0");
    EXPECT_EQ(TextOf("Canvas/StatusBar/LevelPanel/LevelNumberText"), "12");
    EXPECT_EQ(CharacterManager::instance->arrayOfCharactersInScene.size(), c.queue);
    EXPECT_EQ(SelectionScene::numberOfCharacterApears, 10);
    OpenStartingPage();
    EXPECT_EQ(TextOf("Canvas/StartingPage/CustomerNumberText"), "10");
  }
}

TEST_F(MainScriptTest, RemoveTimeBarBoostHidesItFromTheFirstFrame) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "\"RemoveTimeBarPower\" = " << stored);
    Fresh();
    SavedProgress::Set(keys::kRemoveTimeBarPower, stored);
    SetLevel(1, 3, 60);
    Load();
    EXPECT_EQ(Shown("Canvas/StatusBar/TimeBar"), stored != 1);
  }
}

TEST_F(MainScriptTest, PurchasedStationsAppear) {
  struct Case {
    const char* label;
    int burner, juicer, fryer;
  };
  const Case cases[] = {
      {"nothing bought", 0, 0, 0}, {"burner", 1, 0, 0},     {"juicer", 0, 1, 0},
      {"fryers", 0, 0, 1},         {"everything", 1, 1, 1}, {"flags at 2", 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh();
    SavedProgress::Set(keys::kIsBurnerPurchased, c.burner);
    SavedProgress::Set(keys::kIsJuicerPurchased, c.juicer);
    SavedProgress::Set(keys::kIsFryerPurchased, c.fryer);
    SetLevel(1, 3, 60, 30, kBBQ | kApple | kPapper);
    Load();
    EXPECT_EQ(Shown("Kitchen/BBQSection/ExtraBurner"), c.burner == 1);
    EXPECT_EQ(Shown("Kitchen/JuiceSection/ExtraJuicer"), c.juicer == 1);
    for (const char* section : {"Kitchen/FriesSection", "Kitchen/FriesBesideBBQSection"}) {
      const std::string s = section;
      EXPECT_EQ(Shown(s + "/ExtraFryer"), c.fryer == 1) << s;
      auto* maker = tw().Get(s + "/FriesMaker").GetComponent<ClickToItemGenerationScript>();
      ASSERT_NE(maker, nullptr) << s;
      EXPECT_FLOAT_EQ(maker->itemThatAreCurrentlyGenerate, c.fryer == 1 ? 4.0f : 2.0f) << s;
    }
  }
}

// Any non-zero value is sound on; an absent key is too.
TEST_F(MainScriptTest, SoundStatusSetsTheSceneVolume) {
  struct Case {
    bool stored;
    int value;
    float volume;
  };
  const Case cases[] = {{false, 0, 1}, {true, 0, 0}, {true, 1, 1}, {true, 2, 1}, {true, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.stored ? std::to_string(c.value) : "absent"));
    Fresh();
    if (c.stored) SavedProgress::Set(keys::kSoundStatus, c.value);
    engine::AudioListener::SetVolume(c.volume == 0 ? 1.0f : 0.0f);  // the opposite beforehand
    SetLevel(1, 3, 60);
    Load();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume);
    // Silence is the master volume: the starting page still asks for its sound.
    OpenStartingPage();
    EXPECT_EQ(SoundCount("pop_up"), 1);
  }
}

// A tutorial flag left over from an earlier scene does not freeze the new level.
TEST_F(MainScriptTest, CreationClearsTheTutorialFlag) {
  SetLevel(1, 3, 60);
  MainScript::isTutorial = true;
  Load();
  EXPECT_FALSE(MainScript::isTutorial);
}

}  // namespace
}  // namespace coalside
