/*
 * Forwards reads and writes of saved integers to the one engine store. Add, KeepHigher and Buy
 * each make a single store call instead of a Get followed by a Set.
 */
#include "services/saved_progress.hpp"

#include "platform/store/store.hpp"

namespace coalside {

int32_t SavedProgress::Get(const SavedKey& key) {
  return Get(key.name, key.defaultValue);
}

int32_t SavedProgress::Get(std::string_view key, int32_t defaultValue) {
  return engine::Store::Instance().GetInt(key, defaultValue);
}

void SavedProgress::Set(const SavedKey& key, int32_t value) {
  Set(key.name, value);
}

void SavedProgress::Set(std::string_view key, int32_t value) {
  engine::Store::Instance().SetInt(key, value);
}

int32_t SavedProgress::Add(const SavedKey& key, int64_t delta) {
  return engine::Store::Instance().AddInt(key.name, delta);
}

int32_t SavedProgress::KeepHigher(std::string_view key, int32_t value) {
  return engine::Store::Instance().MaxInt(key, value);
}

bool SavedProgress::Buy(int64_t price, const SavedKey& flag) {
  // Coins and flag go in one call, and any result other than Taken reads as not bought.
  return engine::Store::Instance().TakeInt(keys::kCoins.name, price, flag.name) ==
         engine::Store::Take::Taken;
}

std::string SavedProgress::Composite(std::string_view prefix, int level) {
  // "LevelStars" and 12 give "LevelStars12".
  return std::string(prefix) + std::to_string(level);
}

}  // namespace coalside
