#include "platform/store/store.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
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
// How long a write waits for another copy of the game to finish its own.
constexpr int kBusyTimeoutMs = 1000;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Whether this process may write the file (or create it, when it does not exist yet). Asks by
// path: opening and closing a descriptor would drop the locks other connections hold on it.
bool WritableByUs(const std::string& path) {
  if (Exists(path)) return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The cause as the system gives it: the file, else its folder (for the log beside it).
std::string WhyNotWritable(const std::string& path, const std::string& fallback) {
  auto why = [](const std::string& target, int mode) -> std::string {
    if (faccessat(AT_FDCWD, target.c_str(), mode, AT_EACCESS) == 0) return "";
    return std::error_code(errno, std::generic_category()).message();
  };
  if (Exists(path)) {
    if (std::string file = why(path, W_OK); !file.empty()) return "file: " + file;
  }
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  if (std::string folder = why(dir.string(), W_OK | X_OK); !folder.empty()) {
    return "folder: " + folder;
  }
  return fallback;
}

// "file:" URI of a path; the characters a URI gives meaning to are escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr const char* kHex = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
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

// How a save is opened only to be read, in the order tried. One with a log is read through it,
// its shared-memory file only read where there is one, else made; the file alone comes last.
std::array<const char*, 3> ReadOnlyOptions(bool hasLog) {
  if (!hasLog) return {"?mode=ro&immutable=1", nullptr, nullptr};
  return {"?mode=ro&readonly_shm=1", "?mode=ro", "?mode=ro&immutable=1"};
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
    // Another program's file is never opened for writing: not even SQLite's journal switch.
    if (IsStranger(path, reason)) {
      Log::Warning("store: " + path + " is not this game's save (" + reason +
                   "); leaving it as it is" + kNotSaved);
      return false;
    }
    Attempt attempt = TryOpen(path, reason);
    if (attempt == Attempt::Ok) {
      Log::Info("store: using " + path + " (" + std::to_string(values_.size()) + " keys)");
      return true;
    }
    if (attempt == Attempt::ReadOnly) {
      if (!Exists(path)) {
        Log::Warning("store: cannot create " + path + " (" + WhyNotWritable(path, reason) + ")" +
                     kNotSaved);
        return false;
      }
      const std::string why = WhyNotWritable(path, reason);
      attempt = ReadOnlyLoad(path, reason);
      if (attempt == Attempt::Ok) {
        Log::Warning("store: " + path + " cannot be written (" + why + "); read " +
                     std::to_string(values_.size()) + " keys from it" + kNotSaved);
        return true;
      }
    }
    // A full disk: the save is read and shown, and written again once there is room.
    if (attempt == Attempt::Full && Exists(path)) {
      const std::string why = reason;
      if (ReadOnlyLoad(path, reason) == Attempt::Ok) {
        retryPath_ = path;
        Log::Warning("store: " + path + " cannot be written now (" + why + "); read " +
                     std::to_string(values_.size()) +
                     " keys from it; progress is not being saved until there is room");
        return true;
      }
      attempt = Attempt::Unusable;
    }
    // Another copy of the game holds the lock: its file is fine, leave it alone.
    if (attempt == Attempt::Busy) {
      Log::Warning("store: " + path + " is in use by another copy of the game (" + reason + ")" +
                   kNotSaved);
      return false;
    }
    // Only a file that is not a sound database goes aside; anything else is left as it is.
    if (attempt != Attempt::Corrupt) {
      Log::Error("store: cannot read " + path + " (" + reason + ")" + kNotSaved);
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

// Reads the message before the handle goes.
Store::Attempt Store::Fail(int code, const std::string& why, std::string& reason) {
  reason = why;
  const int systemError = db_ ? sqlite3_system_errno(db_) : 0;
  CloseHandles();
  values_.clear();
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Attempt::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Attempt::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return Attempt::ReadOnly;
    case SQLITE_FULL:
    case SQLITE_IOERR:
      return Attempt::Full;
    default:
      break;
  }
  if (systemError == ENOSPC || systemError == EDQUOT) return Attempt::Full;
  // A file or companion the system will not let us create or write, often under a code that
  // names no cause (a log file that cannot be made in a read-only folder is CANTOPEN).
  if (systemError == EACCES || systemError == EPERM || systemError == EROFS) {
    return Attempt::ReadOnly;
  }
  return Attempt::Unusable;
}

bool Store::IsStranger(const std::string& path, std::string& reason) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return false;
  if (!fs::is_regular_file(status)) {
    reason = fs::is_directory(status) ? "a folder" : "not a regular file";
    return true;
  }
  // An empty file is what a copy killed at its first start leaves.
  if (fs::file_size(path, ec) == 0 || ec) return false;
  char header[16] = {};
  {
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    if (!in && in.gcount() == 0) return false;
  }
  if (std::string_view(header, sizeof header) != std::string_view("SQLite format 3\0", 16)) {
    reason = "not an SQLite file";
    return true;
  }
  // Read without writing: a clean file as immutable, one with a log through it.
  std::vector<std::string> foreign;
  for (const char* options : ReadOnlyOptions(Exists(path + "-wal"))) {
    if (!options) break;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool read = false;
    if (sqlite3_open_v2((FileUri(path) + options).c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema WHERE tbl_name <> 'kv'", -1,
                           &stmt, nullptr) == SQLITE_OK) {
      read = true;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        foreign.push_back(std::string(type ? type : "?") + " " + (name ? name : "?"));
      }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    if (read) break;
  }
  // A file whose schema cannot be read is a damaged save: the open that follows says so.
  if (foreign.empty()) return false;
  reason = "an SQLite file with " + foreign.front();
  if (foreign.size() > 1) reason += " and " + std::to_string(foreign.size() - 1) + " more";
  return true;
}

Store::Attempt Store::TryOpen(const std::string& path, std::string& reason) {
  values_.clear();
  int rc = SQLITE_OK;
  auto failSql = [&](int code) {
    return Fail(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), reason);
  };

  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    return Fail(SQLITE_NOTADB, "not a regular file", reason);
  }
  // A save made now holds nothing yet that a power cut could take.
  std::error_code sizeError;
  const bool fresh =
      status.type() == fs::file_type::not_found ||
      (fs::is_regular_file(status) && fs::file_size(path, sizeError) == 0 && !sizeError);
  rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // No handle to ask, so ask the file system whether it is a matter of writing.
    const int code = rc;
    CloseHandles();
    if (!WritableByUs(path)) return Fail(SQLITE_READONLY, sqlite3_errstr(code), reason);
    return Fail(code, sqlite3_errstr(code), reason);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // SQLite falls back to reading when the file cannot be opened for writing.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    return Fail(SQLITE_READONLY, "file is read-only", reason);
  }

  // WAL with synchronous=NORMAL: each commit is one append to the log, which the system holds
  // as soon as the write returns, so a committed change survives the game crashing or being
  // killed; the log is flushed to the disk at each checkpoint, and a power cut may lose the
  // last changes before one but never damages the save. A flush per commit took a few ms each,
  // a dozen times a level. The rollback journal is only the fallback for file systems without
  // shared memory, and for an old file that another copy reads right now (the switch to WAL
  // needs it alone); it keeps EXTRA, since there a commit writes the file itself.
  std::string mode;
  // The switch itself writes a fresh file's first page through the rollback journal, with no
  // flush when the file is new.
  if ((rc = Exec(db_, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL")) !=
      SQLITE_OK) {
    return failSql(rc);
  }
  rc = Exec(db_, "PRAGMA journal_mode=WAL", &mode);
  if ((rc & 0xff) == SQLITE_BUSY) {
    rc = Exec(db_, "PRAGMA journal_mode", &mode);
  }
  if (rc != SQLITE_OK) return failSql(rc);
  // A save made now keeps OFF while nothing folds the log into the file: with no flush at
  // all, a power cut may take the session's changes, but the file is only written by the
  // checkpoint, and no checkpoint runs until the log grows or the game closes a large one.
  unsynced_ = fresh && mode == "wal";
  const char* sync = unsynced_ ? "PRAGMA wal_autocheckpoint=0" : "PRAGMA synchronous=NORMAL";
  if (mode != "wal") {
    if (mode != "delete" && (rc = Exec(db_, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) {
      return failSql(rc);
    }
    sync = "PRAGMA synchronous=EXTRA";
  }
  if ((rc = Exec(db_, sync)) != SQLITE_OK) return failSql(rc);

  std::string check;
  if ((rc = Exec(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return failSql(rc);
  if (check != "ok") return Fail(SQLITE_CORRUPT, "integrity check: " + check, reason);

  rc = Exec(db_,
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
            " WITHOUT ROWID");
  if (rc != SQLITE_OK) return failSql(rc);

  Attempt loaded = Load(reason);
  if (loaded != Attempt::Ok) return loaded;

  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO kv(key, value) VALUES(?1, ?2)"
                          " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return failSql(rc);
  rc = sqlite3_prepare_v3(db_, "SELECT value FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                          &select_, nullptr);
  if (rc != SQLITE_OK) return failSql(rc);

  path_ = path;
  writeFailing_ = false;
  return Attempt::Ok;
}

// Reads every value, then lets the file go: nothing this session does can change it. A save with
// its log beside it (kept at close, or left by a copy that was killed) is read through it; a
// save without one is read as an immutable file, so not even the shared-memory file gets made.
Store::Attempt Store::ReadOnlyLoad(const std::string& path, std::string& reason) {
  values_.clear();
  for (const char* options : ReadOnlyOptions(Exists(path + "-wal"))) {
    if (!options) break;
    int rc = sqlite3_open_v2((FileUri(path) + options).c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      Fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), reason);
      continue;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    std::string check;
    if ((rc = Exec(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) {
      Attempt attempt = Fail(rc, sqlite3_errmsg(db_), reason);
      // Without its shared-memory file (none may be made, or no room for it) a logged save
      // cannot be read in place: read the file.
      if (attempt == Attempt::Unusable || attempt == Attempt::ReadOnly || attempt == Attempt::Full)
        continue;
      return attempt;
    }
    if (check != "ok") return Fail(SQLITE_CORRUPT, "integrity check: " + check, reason);
    std::string tables;
    if ((rc = Exec(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", &tables)) !=
        SQLITE_OK) {
      return Fail(rc, sqlite3_errmsg(db_), reason);
    }
    Attempt loaded = tables == "0" ? Attempt::Ok : Load(reason);
    if (loaded != Attempt::Ok) return loaded;
    CloseHandles();
    path_ = path;
    return Attempt::Ok;
  }
  return Fail(SQLITE_CANTOPEN, reason, reason);
}

Store::Attempt Store::Load(std::string& reason) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db_), reason);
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
  if (rc != SQLITE_DONE) return Fail(rc, sqlite3_errmsg(db_), reason);
  return Attempt::Ok;
}

uintmax_t Store::LogBytes() const {
  if (path_.empty()) return 0;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path_ + "-wal", ec);
  return ec ? 0 : size;
}

void Store::EndUnsynced() {
  if (!unsynced_) return;
  unsynced_ = false;
  Exec(db_, "PRAGMA synchronous=NORMAL");
  Exec(db_, "PRAGMA wal_autocheckpoint=1000");
}

void Store::CloseHandles() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (select_) sqlite3_finalize(select_);
  select_ = nullptr;
  // The last connection to close folds a large log back into the file (two flushes) and
  // deletes it; a small one stays for the next session, which reads through it and appends.
  if (db_ && !path_.empty()) {
    if (LogBytes() <= kLogBytesKept)
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    else
      EndUnsynced();
  }
  unsynced_ = false;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

int64_t Store::Stored(const std::string& key) {
  sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int64_t value = 0;
  // As at Load, a row this game could not have written counts as absent.
  if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
    value = sqlite3_column_int64(select_, 0);
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      value = 0;
    }
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return value;
}

bool Store::Flush(Purchase* purchase) {
  if (pending_.empty() && !purchase) return true;
  // One transaction from the values on the file: a copy that waited out another one's lock
  // adds to what the other saved, and saves everything it kept.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  std::string failedKey;
  std::map<std::string, int32_t, std::less<>> written;
  if (rc == SQLITE_OK) {
    written = Fold([this](const std::string& key) { return Stored(key); }, purchase);
    for (const auto& [key, value] : written) {
      sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_int(upsert_, 2, value);
      rc = sqlite3_step(upsert_);
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
      if (rc != SQLITE_DONE) {
        failedKey = key;
        break;
      }
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  }
  if (rc == SQLITE_OK) {
    Written(written);
    if (unsynced_ && LogBytes() > kLogBytesKept) EndUnsynced();
    return true;
  }
  const std::string error = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  // The values stay in memory so the session plays on; one line per run of failures.
  if (!writeFailing_) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      Log::Warning("store: " + path_ + " is in use by another copy of the game (" + error +
                   "); keeping progress in memory and saving it once the other copy lets go");
    } else {
      const std::string what =
          failedKey.empty() ? std::to_string(pending_.size()) + " values" : "\"" + failedKey + "\"";
      Log::Error("store: cannot save " + what + " to " + path_ + " (" + error +
                 "); progress is not being saved: keeping it in memory and trying again with "
                 "the next change");
    }
  }
  writeFailing_ = true;
  return false;
}

void Store::Retry() {
  if (retryPath_.empty() || db_) return;
  // A failed attempt clears what was read: keep it, and what waits, for the next one.
  auto values = values_;
  auto pending = pending_;
  std::string reason;
  if (TryOpen(retryPath_, reason) != Attempt::Ok) {
    values_ = std::move(values);
    pending_ = std::move(pending);
    path_ = retryPath_;
    return;
  }
  pending_ = std::move(pending);
  retryPath_.clear();
  if (Flush()) Log::Info("store: saving to " + path_ + " again");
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
