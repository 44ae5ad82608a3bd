// How the game finds its content folder: installed next to its binary, in the build tree, or
// where --assets says.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/assets.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder in which to lay out a content tree, with paths given
// relative to it. The helpers are public because the tree builders reach them through a
// ContentLookupTest reference, and a derived test class may not use protected members that way.
class ContentLookupTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "coalside-lookup-XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    std::error_code ec;
    // remove_all deletes a symbolic link and not what it points to, so a link to the source assets
    // leaves them untouched. The error_code form keeps a failed cleanup from throwing.
    fs::remove_all(root_, ec);
  }
  std::string At(const std::string& relative) const { return (root_ / relative).string(); }
  void Folder(const std::string& relative) const { fs::create_directories(root_ / relative); }
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

 protected:
  fs::path root_;
};

TEST_F(ContentLookupTest, FolderTreesAsInstalledAndAsBuilt) {
  struct Case {
    const char* name;
    // Makes only folders, the note or a stray file, never the program itself, so these lookups
    // work from the program's path alone.
    std::function<void(ContentLookupTest&)> tree;
    const char* executable;
    std::string root;  // "" when nothing is found; "@" is the temporary folder
    // In the order searched: share/coalside beside the program's folder first, then the note in
    // that folder. A hit ends the search, so when the share folder is found the note is not
    // listed.
    std::vector<std::string> tried;
  } cases[] = {
      {"installed: <prefix>/share/coalside beside <prefix>/bin",
       [](auto& t) {
         t.Folder("usr/bin");
         t.Folder("usr/share/coalside/art");
       },
       "usr/bin/coalside",
       "@/usr/share/coalside",
       {"@/usr/share/coalside"}},
      {"installed wins over a build-tree note",
       [](auto& t) {
         t.Folder("usr/share/coalside");
         t.Folder("src/assets");
         t.Write("usr/bin/coalside-content.txt", t.At("src/assets") + "\n");
       },
       "usr/bin/coalside",
       "@/usr/share/coalside",
       {"@/usr/share/coalside"}},
      {"build tree: the note names the source assets",
       [](auto& t) {
         t.Folder("src/assets");
         t.Write("build/release/coalside-content.txt", t.At("src/assets") + "\n");
       },
       "build/release/coalside_tests",
       "@/src/assets",
       {"@/build/share/coalside", "@/src/assets (named in @/build/release/coalside-content.txt)"}},
      {"build tree: a relative name, a trailing slash and a CRLF line end",
       [](auto& t) {
         t.Folder("src/assets");
         // A relative name counts from the note's own folder, so ../../ leads from build/release
         // back to the temporary root. Only the first line is used.
         t.Write("build/release/coalside-content.txt", "../../src/assets/\r\nignored\n");
       },
       "build/release/coalside",
       "@/src/assets",
       {"@/build/share/coalside", "@/src/assets (named in @/build/release/coalside-content.txt)"}},
      {"the note names a folder that is gone",
       [](auto& t) { t.Write("build/coalside-content.txt", t.At("moved/assets") + "\n"); },
       "build/coalside",
       "",
       {"@/share/coalside", "@/moved/assets (named in @/build/coalside-content.txt)"}},
      {"share/coalside is a file, not a folder, and there is no note",
       [](auto& t) { t.Write("opt/share/coalside", "x"); },
       "opt/bin/coalside",
       "",
       {"@/opt/share/coalside", "@/opt/bin/coalside-content.txt (missing or empty)"}},
      {"an empty note counts as none",
       [](auto& t) { t.Write("b/coalside-content.txt", "\n"); },
       "b/coalside",
       "",
       {"@/share/coalside", "@/b/coalside-content.txt (missing or empty)"}},
  };
  auto expand = [&](std::string s) {
    // One entry can hold "@" twice, as those with "(named in ...)" do, so the replacement repeats
    // until none is left.
    for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, root_.string());
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied between cases so that a folder from one case cannot be found by the next. The name
    // stays the same, because At and expand build their paths from root_.
    fs::remove_all(root_);
    fs::create_directories(root_);
    c.tree(*this);
    ContentLookup found = Assets::FindRoot(At(c.executable));
    EXPECT_EQ(found.root, expand(c.root));
    std::vector<std::string> tried;
    for (const std::string& t : c.tried) tried.push_back(expand(t));
    EXPECT_EQ(found.tried, tried);
  }
  EXPECT_EQ(Assets::FindRoot("").root, "") << "an unknown own path finds nothing";
}

