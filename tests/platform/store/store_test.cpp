#include "platform/store/store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return bytes;
}

// Every file and directory under root with its content, to see what Open touched.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).generic_string();
    entries[name] = entry.is_directory() ? "<dir>" : ReadAll(entry.path());
  }
  return entries;
}

// Warning and error lines, the ones a player or a bug report would see.
struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() {
    id = Log::AddSink([this](LogLevel level, const std::string& message) {
      if (level != LogLevel::Info) lines.push_back(message);
    });
  }
  ~LogCapture() { Log::RemoveSink(id); }
};

// Root ignores permissions, so an unwritable directory needs an unprivileged effective user.
class AsNobody {
 public:
  explicit AsNobody(bool wanted) {
    if (!wanted || geteuid() != 0) return;
    if (setegid(65534) != 0) return;
    if (seteuid(65534) != 0) {
      if (setegid(0) != 0) std::abort();
      return;
    }
    dropped_ = true;
  }
  ~AsNobody() {
    if (dropped_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }

 private:
  bool dropped_ = false;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/coalside-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    dir_ = (root_ / "save").string();
    file_ = (root_ / "save" / "progress.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  fs::path root_;
  std::string dir_;
  std::string file_;
};

// Keys are bound as data: quotes, SQL, control bytes, NUL and any script must round-trip.
TEST_F(StoreTest, ValuesRoundTripInMemoryAndAcrossReopen) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"Coins", 1500},
      {"", -7},
      {"nul", 1},
      {std::string("nul\0inside", 10), 2},
      {"it's\"; DROP TABLE kv; --", INT32_MIN},
      {"tab\tnew\nline", INT32_MAX},
      {"\xc3\xbf \xd0\xba\xd0\xbe\xd0\xba\xd1\x81 \xf0\x9f\x94\xa5", 0},
      {std::string(5000, 'k'), -1},
  };
  std::map<std::string, int32_t> expected(cases.begin(), cases.end());
  std::vector<std::pair<std::string, int32_t>> sorted(expected.begin(), expected.end());

  auto check = [&](const Store& store, const char* when) {
    SCOPED_TRACE(when);
    for (const auto& [key, value] : cases) {
      EXPECT_TRUE(store.HasKey(key)) << key;
      EXPECT_EQ(store.GetInt(key, 99), value) << key;
    }
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.All(), sorted);
  };
  // First a throwaway value, then the real one: the second write must replace the first.
  auto fill = [&](Store& store) {
    for (const auto& [key, value] : cases) store.SetInt(key, value ^ 0x5a5a);
    for (const auto& [key, value] : cases) store.SetInt(key, value);
  };

  Store memory;
  EXPECT_FALSE(memory.IsOpen());
  EXPECT_EQ(memory.GetInt("Coins", 3), 3);
  fill(memory);
  check(memory, "never opened");

  Store disk;
  ASSERT_TRUE(disk.Open(dir_));
  EXPECT_EQ(disk.GetInt("Coins", 3), 3);
  fill(disk);
  check(disk, "open");
  disk.Close();
  EXPECT_FALSE(disk.IsOpen());
  EXPECT_TRUE(disk.All().empty());
  LogCapture log;
  ASSERT_TRUE(disk.Open(dir_));
  check(disk, "reopened");
  EXPECT_TRUE(log.lines.empty());
}

