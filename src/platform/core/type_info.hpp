#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.hpp"

namespace engine {

class Component;
class LoadContext;
class CloneMap;

// What a component is, so that the frame loop can pick components without casting.
enum Kind : uint32_t {
  kBehaviour = 1u << 0,
  kCollider = 1u << 1,
  kSpriteRenderer = 1u << 2,
  kCamera = 1u << 3,
  kCanvas = 1u << 4,
  kGraphic = 1u << 5,  // UI image or text
  kButton = 1u << 6,
  kAudioSource = 1u << 7,
  kParticleSystem = 1u << 8,
  kAnimator = 1u << 9,
  kUIRect = 1u << 10,
};

struct FieldInfo {
  std::string name;
  // State fields are shown in dumps but never read from files nor copied by instantiate.
  bool state = false;
  std::function<void(Component&, const nlohmann::json&, LoadContext&, const std::string&)> read;
  std::function<void(Component&, const Component&, const CloneMap&)> copy;
  std::function<nlohmann::json(const Component&)> write;
};

// A method that a button or a scene file can call by name, with no argument or one.
struct MethodInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&)> call;
  // Checks at load that a file's argument (null when none is given) suits the method.
  std::function<void(const nlohmann::json&, LoadContext&, const std::string&)> check;
};

struct TypeInfo {
  TypeInfo() : index(NextIndex()) {}
  TypeInfo(const TypeInfo& other) = default;
  TypeInfo& operator=(const TypeInfo& other) = default;

  std::string name;
  uint32_t kinds = 0;
  // A small number of its own per type made, for tables indexed by type.
  uint32_t index;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;

 private:
  static uint32_t NextIndex();
};

class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
  static const std::unordered_map<std::string, const TypeInfo*>& All();
};

// Old object -> new object while instantiating a tree; handles into the copied tree are moved
// over to the copy, handles outside it stay as they are.
class CloneMap {
 public:
  void Add(const Object* from, Object* to) { map_[from->id().index] = {from->id(), to}; }
  Object* Find(ObjectId id) const {
    auto it = map_.find(id.index);
    return it != map_.end() && it->second.from == id ? it->second.to : nullptr;
  }

 private:
  struct Entry {
    ObjectId from;
    Object* to;
  };
  std::unordered_map<uint32_t, Entry> map_;
};

}  // namespace engine
