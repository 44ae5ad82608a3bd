#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Saved progress: named 32-bit integers in "<dir>/progress.db" (SQLite). Every SetInt is its own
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

  // Opens or creates "<dir>/progress.db", creating dir with its parents. Only a file that is not
  // a sound database (corrupt, not SQLite at all, a directory in its place) is renamed to
  // "<file>.corrupt-<unix time>" and replaced by a fresh store, with one warning line. A file
  // the game may read but not write (permissions, another owner, immutable, a read-only file
  // system) is read and never touched, with one warning line: the session plays on in memory.
  // Returns false (and keeps working in memory, with one line) when no file can be read at all,
  // also when another copy of the game keeps it locked. Never throws.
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
  bool HasKey(std::string_view key) const;
  // Every key with its value, sorted by key bytes.
  std::vector<std::pair<std::string, int32_t>> All() const;

  // $XDG_DATA_HOME/coalside when that is an absolute path, else ~/.local/share/coalside.
  static std::string DefaultDirectory();

 private:
  enum class Attempt { Ok, ReadOnly, Busy, Corrupt, Unusable };
  Attempt TryOpen(const std::string& path, std::string& reason);
  Attempt ReadOnlyLoad(const std::string& path, std::string& reason);
  Attempt Fail(int code, const std::string& why, std::string& reason);
  Attempt Load(std::string& reason);
  // Writes every pending key in one transaction; false (pending kept) when it cannot.
  bool Flush();
  void CloseHandles();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::string path_;
  std::map<std::string, int32_t, std::less<>> values_;
  // Keys set since the last write that reached the file; saved with the next one that does.
  std::set<std::string, std::less<>> pending_;
  // Only the first failure of a run of failed writes is logged.
  bool writeFailing_ = false;
};

}  // namespace engine
