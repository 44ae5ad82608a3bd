#include "platform/store/store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include <sstream>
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
      if (level == LogLevel::Info) return;
      EXPECT_EQ(message.find('\n'), std::string::npos)
          << "a log line must be one line: " << message;
      lines.push_back(message);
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

// A small log stays beside the file for the next session to read through and add to; one that
// grew past the bound is folded into the file when the save is closed. Either way every value
// is there after the next open.
TEST_F(StoreTest, SmallLogIsKeptAtCloseAndALargeOneFoldedIn) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large log" : "small log");
    fs::remove_all(dir_);
    int32_t writes = 0;
    {
      Store store;
      ASSERT_TRUE(store.Open(dir_));
      do {
        store.SetInt("Key" + std::to_string(writes % 50), writes);
        ++writes;
      } while (large && fs::file_size(file_ + "-wal") <= Store::kLogBytesKept);
    }
    EXPECT_EQ(fs::exists(file_ + "-wal"), !large);
    LogCapture log;
    Store store;
    ASSERT_TRUE(store.Open(dir_));
    for (int32_t i = std::max(0, writes - 50); i < writes; ++i)
      EXPECT_EQ(store.GetInt("Key" + std::to_string(i % 50), -1), i);
    // The next session adds to what was kept.
    store.SetInt("Coins", 9);
    store.Close();
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins", -1), 9);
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
// store. A damaged save is moved aside intact when the directory allows it; anything that is not
// this game's save, a save in a directory that allows no renaming, or one merely locked by
// another process is not touched at all. Saves that are sound but cannot be written are the
// next test's.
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
    const char* says = nullptr;  // in the warning
  };
  // Another program's database, written and closed by SQLite as that program would.
  auto stranger = [](const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const Paths& p) {
         WriteAll(p.file, Garbage(8192));
         return nullptr;
       },
       false, false, "not this game's save (not an SQLite file)"},
      {"a text file",
       [](const Paths& p) {
         WriteAll(p.file, "shopping: coal, buns\n");
         return nullptr;
       },
       false, false, "not an SQLite file"},
      {"another program's database",
       [&](const Paths& p) {
         stranger(p.file,
                  "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                  "INSERT INTO notes(body) VALUES('keep me');");
         return nullptr;
       },
       false, false, "an SQLite file with table notes"},
      {"another program's database in WAL with a table named like ours",
       [&](const Paths& p) {
         stranger(p.file,
                  "PRAGMA journal_mode=WAL;"
                  "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER);"
                  "CREATE TABLE accounts(name TEXT); CREATE INDEX by_name ON accounts(name);"
                  "INSERT INTO kv VALUES('Coins', 12345);");
         return nullptr;
       },
       false, false, "an SQLite file with table accounts and 1 more"},
      {"header followed by garbage",
       [](const Paths& p) {
         WriteAll(p.file, std::string("SQLite format 3\0", 16) + Garbage(8176));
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
       false, false, "not this game's save (a folder)"},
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
      {"damaged save in an unwritable directory",
       [](const Paths& p) {
         WriteAll(p.file, std::string("SQLite format 3\0", 16) + Garbage(8176));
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
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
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
    if (c.says) {
      EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }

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

// Every file under root with its bytes and modification time.
std::map<std::string, std::string> Stamped(const fs::path& root) {
  std::map<std::string, std::string> entries = Snapshot(root);
  for (auto& [name, bytes] : entries) {
    bytes += '@';
    bytes += std::to_string(fs::last_write_time(root / name).time_since_epoch().count());
  }
  return entries;
}

// What one copy of the game saw of its save. It runs in a child process so that it may drop
// root or mount file systems without harm to the tests.
struct Seen {
  std::string skipped;  // why the situation cannot be made on this machine
  bool opened = false;
  bool canSave = false;
  int32_t coins = 0;
  int32_t coinsAfterWrite = 0;
  std::vector<std::string> warnings;
};

// Runs body in a child process; its text, or why the child failed.
struct ChildText {
  bool ok;
  std::string text;
};
ChildText InChild(const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return {false, "no pipe"};
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    const std::string text = body();
    _exit(write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, text};
}

Seen RunCopy(const std::string& dir, const std::function<std::string()>& prepare) {
  const ChildText child = InChild([&] {
    std::ostringstream report;
    std::string skipped = prepare();
    report << skipped.size() << ' ' << skipped;
    if (skipped.empty()) {
      LogCapture log;
      Store store;
      bool opened = store.Open(dir);
      report << opened << ' ' << store.CanSave() << ' ' << store.GetInt("Coins", -1) << ' ';
      // A session's worth of writes: each one plays on in memory.
      for (int32_t i = 70; i <= 77; ++i) store.SetInt("Coins", i);
      store.SetInt("LevelWon9", 1);
      report << store.GetInt("Coins", -1) << ' ';
      store.Close();
      for (const std::string& line : log.lines) report << line.size() << ' ' << line;
    }
    return report.str();
  });
  if (!child.ok) return {"child failed " + child.text};
  const std::string& text = child.text;
  std::istringstream in(text);
  auto sized = [&in]() {
    size_t size = 0;
    in >> size;
    in.get();
    std::string value(size, '\0');
    in.read(value.data(), std::streamsize(size));
    return value;
  };
  Seen seen;
  seen.skipped = sized();
  if (!seen.skipped.empty()) return seen;
  in >> seen.opened >> seen.canSave >> seen.coins >> seen.coinsAfterWrite;
  while (in >> std::ws, !in.eof()) seen.warnings.push_back(sized());
  return seen;
}

// In the child: act as an unprivileged user, as root would write through any permission.
std::string BecomeNobody() {
  if (geteuid() != 0) return "";
  if (setgid(65534) != 0 || setuid(65534) != 0) return "cannot drop root privileges";
  return "";
}

// In the child: a private view of the file system in which the save folder is read-only, which
// stops root as well.
std::string MountReadOnly(const std::string& dir) {
  if (unshare(CLONE_NEWNS) != 0) return "no mount namespace here (needs CAP_SYS_ADMIN)";
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    return "cannot bind-mount the folder read-only";
  }
  return "";
}

// The immutable attribute, which stops root as well; cleared again when it goes.
class Immutable {
 public:
  explicit Immutable(const std::string& path) : path_(path) { error_ = Set(true); }
  ~Immutable() {
    if (error_.empty()) Set(false);
  }
  const std::string& Error() const { return error_; }

 private:
  std::string Set(bool on) {
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open the file";
    int flags = 0;
    std::string error;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
      error = "the file system keeps no file attributes";
    } else {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        error =
            "cannot make the file immutable (needs CAP_LINUX_IMMUTABLE and a file system "
            "that supports it)";
      }
    }
    close(fd);
    return error;
  }
  std::string path_;
  std::string error_;
};

// A copy of the game that saved a value and was killed, leaving it in the log beside the file.
void KilledCopySaves(const std::string& dir, int32_t coins) {
  pid_t pid = fork();
  if (pid == 0) {
    Store store;
    if (!store.Open(dir)) _exit(2);
    store.SetInt("Coins", coins);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  ASSERT_TRUE(fs::exists(dir + "/progress.db-wal"));
}

// Folds the log a closed save keeps beside it into the file, as a large log is at close.
void FoldLog(const std::string& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_FALSE(fs::exists(file + "-wal"));
}

// A sound save that the game may read but not write is read, kept byte for byte, and said so in
// one line; the session plays on in memory. The writable save is the control.
TEST_F(StoreTest, SaveThatCannotBeWrittenIsReadAndNeverTouched) {
  enum class Make {
    Nothing,
    ReadOnlyFile,
    ReadOnlyFolder,
    ReadOnlyFolderWithLog,
    OtherOwner,
    ImmutableFile,
    ReadOnlyMount
  };
  struct Case {
    const char* name;
    Make make;
    bool killedCopyLog;  // the newest value is only in the log of a copy that was killed
    const char* why;     // in the warning; nullptr: the save is writable
  };
  const std::vector<Case> cases = {
      {"writable save", Make::Nothing, false, nullptr},
      {"writable save with a killed copy's log", Make::Nothing, true, nullptr},
      {"read-only file", Make::ReadOnlyFile, false, "file: Permission denied"},
      {"read-only folder, writable file", Make::ReadOnlyFolder, false, "folder: Permission denied"},
      // The log kept beside the file is all a write needs: no file is made in the folder.
      {"read-only folder, writable file and log", Make::ReadOnlyFolderWithLog, false, nullptr},
      {"file and folder of another owner", Make::OtherOwner, false, "file: Permission denied"},
      {"another owner's save with a killed copy's log", Make::OtherOwner, true,
       "file: Permission denied"},
      {"immutable file", Make::ImmutableFile, false, "file: Operation not permitted"},
      {"read-only file system", Make::ReadOnlyMount, false, "file: Read-only file system"},
      {"read-only file system with a killed copy's log", Make::ReadOnlyMount, true,
       "file: Read-only file system"},
  };
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      Store store;
      ASSERT_TRUE(store.Open(dir_));
      store.SetInt("Coins", 5);
      store.SetInt("LevelWon1", 1);
    }
    const int32_t coins = c.killedCopyLog ? 6 : 5;
    if (c.killedCopyLog) KilledCopySaves(dir_, coins);

    using fs::perms;
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
    const perms readWrite =
        readOnly | perms::owner_write | perms::group_write | perms::others_write;
    std::optional<Immutable> immutable;
    std::function<std::string()> prepare = [] { return std::string(); };
    switch (c.make) {
      case Make::Nothing:
        break;
      case Make::ReadOnlyFile:
        fs::permissions(dir_, perms::all);
        fs::permissions(file_, readOnly);
        prepare = BecomeNobody;
        break;
      case Make::ReadOnlyFolder:
      case Make::ReadOnlyFolderWithLog:
        if (c.make == Make::ReadOnlyFolder) FoldLog(file_);
        fs::permissions(dir_,
                        readOnly | perms::owner_exec | perms::group_exec | perms::others_exec);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::permissions(entry, readWrite);
        prepare = BecomeNobody;
        break;
      case Make::OtherOwner:
        prepare =
            root ? BecomeNobody : [] { return std::string("needs root to make another owner"); };
        break;
      case Make::ImmutableFile:
        immutable.emplace(file_);
        if (!immutable->Error().empty()) {
          const std::string error = immutable->Error();
          prepare = [error] { return error; };
        }
        break;
      case Make::ReadOnlyMount:
        prepare = [this] { return MountReadOnly(dir_); };
        break;
    }
    const auto before = Stamped(root_);
    const Seen seen = RunCopy(dir_, prepare);
    const auto after = Stamped(root_);
    immutable.reset();
    fs::permissions(dir_, perms::all);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::permissions(entry, readWrite);
    if (!seen.skipped.empty()) {
      std::cout << "[ SKIPPED  ] " << c.name << ": " << seen.skipped << "\n";
      continue;
    }

    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.coins, coins);
    EXPECT_EQ(seen.coinsAfterWrite, 77);
    EXPECT_EQ(seen.canSave, c.why == nullptr);
    if (c.why) {
      ASSERT_EQ(seen.warnings.size(), 1u);
      EXPECT_EQ(after, before);
      for (const std::string& part : {file_, std::string(c.why), std::string("not be saved")}) {
        EXPECT_NE(seen.warnings[0].find(part), std::string::npos) << seen.warnings[0];
      }
    } else {
      EXPECT_TRUE(seen.warnings.empty()) << seen.warnings[0];
    }
    // Back in a writable place the progress is all there, and only the writable copy added.
    LogCapture log;
    Store store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins", -1), c.why ? coins : 77);
    EXPECT_EQ(store.GetInt("LevelWon1", -1), 1);
    EXPECT_EQ(store.HasKey("LevelWon9"), c.why == nullptr);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Another copy of the game with the save open: this copy waits out the other's lock, or keeps
// its changes in memory while the lock is held and saves them once it is let go.
TEST_F(StoreTest, TwoCopiesOnOneSaveKeepEachOthersWrites) {
  enum class Other { HoldsBriefly, HoldsUntilTold };
  for (Other other : {Other::HoldsBriefly, Other::HoldsUntilTold}) {
    SCOPED_TRACE(other == Other::HoldsBriefly ? "lock held briefly" : "lock held until told");
    fs::remove_all(dir_);
    {
      Store store;
      ASSERT_TRUE(store.Open(dir_));
      store.SetInt("Coins", 5);
    }
    // The other copy is forked while this one has no connection, so they share no state.
    int toOther[2], fromOther[2];
    ASSERT_EQ(pipe(toOther), 0);
    ASSERT_EQ(pipe(fromOther), 0);
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      char byte = 0;
      sqlite3* db = nullptr;
      if (read(toOther[0], &byte, 1) != 1 || sqlite3_open(file_.c_str(), &db) != SQLITE_OK ||
          sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO kv VALUES('Other', 1)", nullptr, nullptr,
                       nullptr) != SQLITE_OK ||
          write(fromOther[1], &byte, 1) != 1) {
        _exit(2);
      }
      if (other == Other::HoldsBriefly) {
        usleep(100 * 1000);
      } else if (read(toOther[0], &byte, 1) != 1) {
        _exit(3);
      }
      _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 4);
    }
    LogCapture log;
    Store a, b;
    ASSERT_TRUE(a.Open(dir_));
    ASSERT_TRUE(b.Open(dir_));
    for (int i = 0; i < 10; ++i) {
      a.SetInt(std::string(1, 'A').append(std::to_string(i)), i);
      b.SetInt(std::string(1, 'B').append(std::to_string(i)), -i);
    }
    char byte = 1;
    ASSERT_EQ(write(toOther[1], &byte, 1), 1);
    ASSERT_EQ(read(fromOther[0], &byte, 1), 1);
    a.SetInt("Coins", 8);
    a.SetInt("LevelWon2", 1);
    EXPECT_EQ(a.GetInt("Coins", -1), 8);
    if (other == Other::HoldsUntilTold) {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find("in use by another copy"), std::string::npos) << log.lines[0];
      EXPECT_NE(log.lines[0].find(file_), std::string::npos) << log.lines[0];
      ASSERT_EQ(write(toOther[1], &byte, 1), 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {toOther[0], toOther[1], fromOther[0], fromOther[1]}) close(fd);
    // What waited in memory is saved at Close at the latest.
    a.Close();
    b.Close();
    EXPECT_EQ(log.lines.size(), other == Other::HoldsBriefly ? 0u : 1u);

    Store store;
    ASSERT_TRUE(store.Open(dir_));
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(store.GetInt("A" + std::to_string(i), -99), i);
      EXPECT_EQ(store.GetInt("B" + std::to_string(i), -99), -i);
    }
    EXPECT_EQ(store.GetInt("Coins", -1), 8);
    EXPECT_EQ(store.GetInt("LevelWon2", -1), 1);
    EXPECT_EQ(store.GetInt("Other", -1), 1);
  }
}

