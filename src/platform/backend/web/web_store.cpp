// The store in a browser: the same saved integers, kept in the page's local storage under
// "<dir>/<key>" instead of a SQLite file. Every SetInt writes its item at once (the browser
// keeps it across reloads and restarts). Storage the browser refuses (private windows, a full
// quota) leaves the session playing on in memory, with one line.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"

extern "C" {
int web_store_usable();
char* web_store_read_all(const char* prefix);
int web_store_write(const char* key, int value);
}

namespace engine {
namespace {

// Stands for the open database: CanSave() is true while the storage takes writes.
char browserStorage;

bool ParseInt32(const std::string& text, int32_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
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
  if (!web_store_usable()) {
    Log::Warning(
        "store: the browser keeps no storage for this page; progress will not be saved "
        "this session");
    return false;
  }
  path_ = dir + "/";
  db_ = reinterpret_cast<sqlite3*>(&browserStorage);
  char* all = web_store_read_all(path_.c_str());
  std::string text(all ? all : "");
  std::free(all);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    int32_t value = 0;
    if (ParseInt32(line.substr(tab + 1), value))
      values_.insert_or_assign(line.substr(0, tab), value);
    else
      Log::Warning("store: ignoring \"" + line.substr(0, tab) + "\", which holds no number");
  }
  return true;
}

void Store::CloseHandles() {
  db_ = nullptr;
  upsert_ = nullptr;
  path_.clear();
}

void Store::Close() {
  CloseHandles();
  values_.clear();
  pending_.clear();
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
  if (!db_) return;
  pending_.emplace(key);
  Flush();
}

bool Store::Flush() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!web_store_write((path_ + *it).c_str(), values_.find(*it)->second)) {
      // One line per run of failures; what is kept goes with the next change.
      if (!writeFailing_)
        Log::Error("store: the browser refused to save \"" + *it +
                   "\"; keeping it in memory and trying again with the next change");
      writeFailing_ = true;
      return false;
    }
    it = pending_.erase(it);
  }
  writeFailing_ = false;
  return true;
}

bool Store::Save() {
  return !db_ || Flush();
}

std::vector<std::pair<std::string, int32_t>> Store::All() const {
  return {values_.begin(), values_.end()};
}

std::string Store::DefaultDirectory() {
  return "coalside";
}

}  // namespace engine
