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

  // Opens or creates "<dir>/progress.db", creating dir with its parents. A corrupt or unusable
  // file is renamed to "<file>.corrupt-<unix time>" and a fresh store is created, with one
  // warning line. Returns false (and keeps working in memory, with one error line) when no file
  // can be used at all. Never throws.
  bool Open(const std::string& dir);
  // Everything is on disk already; afterwards the store is empty and in memory again.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Path of the open file, empty when in memory.
  const std::string& Path() const { return path_; }

  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  void SetInt(std::string_view key, int32_t value);
  bool HasKey(std::string_view key) const;
  // Every key with its value, sorted by key bytes.
  std::vector<std::pair<std::string, int32_t>> All() const;

  // $XDG_DATA_HOME/coalside when that is an absolute path, else ~/.local/share/coalside.
  static std::string DefaultDirectory();

 private:
  enum class Attempt { Ok, Busy, Unusable };
  Attempt TryOpen(const std::string& path, std::string& reason);
  void CloseHandles();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::string path_;
  std::map<std::string, int32_t, std::less<>> values_;
  // Only the first failure of a run of failed writes is logged.
  bool writeFailing_ = false;
};

}  // namespace engine