TEST_F(ContentLookupTest, TheTestProgramFindsTheSourceAssetsFromItsBuildFolder) {
  std::string self = Assets::ExecutablePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::path(self).is_absolute());
  EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
  ContentLookup found = Assets::FindRoot(self);
  ASSERT_FALSE(found.root.empty()) << found.tried.back();
  EXPECT_TRUE(fs::equivalent(found.root, COALSIDE_ASSET_DIR));
}

struct GameRun {
  int status = -1;
  std::string output;
};

// Runs `binary` from the folder `cwd`, with stdout and stderr together.
GameRun RunIn(const fs::path& cwd, const fs::path& binary, const std::string& args) {
  // exec puts the program in the shell's place, so the status collected below is its own and a
  // death by signal is not turned into an ordinary exit code. The paths stand in single quotes and
  // may not contain one; args goes in as written, so callers quote their own.
  std::string command =
      "cd '" + cwd.string() + "' && exec '" + binary.string() + "' " + args + " 2>&1";
  GameRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  // Reads to the end of the output before pclose, so a program that prints more than the pipe
  // holds is not blocked or cut off.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.output.append(buf, n);
  int st = pclose(pipe);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The real game copied into a folder tree the way an install lays it out, run from elsewhere.
TEST_F(ContentLookupTest, TheGameRunsFromAnInstalledLayoutAndSaysWhereItLooked) {
  for (const char* prefix : {"installed", "lone"}) {
    Folder(std::string(prefix) + "/bin");
    // Copied and not linked, because /proc/self/exe resolves a link to its target, which lies
    // outside this tree.
    fs::copy_file(COALSIDE_BINARY, root_ / prefix / "bin" / "coalside");
  }
  Folder("installed/share");
  // canonical makes the target absolute; a relative one would be read from the link's own folder.
  fs::create_directory_symlink(fs::canonical(COALSIDE_ASSET_DIR),
                               root_ / "installed/share/coalside");
  Folder("elsewhere");
  Folder("save");
  std::string common = "--headless --save-dir '" + At("save") + "' ";

  GameRun installed = RunIn(root_ / "elsewhere", root_ / "installed/bin/coalside",
                            common + "--level 1 --seconds 0.5 --dump '" + At("x.json") + "'");
  EXPECT_EQ(installed.status, 0) << installed.output;
  EXPECT_TRUE(fs::is_regular_file(At("x.json")));

  // This copy has neither a share folder nor a note beside it, so it has to stop with status 3 and
  // name both places along with the option that replaces them.
  GameRun lone = RunIn(root_ / "elsewhere", root_ / "lone/bin/coalside", common + "--frames 1");
  EXPECT_EQ(lone.status, 3) << lone.output;
  for (const std::string& named :
       {At("lone/share/coalside"), At("lone/bin/coalside-content.txt"), std::string("--assets")})
    EXPECT_NE(lone.output.find(named), std::string::npos) << named << " in:\n" << lone.output;

  GameRun given = RunIn(root_ / "elsewhere", root_ / "lone/bin/coalside",
                        common + "--frames 1 --assets '" + std::string(COALSIDE_ASSET_DIR) + "'");
  EXPECT_EQ(given.status, 0) << "--assets needs no lookup\n" << given.output;
}

}  // namespace
}  // namespace engine
