#pragma once
#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/object.hpp"

namespace engine {

// A handle to a scene object or component that reads null once its target is destroyed.
// Behaviours keep these across frames instead of raw pointers.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(ObjectTable::Get(id_)); }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  T* Checked() const {
    T* p = get();
    if (!p) throw NullReference("call through a null or destroyed reference");
    return p;
  }
  ObjectId id_;
};

// A callback for anything that stores it past this call (an advert event, a download, a
// network reply): it holds its owner by handle and does nothing once the owner is destroyed.
template <class F>
auto WhileAlive(Object* owner, F fn) {
  return [owner = Ref<Object>(owner), fn = std::move(fn)](auto&&... args) {
    if (owner) fn(std::forward<decltype(args)>(args)...);
  };
}

// Narrowing conversion with a type check; null when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
