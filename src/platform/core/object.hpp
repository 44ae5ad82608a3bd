#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Index plus generation. Index 0 is never used, so a default id is null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool IsNull() const { return index == 0; }
};

class Object;

// The table behind every handle. A slot's generation moves on when its object dies, so an old
// handle never sees the object that later reuses the slot.
class ObjectTable {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Get(ObjectId id) {
    auto& s = Slots();
    if (id.index == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a handle can point at: scene objects and their components.
class Object {
 public:
  Object() : id_(ObjectTable::Register(this)) {}
  virtual ~Object() { ObjectTable::Unregister(id_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// Thrown when game code calls through a handle whose object is gone. The engine catches it
// around every handler and logs it.
class NullReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
