#include "platform/core/object.hpp"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  // Not reset: objects of one world may outlive a reset, and old handles must stay stale.
  static std::vector<Slot> slots(1);
  return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
  // Not reset: goes with the slots.
  static std::vector<uint32_t> list;
  return list;
}

ObjectId ObjectTable::Register(Object* object) {
  auto& slots = Slots();
  auto& freeList = FreeList();
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& slot = slots[id.index];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // Generation 0 is skipped so that a zeroed id never matches a live slot by accident.
  if (++slot.generation == 0) slot.generation = 1;
  FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() {
  size_t n = 0;
  for (auto& s : Slots()) n += s.object != nullptr;
  return n;
}

}  // namespace engine
