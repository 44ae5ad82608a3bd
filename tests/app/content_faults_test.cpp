// The real game on a copy of its own content with one slip in one file: it stops with exit
// status 3 and one line naming the file, the JSON path and what was expected there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_game.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so the file can be put back unchanged after its case. A
// file that cannot be opened gives an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `levels` nested nodes, for a hierarchy deeper than content may go.
std::string Tower(int levels) {
  std::string node = R"({"name": "Floor"})";
  // Builds from the inside out, each turn wrapping the text so far in one more parent. Tower(3)
  // wraps the leaf twice, and 1 gives the leaf alone.
  for (int i = 1; i < levels; ++i) node = R"({"name": "Floor", "children": [)" + node + "]}";
  return node;
}

// Works on a copy of the content under root_, so the damage done by the cases stays out of the
// real files. The copy is made once and shared by all cases, which is why each one must restore
// its file.
class ContentFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("coalside-faults-" + std::to_string(getpid()));
    fs::remove_all(root_);
    testing_support::CopyContent(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(ContentFaultsTest, EachSlipEndsInExitThreeWithOneLineNamingIt) {
  // An empty find puts a folder in the file's place, and an empty replace cuts the file off at the
  // match. Some values are picked to slip through a careless reader: 4294967299 cut down to 32
  // bits would be a harmless 3. Tower(40) passes the limit of 32 nested objects, while Tower(3000)
  // has to be stopped by the limit on nested values.
  struct Case {
    const char* what;
    std::string file;           // under the content folder
    std::string find, replace;  // the first `find` in the file becomes `replace`
    std::string start;          // "--level N" or "--scene NAME"
    // Only the end is given, so the test does not depend on where in the file the object stands.
    // Empty means that neither the file nor the path is checked.
    std::string pathEnd;        // how the JSON path in the message ends
    std::string expected;
  } cases[] = {
      {"two billion customers", "scenes/2.SelectionScene.json", R"("characterInScene": 3,)",
       R"("characterInScene": 2000000000,)", "--level 1", "/characterInScene",
       "an integer from 0 to 500"},
      {"2^32 + 3 coins for a 32-bit field", "scenes/2.SelectionScene.json",
       R"("TargetCoinsForThisLevel": 20,)", R"("TargetCoinsForThisLevel": 4294967299,)",
       "--level 1", "/TargetCoinsForThisLevel", "an integer from -2147483648 to 2147483647"},
      {"truncated prefab", "prefabs/ui/level_button.json", R"("Unlocked", "active")", "",
       "--scene 2.SelectionScene", "/", "valid JSON"},
      {"negative font size", "prefabs/ui/level_button.json", R"("fontSize": 44)",
       R"("fontSize": -44)", "--scene 2.SelectionScene", "/fontSize", "an integer from 1 to 512"},
      {"hierarchy thousands deep", "prefabs/ui/level_button.json", R"("children": [)",
       R"("children": [)" + Tower(3000) + ",", "--scene 2.SelectionScene", "",
       "values nested at most"},
      {"hierarchy past its depth", "prefabs/ui/level_button.json", R"("children": [)",
       R"("children": [)" + Tower(40) + ",", "--scene 2.SelectionScene", "/children/0",
       "objects nested at most 32 deep"},
      {"duplicate sibling on a path", "prefabs/ui/level_button.json", R"("children": [)",
       R"("children": [{"name": "Unlocked"}, )", "--scene 2.SelectionScene", "/unlockedComponent",
       "an object path (\"Unlocked\" is ambiguous: two objects named \"Unlocked\" under the "
       "object)"},
      {"unknown sorting layer", "prefabs/customers/customer_1.json",
       R"("sortingLayerName": "Customers")", R"("sortingLayerName": "Nowhere")", "--level 1",
       "/sortingLayerName", "a sorting layer of scene 3.GamePlayScene"},
      {"reference of the wrong kind", "scenes/3.GamePlayScene.json",
       R"("Canvas/StatusBar/CustomersPanel/CustomersText")", R"("Canvas/StatusBar")", "--level 1",
       "/customerCounterText", "an object with a Text"},
      {"reference to nothing", "scenes/3.GamePlayScene.json",
       R"("Canvas/StatusBar/CustomersPanel/CustomersText")", R"("Canvas/Nowhere")", "--level 1",
       "/customerCounterText", "an object with a Text (nothing at \"Canvas/Nowhere\")"},
      {"folder for an animation", "animations/order_popup.json", "", "", "--level 1", "/",
       "a readable file (a folder is in its place)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root_ / "assets" / c.file;
    // Kept so that the file can be restored at the end of the case.
    const std::string original = Read(file);
    if (c.find.empty()) {
      // The file has to go first, because a folder cannot be created under a name that is taken.
      fs::remove(file);
      fs::create_directory(file);
    } else {
      size_t at = original.find(c.find);
      // Guards against content that has moved on: without the text to replace there would be no
      // slip, and the case would test nothing.
      ASSERT_NE(at, std::string::npos) << "the content changed: no " << c.find;
      std::string changed = original;
      // A replacement that is empty cuts the file there.
      changed =
          c.replace.empty() ? changed.substr(0, at) : changed.replace(at, c.find.size(), c.replace);
      std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
    }
    std::vector<std::string> args = {"--headless",
                                     "--assets",
                                     (root_ / "assets").string(),
                                     "--save-dir",
                                     (root_ / "save").string(),
                                     "--seconds",
                                     "0.5"};
    std::istringstream start(c.start);
    // Splits at white space, so "--level 1" becomes two arguments. Scene names used here must not
    // contain spaces.
    for (std::string word; start >> word;) args.push_back(word);
    testing_support::GameRun run = testing_support::RunGame(args);

    EXPECT_EQ(run.status, 3) << run.output;
    std::istringstream lines(run.output);
    // Counts the lines that report bad content. Other log lines are skipped, and the check after
    // the loop wants exactly one, so a fault reported twice fails as well as one not reported.
    int bad = 0;
    for (std::string line; std::getline(lines, line);) {
      size_t at = line.find("Bad content: ");
      if (at == std::string::npos) continue;
      ++bad;
      // 13 is the length of "Bad content: ", so the message begins with the file name.
      const std::string message = line.substr(at + 13);
      const std::string named = (root_ / "assets" / c.file).string() + ": /";
      // Nesting too deep may be found in a prefab the faulty one is placed in.
      if (c.pathEnd.empty()) {
        EXPECT_NE(message.find(": expected " + c.expected), std::string::npos) << message;
        continue;
      }
      // The message must begin with the full file name and the slash that opens the JSON path, so
      // a fault blamed on another file does not pass.
      EXPECT_EQ(message.rfind(named, 0), 0u) << message;
      EXPECT_NE(message.find(c.pathEnd + ": expected " + c.expected), std::string::npos) << message;
    }
    EXPECT_EQ(bad, 1) << run.output;

    // A folder put in the file's place has to be removed before the original can be written back
    // under that name.
    if (fs::is_directory(file)) fs::remove(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
  }
}

}  // namespace
