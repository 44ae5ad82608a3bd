#include "platform/store/store.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/sys/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "progress.db";
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr const char* kNotSaved = "; progress will not be saved this session";

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// "<file>.corrupt-<unix time>", with "-2", "-3", ... when an earlier copy took the name.
std::string AsideName(const std::string& path) {
  std::string base =
      path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = base;
  for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Renames the file with its companions; only the main file's failure counts.
bool MoveWithCompanions(const std::string& from, const std::string& to, std::error_code& ec) {
  fs::rename(from, to, ec);
  if (ec) return false;
  for (const char* suffix : kCompanions) {
    std::error_code ignored;
    if (Exists(from + suffix)) fs::rename(from + suffix, to + suffix, ignored);
  }
  return true;
}

void RemoveWithCompanions(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  for (const char* suffix : kCompanions) fs::remove(path + suffix, ignored);
}

// Runs one statement to the end; the first column of the first row goes to firstValue.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

Store& Store::Instance() {
  static Store store;
  return store;
}

Store::Store() = default;

Store::~Store() {
  CloseHandles();
}

bool Store::Open(const std::string& dir) {
  Close();
  try {
    std::error_code ec;
    if (dir.empty()) {
      Log::Error(std::string("store: no directory given") + kNotSaved);
      return false;
    }
    fs::create_directories(dir, ec);
    if (ec) {
      Log::Error("store: cannot create directory " + dir + " (" + ec.message() + ")" + kNotSaved);
      return false;
    }
    const std::string path = (fs::path(dir) / kFileName).string();

    std::string reason;
    Attempt attempt = TryOpen(path, reason);
    if (attempt == Attempt::Ok) {
      Log::Info("store: using " + path + " (" + std::to_string(values_.size()) + " keys)");
      return true;
    }
    // Another copy of the game holds the lock: its file is fine, leave it alone.
    if (attempt == Attempt::Busy) {
      Log::Error("store: " + path + " is locked by another process (" + reason + ")" + kNotSaved);
      return false;
    }
    if (!Exists(path)) {
      Log::Error("store: cannot create " + path + " (" + reason + ")" + kNotSaved);
      return false;
    }

    const std::string aside = AsideName(path);
    if (!MoveWithCompanions(path, aside, ec)) {
      Log::Error("store: " + path + " is unusable (" + reason + ") and cannot be moved to " +
                 aside + " (" + ec.message() + ")" + kNotSaved);
      return false;
    }
    std::string freshReason;
    if (TryOpen(path, freshReason) == Attempt::Ok) {
      Log::Warning("store: " + path + " was unusable (" + reason + "); moved it to " + aside +
                   " and started a fresh store");
      return true;
    }
    // A fresh file fails too, so the trouble is the disk or the directory, not the old file:
    // put it back rather than leave the player's progress under another name.
    RemoveWithCompanions(path);
    bool restored = MoveWithCompanions(aside, path, ec);
    Log::Error("store: " + path + " is unusable (" + reason +
               ") and a fresh store cannot be created (" + freshReason + "); " +
               (restored ? "left the file in place" : "the file is now " + aside) + kNotSaved);
    return false;
  } catch (const std::exception& e) {
    CloseHandles();
    values_.clear();
    Log::Error(std::string("store: cannot open (") + e.what() + ")" + kNotSaved);
    return false;
  }
}

Store::Attempt Store::TryOpen(const std::string& path, std::string& reason) {
  values_.clear();
  int rc = SQLITE_OK;
  // Reads the message before the handle goes; a lock held elsewhere is not the file's fault.
  auto fail = [&](int code, const std::string& why) {
    reason = why;
    CloseHandles();
    values_.clear();
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Attempt::Busy : Attempt::Unusable;
  };
  auto failSql = [&](int code) {
    return fail(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  };

  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    return fail(SQLITE_CANTOPEN, "not a regular file");
  }
  rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failSql(rc);
  sqlite3_extended_result_codes(db_, 1);
  // A second copy of the game may be mid-write; wait that out rather than report a lock.
  sqlite3_busy_timeout(db_, 1000);
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "file is read-only");

  // WAL with synchronous=FULL: each commit is one append to the log plus one fsync, and a
  // committed write survives power loss. The rollback journal needs EXTRA for the same promise,
  // so it is only the fallback for file systems without shared memory.
  std::string mode;
  if ((rc = Exec(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failSql(rc);
  const char* sync = "PRAGMA synchronous=FULL";
  if (mode != "wal") {
    if ((rc = Exec(db_, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return failSql(rc);
    sync = "PRAGMA synchronous=EXTRA";
  }
  if ((rc = Exec(db_, sync)) != SQLITE_OK) return failSql(rc);

  std::string check;
  if ((rc = Exec(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return failSql(rc);
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);

  rc = Exec(db_,
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
            " WITHOUT ROWID");
  if (rc != SQLITE_OK) return failSql(rc);

  sqlite3_stmt* select = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr)) !=
      SQLITE_OK) {
    return failSql(rc);
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // Rows this game could not have written (not a 32-bit integer) read as absent.
    if (sqlite3_column_type(select, 1) != SQLITE_INTEGER) continue;
    sqlite3_int64 value = sqlite3_column_int64(select, 1);
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      continue;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    values_[std::move(key)] = static_cast<int32_t>(value);
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failSql(rc);

  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO kv(key, value) VALUES(?1, ?2)"
                          " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return failSql(rc);

  path_ = path;
  writeFailing_ = false;
  return Attempt::Ok;
}

void Store::CloseHandles() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  // The last connection to close folds the log back into the file and deletes it.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

void Store::Close() {
  CloseHandles();
  values_.clear();
  writeFailing_ = false;
}

int32_t Store::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Store::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Store::SetInt(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  if (!upsert_) return;
  // An empty view may carry a null pointer, which SQLite would bind as NULL.
  const char* text = key.data() ? key.data() : "";
  sqlite3_bind_text64(upsert_, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) {
    writeFailing_ = false;
    return;
  }
  // The value stays in memory so the session plays on; one line per run of failures.
  if (!writeFailing_) {
    Log::Error("store: cannot save \"" + std::string(key) + "\" to " + path_ + " (" + error +
               "); keeping it for this session only");
  }
  writeFailing_ = true;
}

std::vector<std::pair<std::string, int32_t>> Store::All() const {
  return {values_.begin(), values_.end()};
}

std::string Store::DefaultDirectory() {
  // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "coalside").string();
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
    home = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return "coalside";
  return (fs::path(home) / ".local/share/coalside").string();
}

}  // namespace engine
