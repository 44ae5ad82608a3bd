#include "platform/data/string_table.hpp"

#include <gtest/gtest.h>

#include "platform/data/temp_assets.hpp"
#include "support/test_world.hpp"

namespace engine {
namespace {

class StringTableTest : public ::testing::Test {
 protected:
  ~StringTableTest() override { StringTable::Clear(); }
  int Warnings(const std::string& part) const {
    int n = 0;
    for (const auto& line : tw.log()) n += line.rfind("W ", 0) == 0 && line.find(part) != line.npos;
    return n;
  }
  testing_support::TestWorld tw;
};

TEST_F(StringTableTest, TextsAreShownByTheirTableWithWhatTheCodeFilledIn) {
  StringTable::Use("xx", {{"Next", "Siguiente"},
                          {"Coins: {0}", "Monedas: {0}"},
                          {"{0} of {1}", "{1}: {0}"},
                          {"Level", "Nivel"}});
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"Next", "Siguiente"},
      {"Coins: 120", "Monedas: 120"},
      {"Coins: -5", "Monedas: -5"},
      {"3 of 20", "20: 3"},    // placeholders may change places
      {"Level", "Nivel"},      // the exact entry, though "{0} of {1}" could not match it anyway
      {"Coins: ", "Coins: "},  // a placeholder stands for something
      {"Nextt", "Nextt"},      // missing: as written
      {"1:05", "1:05"},        // no letters: no table
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StringTable::Translate(c.text), c.shown) << c.text;
  // A missing text is said once, on one line, however often it is drawn.
  StringTable::Translate("Two\nlines");
  StringTable::Translate("Two\nlines");
  EXPECT_EQ(Warnings("No 'xx' text for 'Nextt'"), 1);
  EXPECT_EQ(Warnings("No 'xx' text for 'Two\\x0alines'"), 1);
  EXPECT_EQ(Warnings("1:05"), 0);

  StringTable::Clear();
  EXPECT_EQ(StringTable::Translate("Next"), "Next");
}

// A table that cannot be read leaves every text as written and says why on one error line.
TEST_F(StringTableTest, MissingOrBadTableKeepsTheTextsAsWritten) {
  testing::TempAssets assets;
  assets.Write("strings/ok.json", R"(// comments are fine
    { "texts": { "Yes": "Ja" } })");
  assets.Write("strings/list.json", R"({ "texts": ["Yes"] })");
  assets.Write("strings/number.json", R"({ "texts": { "Yes": 1 } })");
  assets.Write("strings/broken.json", R"({ "texts": { "Yes": )");
  ASSERT_TRUE(StringTable::Load("ok"));
  EXPECT_EQ(StringTable::Translate("Yes"), "Ja");
  for (const char* bad : {"missing", "list", "number", "broken"}) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(StringTable::Load("ok"));
    EXPECT_FALSE(StringTable::Load(bad));
    EXPECT_EQ(StringTable::Translate("Yes"), "Yes");
    EXPECT_EQ(StringTable::name(), "");
    EXPECT_TRUE(tw.Logged(std::string("The texts of '") + bad + "' cannot be read"));
  }
  EXPECT_TRUE(tw.Errors().size() == 4u);
}

}  // namespace
}  // namespace engine
