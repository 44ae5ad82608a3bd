// The store itself, shared by the file and the browser backends: the values in memory, the
// changes waiting for the save (each applied to the value in memory at once, and to the value
// the save holds with the next write), closing and saving. Each backend opens, loads and writes
// its save (store.cpp, backend/web/web_store.cpp).
#include <algorithm>
#include <functional>
#include <limits>

#include "platform/store/store.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {

Store& Store::Instance() {
  static Store store;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("Store store", [] { store.Close(); });
  return store;
}

Store::Store() = default;

Store::~Store() {
  CloseHandles();
}

void Store::Close() {
  Retry();
  if (db_) Flush();
  CloseHandles();
  values_.clear();
  pending_.clear();
  retryPath_.clear();
  writeFailing_ = false;
}

bool Store::Save() {
  Retry();
  if (!retryPath_.empty()) return false;
  return !db_ || Flush();
}

int32_t Store::Apply(int64_t stored, const Change& change) {
  int64_t value = change.value;
  // Beyond twice the 32-bit range a change clamps the same, and the sum cannot overflow.
  constexpr int64_t kReach = int64_t{1} << 33;
  if (change.kind == Change::Kind::Add)
    value = std::clamp(stored, -kReach, kReach) + std::clamp(change.value, -kReach, kReach);
  if (change.kind == Change::Kind::Max) value = std::max(stored, change.value);
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void Store::Queue(std::string_view key, Change change) {
  auto it = values_.find(key);
  values_.insert_or_assign(std::string(key), Apply(it == values_.end() ? 0 : it->second, change));
  if (!db_ && retryPath_.empty()) return;
  std::vector<Change>& changes = pending_[std::string(key)];
  // A set replaces whatever waited before it.
  if (change.kind == Change::Kind::Set) changes.clear();
  changes.push_back(change);
}

void Store::SetInt(std::string_view key, int32_t value) {
  Retry();
  Queue(key, {Change::Kind::Set, value});
  if (db_) Flush();
}

int32_t Store::AddInt(std::string_view key, int64_t delta) {
  Retry();
  Queue(key, {Change::Kind::Add, delta});
  if (db_) Flush();
  return GetInt(key, 0);
}

int32_t Store::MaxInt(std::string_view key, int32_t value) {
  Retry();
  Queue(key, {Change::Kind::Max, value});
  if (db_) Flush();
  return GetInt(key, 0);
}

Store::Take Store::TakeInt(std::string_view key, int64_t amount, std::string_view mark) {
  Retry();
  if (db_) {
    Purchase purchase{key, amount, mark, Take::Taken};
    if (Flush(&purchase)) return purchase.result;
  }
  // Nothing to ask but this copy's own values (in memory only, or the write fails just now).
  if (GetInt(mark, 0) == 1) return Take::AlreadyMarked;
  if (GetInt(key, 0) < amount) return Take::TooLittle;
  Queue(key, {Change::Kind::Add, -amount});
  Queue(mark, {Change::Kind::Set, 1});
  return Take::Taken;
}

std::map<std::string, int32_t, std::less<>> Store::Fold(
    const std::function<int64_t(const std::string&)>& stored, Purchase* purchase) const {
  std::map<std::string, int32_t, std::less<>> written;
  for (const auto& [key, changes] : pending_) {
    int64_t value = changes.front().kind == Change::Kind::Set ? 0 : stored(key);
    for (const Change& change : changes) value = Apply(value, change);
    written[key] = static_cast<int32_t>(value);
  }
  if (!purchase) return written;
  auto current = [&](std::string_view key) -> int64_t {
    auto it = written.find(key);
    return it != written.end() ? it->second : stored(std::string(key));
  };
  const int64_t balance = current(purchase->key);
  if (current(purchase->mark) == 1) {
    purchase->result = Take::AlreadyMarked;
  } else if (balance < purchase->amount) {
    purchase->result = Take::TooLittle;
  } else {
    purchase->result = Take::Taken;
    written[std::string(purchase->key)] = Apply(balance, {Change::Kind::Add, -purchase->amount});
    written[std::string(purchase->mark)] = 1;
  }
  return written;
}

void Store::Written(const std::map<std::string, int32_t, std::less<>>& written) {
  for (const auto& [key, value] : written) values_.insert_or_assign(key, value);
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

std::vector<std::pair<std::string, int32_t>> Store::All() const {
  return {values_.begin(), values_.end()};
}

}  // namespace engine