// Changes made on the stored value: in memory and on the file alike, in 64 bits and clamped to
// the 32-bit range at both ends, never wrapped.
TEST_F(StoreTest, ChangesAreClampedToThe32BitRange) {
  enum class Op { Add, Max };
  struct Case {
    const char* name;
    std::optional<int32_t> start;  // absent: the key is not stored
    Op op;
    int64_t value;
    int32_t expected;
  };
  constexpr int64_t kHuge = int64_t{1} << 40;
  const std::vector<Case> cases = {
      {"a win near the top", INT32_MAX - 7, Op::Add, 30, INT32_MAX},
      {"a win at the top", INT32_MAX, Op::Add, 1, INT32_MAX},
      {"a bin charge near the bottom", INT32_MIN + 5, Op::Add, -30, INT32_MIN},
      {"a bin charge on a debt", -10, Op::Add, -30, -40},
      {"more than 32 bits at once", 0, Op::Add, kHuge, INT32_MAX},
      {"less than 32 bits at once", 0, Op::Add, -kHuge, INT32_MIN},
      {"the largest change there is", INT32_MAX, Op::Add, INT64_MAX, INT32_MAX},
      {"the smallest change there is", INT32_MIN, Op::Add, INT64_MIN + INT32_MAX, INT32_MIN},
      {"an absent key counts as 0", std::nullopt, Op::Add, 30, 30},
      {"a higher best", 2, Op::Max, 3, 3},
      {"a lower best", 3, Op::Max, 1, 3},
      {"a first best", std::nullopt, Op::Max, 1, 1},
      {"a best below zero on an absent key", std::nullopt, Op::Max, -5, 0},
  };
  for (bool onFile : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onFile ? " on the file" : " in memory"));
      fs::remove_all(dir_);
      Store store;
      if (onFile) {
        ASSERT_TRUE(store.Open(dir_));
      }
      if (c.start) store.SetInt("Coins", *c.start);
      const int32_t got = c.op == Op::Add ? store.AddInt("Coins", c.value)
                                          : store.MaxInt("Coins", static_cast<int32_t>(c.value));
      EXPECT_EQ(got, c.expected);
      EXPECT_EQ(store.GetInt("Coins", 99), c.expected);
      if (!onFile) continue;
      store.Close();
      ASSERT_TRUE(store.Open(dir_));
      EXPECT_EQ(store.GetInt("Coins", 99), c.expected);
    }
  }
  // A price beyond any balance is refused, not wrapped into a refund.
  Store store;
  ASSERT_TRUE(store.Open(dir_));
  store.SetInt("Coins", INT32_MAX);
  EXPECT_EQ(store.TakeInt("Coins", kHuge, "isFryerPurchased"), Store::Take::TooLittle);
  EXPECT_EQ(store.TakeInt("Coins", INT32_MAX, "isFryerPurchased"), Store::Take::Taken);
  EXPECT_EQ(store.GetInt("Coins", -1), 0);
  EXPECT_EQ(store.TakeInt("Coins", 0, "isFryerPurchased"), Store::Take::AlreadyMarked);
}