// A write that returned is in the file even when the process dies without any clean-up.
TEST_F(StoreTest, WriteThatReturnedSurvivesProcessDeath) {
  enum class Death { Exit, Kill };
  for (Death death : {Death::Exit, Death::Kill}) {
    SCOPED_TRACE(death == Death::Exit ? "_exit" : "SIGKILL");
    fs::remove_all(dir_);
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      Store store;
      if (!store.Open(dir_)) _exit(2);
      store.SetInt("Coins", 1);
      store.SetInt("LevelWon3", 1);
      store.SetInt("Coins", 4242);
      if (death == Death::Kill) raise(SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (death == Death::Kill) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    LogCapture log;
    Store store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins", 0), 4242);
    EXPECT_EQ(store.GetInt("LevelWon3", 0), 1);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Killed at an arbitrary point of a stream of writes: the file is intact and holds at least
// every value the child had seen SetInt return for.
TEST_F(StoreTest, KillDuringWritesKeepsEveryReturnedWrite) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    close(acks[0]);
    Store store;
    if (!store.Open(dir_)) _exit(2);
    for (int32_t i = 1;; ++i) {
      store.SetInt("Counter", i);
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(acks[1]);
  int32_t last = 0;
  while (last < 50 && read(acks[0], &last, sizeof last) == sizeof last) {
  }
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(acks[0]);
  ASSERT_EQ(last, 50) << "child stopped early, status " << status;

  LogCapture log;
  Store store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_GE(store.GetInt("Counter", -1), last);
  EXPECT_TRUE(log.lines.empty());
}

// Whatever is found at the store's place, Open logs one line, never crashes, and leaves a working
// store. A bad file is moved aside intact when the directory allows it; when it does not (or the
// file is merely locked by another process) nothing on disk is touched.
TEST_F(StoreTest, UnusableFileIsMovedAsideOrLeftAloneAndAFreshStoreWorks) {
  struct Paths {
    std::string dir, file;
  };
  struct Case {
    const char* name;
    // Returns whatever must stay alive while Open runs.
    std::function<std::shared_ptr<void>(const Paths&)> setUp;
    bool opens;  // a file-backed fresh store results (else memory only)
    bool asNobody = false;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const Paths& p) {
         WriteAll(p.file, Garbage(8192));
         return nullptr;
       },
       true},
      {"header followed by garbage",
       [](const Paths& p) {
         WriteAll(p.file, std::string("SQLite format 3", 16) + Garbage(8176));
         return nullptr;
       },
       true},
      {"truncated file",
       [](const Paths& p) {
         Store store;
         store.Open(p.dir);
         for (int i = 0; i < 400; ++i) store.SetInt("LevelBestCoins" + std::to_string(i), i);
         store.Close();
         fs::resize_file(p.file, fs::file_size(p.file) / 2);
         return nullptr;
       },
       true},
      {"directory in its place",
       [](const Paths& p) {
         fs::create_directories(p.file);
         WriteAll(fs::path(p.file) / "inside", "keep me");
         return nullptr;
       },
       true},
      {"read-only file (left by another user)",
       [](const Paths& p) {
         Store store;
         store.Open(p.dir);
         store.SetInt("Coins", 5);
         store.Close();
         fs::permissions(p.dir, fs::perms::all);
         fs::permissions(p.file,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return nullptr;
       },
       true, true},
      {"locked by another process",
       [](const Paths& p) -> std::shared_ptr<void> {
         sqlite3* db = nullptr;
         sqlite3_open(p.file.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID;"
                      "INSERT INTO kv VALUES('Coins', 5); BEGIN EXCLUSIVE;"
                      "INSERT INTO kv VALUES('LevelWon1', 1);",
                      nullptr, nullptr, nullptr);
         return std::shared_ptr<sqlite3>(db, sqlite3_close);
       },
       false},
      {"garbage in an unwritable directory",
       [](const Paths& p) {
         WriteAll(p.file, Garbage(8192));
         fs::permissions(p.dir,
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return nullptr;
       },
       false, true},
      {"empty unwritable directory",
       [](const Paths& p) {
         fs::permissions(p.dir,
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return nullptr;
       },
       false, true},
      {"a file where the directory should be",
       [](const Paths& p) {
         fs::remove(p.dir);
         WriteAll(p.dir, "not a directory");
         return nullptr;
       },
       false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::shared_ptr<void> keepAlive = c.setUp({dir_, file_});
    const auto before = Snapshot(root_);

    Store store;
    LogCapture log;
    {
      AsNobody user(c.asNobody);
      if (c.asNobody && geteuid() == 0) {
        std::cout << "[ SKIPPED  ] " << c.name << ": cannot drop root privileges\n";
        continue;
      }
      EXPECT_EQ(store.Open(dir_), c.opens);
    }
    EXPECT_EQ(store.IsOpen(), c.opens);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(dir_), std::string::npos) << log.lines[0];

    // Memory or file, the store starts empty and takes writes.
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 7), 7);
    store.SetInt("Coins", 9);
    EXPECT_EQ(store.GetInt("Coins", 7), 9);
    store.Close();
    auto after = Snapshot(root_);
    keepAlive.reset();
    if (!c.opens) {
      EXPECT_EQ(after, before);
      continue;
    }
    // The old file (with its companions) sits under one new name, byte for byte.
    const std::string prefix = "save/progress.db.corrupt-";
    std::optional<std::string> aside;
    std::map<std::string, std::string> restored;
    for (const auto& [name, bytes] : after) {
      if (name.rfind(prefix, 0) == 0) {
        size_t end = name.find_first_not_of("0123456789", prefix.size());
        std::string asideName = name.substr(0, end);
        EXPECT_TRUE(!aside || *aside == asideName) << name;
        aside = asideName;
        restored["save/progress.db" + name.substr(asideName.size())] = bytes;
      } else if (name.rfind("save/progress.db", 0) != 0) {
        restored[name] = bytes;
      }
    }
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(restored, before);
    EXPECT_NE(log.lines[0].find(file_), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find((root_ / *aside).string()), std::string::npos) << log.lines[0];

    // The fresh store is a real file.
    LogCapture reopenLog;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins", 7), 9);
    EXPECT_TRUE(reopenLog.lines.empty());
  }
}

TEST(StoreDirectoryTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/data/user", "/data/user/coalside"},
      {"/data/user/", "/data/user/coalside"},
      {std::nullopt, "/home/cook/.local/share/coalside"},
      {"", "/home/cook/.local/share/coalside"},
      {"relative/data", "/home/cook/.local/share/coalside"},
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");
  setenv("HOME", "/home/cook", 1);
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(Store::DefaultDirectory(), c.expected) << (c.xdg ? *c.xdg : "<unset>");
  }
  put("XDG_DATA_HOME", xdg);
  put("HOME", home);
}

}  // namespace
}  // namespace engine
