#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Saved progress: named 32-bit integers in "<dir>/progress.db" (SQLite). Every change is its own
// committed transaction, so a write that returned survives a crash or a kill. Reads come from an
// in-memory copy loaded at Open. Until Open succeeds (and after Close) the store lives in memory
// only, which is what unit tests of game code get. Main thread only.
class Store {
 public:
  // The process-wide store the game uses.
  static Store& Instance();

  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens or creates "<dir>/progress.db", creating dir with its parents. A file there that is
  // not this game's save (not SQLite, a folder, an SQLite file with other tables) is left
  // exactly as it is, with one warning: the session plays on in memory. Only a damaged save
  // (SQLite's header, failing its checks) is renamed to "<file>.corrupt-<unix time>" and
  // replaced by a fresh store, with one warning line. A save the game may read but not write
  // (permissions, another owner, immutable, a read-only file system) is read and never touched,
  // with one warning line: the session plays on in memory. A save on a full disk is read, with
  // one warning, and opened for writing again with a later change. Returns false (and keeps
  // working in memory, with one line) when no save can be read at all, also when another copy
  // of the game keeps it locked. Never throws.
  bool Open(const std::string& dir);
  // Tries once more to save what is still waiting; afterwards the store is empty and in memory.
  void Close();
  // Tries now to save what an earlier failed write left waiting, and stays open: what a clean
  // quit does first. False when a write to the file still fails.
  bool Save();
  // A file was read at Open (writable or not).
  bool IsOpen() const { return !path_.empty(); }
  // Writes go to the file (false when in memory or when the file is read-only).
  bool CanSave() const { return db_ != nullptr; }
  // Path of the file read at Open, empty when in memory.
  const std::string& Path() const { return path_; }

  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  void SetInt(std::string_view key, int32_t value);
  // Changes made where the value is kept, so that two copies of the game on one save both
  // count: each is one write transaction from the value on the file (an absent key counts as
  // 0), in 64 bits and clamped to the 32-bit range. They return the value that results.
  int32_t AddInt(std::string_view key, int64_t delta);
  // Keeps the higher of the stored value and this one (a best-of key).
  int32_t MaxInt(std::string_view key, int32_t value);
  enum class Take { Taken, TooLittle, AlreadyMarked };
  // A purchase: takes amount from key and sets mark to 1 in one write, only when the value is
  // at least amount and mark is not 1 yet, both as the file holds them when it can be written.
  Take TakeInt(std::string_view key, int64_t amount, std::string_view mark);
  bool HasKey(std::string_view key) const;
  // Every key with its value, sorted by key bytes.
  std::vector<std::pair<std::string, int32_t>> All() const;

  // Up to this size the log of changes stays beside the file when the save is closed, and a
  // save made this session is written without flushes. A session adds a few pages to it;
  // folding it into the file costs two flushes, which so come every few dozen sessions.
  static constexpr uintmax_t kLogBytesKept = 1u << 20;

  // $XDG_DATA_HOME/coalside when that is an absolute path, else ~/.local/share/coalside.
  static std::string DefaultDirectory();

 private:
  enum class Attempt { Ok, ReadOnly, Full, Busy, Corrupt, Stranger, Unusable };
  // A change waiting for the file, applied in order to the value the file holds.
  struct Change {
    enum class Kind { Set, Add, Max } kind;
    int64_t value;
  };
  struct Purchase {
    std::string_view key;
    int64_t amount;
    std::string_view mark;
    Take result;
  };
  static int32_t Apply(int64_t stored, const Change& change);
  void Queue(std::string_view key, Change change);
  // What the pending changes (and a purchase) make of the values stored (0 when absent).
  std::map<std::string, int32_t, std::less<>> Fold(
      const std::function<int64_t(const std::string&)>& stored, Purchase* purchase) const;
  // The save took these values: memory follows it, nothing waits any more.
  void Written(const std::map<std::string, int32_t, std::less<>>& written);
  // A file that another program may own: true when it is not this game's save.
  bool IsStranger(const std::string& path, std::string& reason);
  // Opens the file for writing again after a full disk; the pending changes go on top.
  void Retry();
  // The value the file holds for key (0 when absent), inside the write transaction.
  int64_t Stored(const std::string& key);
  Attempt TryOpen(const std::string& path, std::string& reason);
  Attempt ReadOnlyLoad(const std::string& path, std::string& reason);
  Attempt Fail(int code, const std::string& why, std::string& reason);
  Attempt Load(std::string& reason);
  // Writes every pending change (and the purchase) in one transaction; false (pending kept)
  // when it cannot.
  bool Flush(Purchase* purchase = nullptr);
  void CloseHandles();
  // Size of the log beside the file (0 when there is none).
  uintmax_t LogBytes() const;
  // A save made this session flushes like any other from now on.
  void EndUnsynced();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  std::string path_;
  std::map<std::string, int32_t, std::less<>> values_;
  // Changes made since the last write that reached the file; saved with the next one that does.
  std::map<std::string, std::vector<Change>, std::less<>> pending_;
  // A save read while its disk (or the browser's quota) was full: opened for writing again
  // with the next change.
  std::string retryPath_;
  // Only the first failure of a run of failed writes is logged.
  bool writeFailing_ = false;
  // A save made this session, written without flushes while its log is small.
  bool unsynced_ = false;
};

}  // namespace engine