// Two real processes play on one save at once, many times over: every coin each one adds, the
// higher of their bests, and each item bought once with coins that were there are all kept.
TEST_F(StoreTest, TwoProcessesOnOneSaveKeepBothCopiesChanges) {
  constexpr int kRounds = 12, kWins = 40, kStart = 100, kPrice = 60;
  const std::vector<std::string> items = {"isBurnerPurchased", "isFryerPurchased",
                                          "isJuicerPurchased"};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir_);
    {
      Store store;
      ASSERT_TRUE(store.Open(dir_));
      store.SetInt("Coins", kStart);
    }
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; ++copy) {
      pid_t pid = fork();
      ASSERT_NE(pid, -1);
      if (pid == 0) {
        close(gate[1]);
        char byte = 0;
        if (read(gate[0], &byte, 1) != 0) _exit(20);
        Store store;
        if (!store.Open(dir_) || !store.CanSave()) _exit(21);
        int bought = 0;
        for (int win = 0; win < kWins; ++win) {
          store.AddInt("Coins", 1);
          store.MaxInt("LevelStars1", win * 2 + copy);
          // Each copy tries every item, in its own order, between its wins.
          if (win % 10 == 5) {
            const std::string& item = items[size_t(win / 10 + copy) % items.size()];
            if (store.TakeInt("Coins", kPrice, item) == Store::Take::Taken) ++bought;
          }
        }
        store.Close();
        _exit(bought);
      }
      copies.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // both start now
    int bought = 0;
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 20) << status;
      bought += WEXITSTATUS(status);
    }
    LogCapture log;
    Store store;
    ASSERT_TRUE(store.Open(dir_));
    int flags = 0;
    for (const std::string& item : items) flags += store.GetInt(item, 0);
    EXPECT_EQ(flags, bought) << "an item was charged twice, or given away";
    EXPECT_EQ(store.GetInt("Coins", -1), kStart + 2 * kWins - kPrice * bought);
    EXPECT_GE(store.GetInt("Coins", -1), 0);
    EXPECT_EQ(store.GetInt("LevelStars1", -1), (kWins - 1) * 2 + 1);
    EXPECT_TRUE(log.lines.empty());
  }
}

