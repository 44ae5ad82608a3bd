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

std::string SavedProgress::Composite(std::string_view prefix, int level) {
  return std::string(prefix) + std::to_string(level);
}

}  // namespace coalside
