/*
 * Keeps the start-up registry from type names to TypeInfo records, and finds a type's fields and
 * methods by name. The registry stores bare pointers, so a record must outlive every look-up that
 * can return it.
 */
#include "platform/core/type_info.hpp"

#include <atomic>

namespace engine {
namespace {
std::unordered_map<std::string, const TypeInfo*>& Types() {
  // Not reset: every type registers at start-up.
  static std::unordered_map<std::string, const TypeInfo*> types;
  return types;
}
}  // namespace

uint32_t TypeInfo::NextIndex() {
  // Not reset: goes with the types.
  static std::atomic<uint32_t> next{0};
  // Atomic, so types built on different threads still get different numbers.
  return next++;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

void TypeRegistry::Add(const TypeInfo& type) {
  // A later type of the same name replaces the earlier one.
  Types()[type.name] = &type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Types().find(std::string(name));
  return it == Types().end() ? nullptr : it->second;
}

const std::unordered_map<std::string, const TypeInfo*>& TypeRegistry::All() {
  return Types();
}

}  // namespace engine