// In the child: the save folder as a tiny file system of its own, private to this process.
std::string MountTiny(const std::string& dir) {
  if (unshare(CLONE_NEWNS) != 0) return "no mount namespace here (needs CAP_SYS_ADMIN)";
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) {
    return "cannot mount a small tmpfs";
  }
  return "";
}

// Fills the file system at dir to its last byte; the filler is removed to make room again.
void FillDisk(const std::string& filler) {
  int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

// A save on a disk that is full when the game starts is read and shown, said so once, and saved
// again once there is room: no change made in between is lost.
TEST_F(StoreTest, SaveOnAFullDiskIsReadAndSavedOnceThereIsRoom) {
  struct Case {
    const char* name;
    bool killedCopyLog;  // the save was left with a log beside it
  };
  const std::vector<Case> cases = {{"clean save", false}, {"save with a killed copy's log", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const ChildText child = InChild([&] {
      std::string report;
      auto say = [&](const std::string& text) { report += text + "\n"; };
      std::string skipped = MountTiny(dir_);
      if (skipped.empty()) {
        {
          Store store;
          store.Open(dir_);
          store.SetInt("Coins", 50);
          store.SetInt("LevelWon1", 1);
        }
        if (c.killedCopyLog) {
          pid_t killed = fork();
          if (killed == 0) {
            Store store;
            if (store.Open(dir_)) store.SetInt("Coins", 60);
            raise(SIGKILL);
          }
          waitpid(killed, nullptr, 0);
        }
        const int32_t saved = c.killedCopyLog ? 60 : 50;
        FillDisk(dir_ + "/filler");
        LogCapture log;
        Store store;
        if (!store.Open(dir_)) say("did not open");
        if (store.GetInt("Coins", -1) != saved)
          say("coins " + std::to_string(store.GetInt("Coins", -1)));
        if (store.GetInt("LevelWon1", -1) != 1) say("level 1 not won");
        // Changes while the disk stays full play on in memory, without another line.
        store.AddInt("Coins", 30);
        store.SetInt("LevelWon2", 1);
        if (log.lines.size() != 1 || log.lines[0].find("not being saved") == std::string::npos ||
            log.lines[0].find(dir_) == std::string::npos) {
          say("lines: " + std::to_string(log.lines.size()) +
              (log.lines.empty() ? "" : " " + log.lines[0]));
        }
        unlink((dir_ + "/filler").c_str());
        store.AddInt("Coins", 5);
        if (!store.CanSave()) say("does not save again with room");
        store.Close();
        Store again;
        again.Open(dir_);
        if (again.GetInt("Coins", -1) != saved + 35)
          say("coins after room " + std::to_string(again.GetInt("Coins", -1)));
        if (again.GetInt("LevelWon2", -1) != 1) say("level 2 lost");
        if (log.lines.size() != 1) say("more lines: " + log.lines.back());
      }
      return skipped.empty() ? report : "SKIP " + skipped;
    });
    ASSERT_TRUE(child.ok) << child.text;
    const std::string& text = child.text;
    if (text.rfind("SKIP ", 0) == 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": " << text.substr(5) << "\n";
      continue;
    }
    EXPECT_EQ(text, "");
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
