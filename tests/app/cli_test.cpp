// Runs the real program the way scripts and tools do, and checks its command-line contract.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/backend/headless/headless_devices.hpp"
#include "support/run_game.hpp"

namespace {

namespace fs = std::filesystem;

using Result = testing_support::GameRun;
using testing_support::RunGame;

// Each test gets its own content folder and its own save folder under root_, and hands them to the
// program through Base() or With(). A test changes the content by calling Write() again before
// RunGame. Runs within one test share the save folder, so keys saved by one are there for the
// next.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders. The remove_all below clears what an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() /
            ("coalside-cli-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "save");
    fs::create_directories(root_ / "art");
    Write("art/sprites.json", R"({"sprites": {}})");
    // "Other" is listed here but gets no file. It therefore passes as a scene name on the command
    // line and fails only when the scene is loaded.
    Write("scenes/build.json", R"({"scenes": ["Start", "Other"]})");
    // Box gives two coordinates and Label sits at 100 on the canvas. The dump test relies on both:
    // the first must come back with z = 0, the second as 1.0 world unit.
    Write("scenes/Start.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}]},
      {"name": "Box", "position": [1, 2], "tag": "Cooked",
       "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "position": [100, 0],
         "components": [{"type": "UIRect", "size": [200, 50]}, {"type": "Text", "text": "hello"}]}]}
    ]})");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a RunGame that follows can read it. An existing file is replaced. The folder must
    // already exist, as ofstream does not create one and the failure would pass unnoticed here.
    std::ofstream(root_ / rel) << text;
  }
  std::vector<std::string> Base() {
    return {"--headless", "--assets", root_.string(), "--save-dir", (root_ / "save").string()};
  }
  // The extra arguments go after the base ones. Base() builds a new vector on each call, so
  // nothing carries over from one run to the next.
  std::vector<std::string> With(std::vector<std::string> extra) {
    auto a = Base();
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  fs::path root_;
};

