// The store in a browser: the same saved integers, kept in the page's local storage under
// "<dir>/<key>" instead of a SQLite file. Every change writes its item at once (the browser
// keeps it across reloads and restarts), from the item as it is then, so that two tabs both
// count. Storage the browser refuses (private windows) leaves the session playing on in memory;
// a full quota still reads the save and writes again with a later change. One line each.
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"

extern "C" {
int web_store_usable();
char* web_store_read_all(const char* prefix, int* length);
int web_store_read(const char* key, double* value);
int web_store_write(const char* key, int value);
void web_store_remove(const char* key);
}

namespace engine {
namespace {

// Stands for the open database: CanSave() is true while the storage takes writes.
// Not reset: only its address is used.
char browserStorage;

// The whole text must be the number: "12\0junk" is not 12.
bool ParseInt32(std::string_view text, int32_t& out) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && at == end;
}

}  // namespace

bool Store::Open(const std::string& dir) {
  Close();
  const int usable = web_store_usable();
  if (usable == 0) {
    Log::Warning(
        "store: the browser keeps no storage for this page; progress will not be saved "
        "this session");
    return false;
  }
  path_ = dir + "/";
  db_ = reinterpret_cast<sqlite3*>(&browserStorage);
  // "key\tvalue\n" records, each part with its length before it, so that any byte (a NUL,
  // a tab) stays inside its value.
  int length = 0;
  char* all = web_store_read_all(path_.c_str(), &length);
  const std::string text(all ? all : "", all ? static_cast<size_t>(length) : 0);
  std::free(all);
  std::string_view rest = text;
  auto part = [&rest](std::string_view& out) {
    size_t size = 0;
    const auto [at, error] = std::from_chars(rest.data(), rest.data() + rest.size(), size);
    if (error != std::errc() || at == rest.data() + rest.size() || *at != ':') return false;
    rest.remove_prefix(static_cast<size_t>(at - rest.data()) + 1);
    if (size > rest.size()) return false;
    out = rest.substr(0, size);
    rest.remove_prefix(size);
    return true;
  };
  std::string_view key, value;
  while (part(key) && part(value)) {
    int32_t number = 0;
    if (ParseInt32(value, number))
      values_.insert_or_assign(std::string(key), number);
    else
      Log::Warning("store: ignoring \"" + std::string(key) + "\", which holds no number");
  }
  if (usable == 1) {
    Log::Warning("store: the browser's storage is full; read " + std::to_string(values_.size()) +
                 " keys; progress is not being saved until there is room");
    writeFailing_ = true;
  }
  return true;
}

void Store::CloseHandles() {
  db_ = nullptr;
  upsert_ = nullptr;
  path_.clear();
}

bool Store::Flush(Purchase* purchase) {
  if (pending_.empty() && !purchase) return true;
  auto stored = [this](const std::string& key) -> int64_t {
    double value = 0;
    if (!web_store_read((path_ + key).c_str(), &value)) return 0;
    return static_cast<int64_t>(value);
  };
  const auto written = Fold(stored, purchase);
  // Items written by this call with what they held before, to undo a partial save: the
  // changes then stay pending as a whole and are applied once, with the next save.
  std::vector<std::pair<std::string, std::optional<int64_t>>> before;
  for (const auto& [key, value] : written) {
    const std::string item = path_ + key;
    double old = 0;
    const bool had = web_store_read(item.c_str(), &old);
    if (!web_store_write(item.c_str(), value)) {
      for (auto it = before.rbegin(); it != before.rend(); ++it) {
        if (it->second)
          web_store_write(it->first.c_str(), static_cast<int32_t>(*it->second));
        else
          web_store_remove(it->first.c_str());
      }
      // One line per run of failures; what is kept goes with the next change.
      if (!writeFailing_)
        Log::Error("store: the browser refused to save \"" + key +
                   "\"; progress is not being saved: keeping it in memory and trying again "
                   "with the next change");
      writeFailing_ = true;
      return false;
    }
    before.emplace_back(item,
                        had ? std::optional<int64_t>(static_cast<int64_t>(old)) : std::nullopt);
  }
  Written(written);
  return true;
}

// A full quota is tried again by the next change's own write.
void Store::Retry() {}

std::string Store::DefaultDirectory() {
  return "coalside";
}

}  // namespace engine