TEST_F(CliTest, HelpVersionAndUsageErrors) {
  Result help = RunGame({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: coalside"), std::string::npos);
  Result version = RunGame({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the very start, so this is a "starts with" check: the
  // version line has to begin with the program's name.
  EXPECT_EQ(version.output.rfind("coalside ", 0), 0u);
  Result bad = RunGame({"--frames", "x"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("Usage: coalside"), std::string::npos) << "usage comes with errors";
}

TEST_F(CliTest, DumpHoldsKeysSceneAndObjects) {
  std::string dump = (root_ / "out.json").string();
  // The second key has a space and a negative value, so it must reach the program as one argument
  // and keep both.
  Result r =
      RunGame(With({"--frames", "2", "--set", "Coins=40", "--set", "odd key=-1", "--dump", dump}));
  // Stop here on failure: parsing a dump that was not written would throw and hide the program's
  // own output.
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json d = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(d["scene"], "Start");
  EXPECT_EQ(d["keys"]["Coins"], 40);
  EXPECT_EQ(d["keys"]["odd key"], -1);
  // Looking objects up by path keeps the test independent of their order in the dump.
  std::map<std::string, nlohmann::json> byPath;
  for (auto& o : d["objects"]) byPath[o["path"]] = o;
  ASSERT_TRUE(byPath.count("Box"));
  EXPECT_EQ(byPath["Box"]["tag"], "Cooked");
  EXPECT_EQ(byPath["Box"]["position"], nlohmann::json({1.0, 2.0, 0.0}));
  EXPECT_TRUE(byPath["Box"]["components"].contains("BoxCollider2D"));
  ASSERT_TRUE(byPath.count("Canvas/Label"));
  EXPECT_EQ(byPath["Canvas/Label"]["text"], "hello");
  // Label's 100 canvas units come out as 1.0, a factor of 100. The tolerance allows for rounding
  // on the way.
  EXPECT_NEAR(byPath["Canvas/Label"]["position"][0].get<double>(), 1.0, 1e-4)
      << "UI positions are given in world units";
  // A later run sees the saved keys: they were written through.
  Result again = RunGame(With({"--frames", "1", "--dump", dump}));
  ASSERT_EQ(again.status, 0);
  // This run had no --set, so the 40 can only come from the save folder that both runs share.
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(dump))["keys"]["Coins"], 40);
}

TEST_F(CliTest, HeadlessLogLinesCarryTheFrameAndLevel) {
  Write("scenes/Start.json", R"({"objects": []})");
  Result r = RunGame(With({"--frames", "2", "--scene", "Other"}));
  // Status 3 stands for bad content and 2 for bad usage. "Other" is a listed scene, so its absent
  // file counts as content.
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("\tE\t"), std::string::npos) << r.output;
}

TEST_F(CliTest, UnknownPathInInputIsAnErrorWithTheLine) {
  Write("in.txt", "# tap something that is not there\n0.1 tap Box\n0.2 tap Canvas/Nope\n");
  Result r = RunGame(With({"--seconds", "1", "--input", (root_ / "in.txt").string()}));
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("in.txt:3: no object at path 'Canvas/Nope'"), std::string::npos)
      << r.output;
}

// Mistakes in what the command line names stop the program with status 2 and one message
// before the game starts: nothing is logged, no frame runs.
TEST_F(CliTest, BadPathsAndLevelsAreUsageErrorsBeforeTheRun) {
  Write("nan.txt", "0.5 tap Box\nnan tap Box\n");
  fs::create_directories(root_ / "folder");
  // The buttons leave a gap at 4. That gives the --level 4 case a number to miss, and makes the
  // message list a range and a single level: "1 to 3, 5".
  Write("scenes/2.SelectionScene.json", R"({"objects": [
    {"name": "One", "components": [{"type": "LevelSelectionButton", "levelNumber": "1"}]},
    {"name": "Two", "components": [{"type": "LevelSelectionButton", "levelNumber": "2"}]},
    {"name": "Three", "components": [{"type": "LevelSelectionButton", "levelNumber": "3"}]},
    {"name": "Five", "components": [{"type": "LevelSelectionButton", "levelNumber": "5"}]}
  ]})");
  const std::string dir = (root_ / "folder").string(), missing = (root_ / "none").string();
  // A FIFO with no writer, which an open would wait on for ever, and a file past the bound.
  const std::string fifo = (root_ / "fifo").string(), huge = (root_ / "huge.txt").string();
  // Without the FIFO its case would meet a plain missing file and get another message, so a
  // failure here ends the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Write("huge.txt", "0.1 tap Box\n");
  // 16u << 20 is 16777216 bytes, so the file is one byte past the limit. Growing it this way
  // avoids writing 16 MB of text.
  fs::resize_file(huge, (16u << 20) + 1);
  // Outside the content folder, where a path could lead.
  std::ofstream(root_.parent_path() / "Start.json") << R"({"objects": []})";
  // The arguments are added to those of a valid one-second run, so each case holds a single
  // mistake. The error is the full message after "coalside: ".
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  std::vector<Case> cases = {
      {{"--input", (root_ / "nan.txt").string()},
       (root_ / "nan.txt").string() + ":2: expected a time in seconds (0 or more), got 'nan'"},
      {{"--input", dir}, "cannot read input file " + dir + ": it is a folder"},
      {{"--input", missing}, "cannot read input file " + missing + ": no such file"},
      {{"--screenshot", missing + "/shot.png"},
       "cannot write the screenshot to " + missing + "/shot.png: the folder " + missing +
           " does not exist"},
      {{"--screenshot", dir, "--at", "0.5"},
       "cannot write the screenshot to " + dir + ": it is a folder"},
      {{"--screenshot", (root_ / "nan.txt/shot.png").string()},
       "cannot write the screenshot to " + (root_ / "nan.txt/shot.png").string() + ": " +
           (root_ / "nan.txt").string() + " is not a folder"},
      {{"--dump", dir}, "cannot write the dump to " + dir + ": it is a folder"},
      {{"--level", "4"}, "--level 4: there is no such level; the levels are 1 to 3, 5"},
      {{"--input", "/dev/zero"}, "cannot read input file /dev/zero: not a regular file"},
      {{"--input", fifo}, "cannot read input file " + fifo + ": not a regular file"},
      {{"--input", huge}, "cannot read input file " + huge + ": larger than 16 MB"},
      {{"--scene", "Nowhere"},
       "--scene Nowhere: there is no such scene; the scenes are Start, Other"},
      {{"--scene", "../scenes/Start"}, "--scene ../scenes/Start: a scene is named, not a path"},
      {{"--scene", "Other/../../Start"}, "--scene Other/../../Start: a scene is named, not a path"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto args = With({"--seconds", "1"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunGame(args);
    EXPECT_EQ(r.status, 2) << r.output;
    // The program's prefix and the line end are part of the search, so the message must match to
    // its last character and not just contain the text.
    EXPECT_NE(r.output.find("coalside: " + c.error + "\n"), std::string::npos) << r.output;
    // Log lines separate their fields with tabs, so output without a tab shows that nothing was
    // logged. The --level case is left out of this check and may log before its message.
    if (c.args[0] != "--level") {
      EXPECT_EQ(r.output.find('\t'), std::string::npos) << "the game started:\n" << r.output;
    }
  }
  // A missing content folder is named as such, not as a content file that is not there.
  Result noAssets = RunGame({"--headless", "--frames", "1", "--assets", missing});
  // Base() is not used here because it already names a content folder that exists.
  EXPECT_EQ(noAssets.status, 2) << noAssets.output;
  EXPECT_NE(noAssets.output.find("coalside: --assets " + missing + ": the folder does not exist"),
            std::string::npos)
      << noAssets.output;
  // A level of the table still starts.
  Result level = RunGame(With({"--frames", "2", "--level", "5", "--scene", "Start"}));
  // Level 5 lies beyond the gap, so this shows that levels are matched against the table and not
  // against a simple count of four.
  EXPECT_EQ(level.status, 0) << level.output;
}

// A screenshot or a dump that cannot be written completely fails the run with one line, and is
// never reported as written.
TEST_F(CliTest, OutputThatCannotBeWrittenFailsTheRun) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // /dev/full can be opened for writing, but each write to it fails with "no space left". The
  // fault therefore shows up only when the output is written, past the path checks made before the
  // run.
  const std::vector<Case> cases = {
      {{"--screenshot", "/dev/full", "--at", "0.5"},
       "Display: cannot write the picture to /dev/full (No space left on device)"},
      {{"--dump", "/dev/full"}, "Cannot write the dump to /dev/full (No space left on device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // At 10 fps one second is 10 frames, so the screenshot time of 0.5 falls inside the run.
    auto args = With({"--fps", "10", "--seconds", "1"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunGame(args);
    // Status 1 sets a run that started and then failed apart from a usage error (2) and bad
    // content (3).
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("\tE\t" + c.error + "\n"), std::string::npos) << r.output;
    size_t errors = 0;
    // Each search resumes one character after the last hit, so the same marker is not counted
    // twice. A hit at 7 makes the next search start at 8, and npos ends the loop.
    for (size_t at = 0; (at = r.output.find("\tE\t", at)) != std::string::npos; ++at) ++errors;
    EXPECT_EQ(errors, 1u) << r.output;
    // The success message says "written" while the errors above say "write", so this word appears
    // only if the program claims success.
    EXPECT_EQ(r.output.find("written"), std::string::npos) << r.output;
  }
}

// A headless screenshot is the frame at --at; the picture is a real PNG of the drawn scene.
TEST_F(CliTest, HeadlessScreenshotIsWrittenAtItsFrame) {
  std::string shot = (root_ / "shot.png").string();
  Result r = RunGame(With({"--fps", "10", "--seconds", "1", "--screenshot", shot, "--at", "0.5"}));
  ASSERT_EQ(r.status, 0) << r.output;
  // The number before the level is the frame: 0.5 s at 10 fps is frame 5. The run has only 10
  // frames, so a match on the tail of "15" cannot happen.
  EXPECT_NE(r.output.find("5\tI\tScreenshot written to " + shot), std::string::npos) << r.output;
  std::ifstream png(shot, std::ios::binary);
  // The extra parentheses around the first argument are needed. Without them the line would
  // declare a function and not a string.
  std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  int width = 0, height = 0;
  // The size is read from the file's own bytes, so a file that merely has the right name does not
  // pass.
  ASSERT_TRUE(engine::HeadlessRenderDevice::ReadImageSize(bytes, width, height)) << "not a PNG";
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 640);
}

// Each bad file stops the program with status 3 and one message naming the file, the JSON
// path of the fault and what was expected there.
TEST_F(CliTest, BadSceneFilesExitWithStatus3NamingFileAndPath) {
  // Scene is the whole text of Start.json for the case. An empty path, as in the syntax case,
  // leaves only ": expected" to be looked for.
  struct Case {
    const char* name;
    const char* scene;
    const char* path;      // JSON path in the message
    const char* expected;  // part of what was expected
  };
  std::vector<Case> cases = {
      {"syntax", R"({"objects": [ {"name": "a",, } ]})", "", "JSON"},
      {"objects not a list", R"({"objects": 5})", "/objects", "array"},
      {"unknown component", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type", "component"},
      {"unknown field",
       R"({"objects": [{"name": "a", "components": [{"type": "Camera", "zoom": 2}]}]})",
       "/objects/0/components/0/zoom", "field"},
      {"wrong value type",
       R"({"objects": [{"name": "a", "components": [{"type": "Camera", "aspect": "wide"}]}]})",
       "/objects/0/components/0/aspect", "a number"},
      {"bad position", R"({"objects": [{"name": "a", "position": [1]}]})", "/objects/0/position",
       "[x, y"},
      {"bad reference",
       R"({"objects": [{"name": "a", "components": [{"type": "Button", "targetGraphic": "Nowhere"}]}]})",
       "/objects/0/components/0/targetGraphic", "object"},
      {"missing sprite",
       R"({"objects": [{"name": "a", "components": [{"type": "SpriteRenderer", "sprite": "ghost"}]}]})",
       "/objects/0/components/0/sprite", "sprite"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start.json is replaced for each case, so no fault carries over to the next. The run gives no
    // --scene, and the program then begins with this one.
    Write("scenes/Start.json", c.scene);
    Result r = RunGame(With({"--frames", "2"}));
    EXPECT_EQ(r.status, 3) << r.output;
    std::string file = (root_ / "scenes" / "Start.json").string();
    EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
    // Joining the path to ": expected" makes it match only where the reported path ends.
    // "/objects" would not match a message about "/objects/0/position".
    EXPECT_NE(r.output.find(std::string(c.path) + ": expected"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}

}  // namespace
