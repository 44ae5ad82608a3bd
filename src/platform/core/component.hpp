#pragma once
#include <string>
#include <string_view>

#include "platform/core/ref.hpp"
#include "platform/core/type_info.hpp"

namespace engine {

class GameObject;

// Declares the reflection hooks of a component class; pair it with ENGINE_REGISTER in the .cpp.
#define ENGINE_COMPONENT(T)                         \
 public:                                            \
  static const ::engine::TypeInfo& StaticType();    \
  const ::engine::TypeInfo& type() const override { \
    return T::StaticType();                         \
  }                                                 \
                                                    \
 private:

class Component : public Object {
 public:
  ~Component() override = default;
  virtual const TypeInfo& type() const = 0;
  uint32_t kinds() const { return type().kinds; }
  const std::string& ClassName() const { return type().name; }

  GameObject* gameObject() const { return owner_; }
  // The object's transform lives on the object itself.
  GameObject* transform() const { return owner_; }

  bool enabled() const { return enabled_; }
  virtual void SetEnabled(bool on);

  template <class T>
  T* GetComponent() const;

  // Checked lookups for behaviours: what the content provides, or a null handle after one
  // error line "<object path>: <this class> needs <what>", so the caller can simply return.
  template <class T>
  Ref<T> Require(const GameObject* on) const;
  Ref<GameObject> RequireChild(const GameObject* on, std::string_view name) const;
  Ref<GameObject> RequireChildAt(const GameObject* on, size_t index) const;
  void ReportMissing(const GameObject* on, std::string_view what) const;
  // A reference the content must fill in: true when it is there, else the same one error line
  // on this object, e.g. RequireRef(menuButton, "a menuButton").
  template <class T>
  bool RequireRef(const Ref<T>& field, std::string_view what) const {
    if (field) return true;
    ReportMissing(owner_, what);
    return false;
  }
  // The scene's one T (a manager that sets a static handle to itself), else null after one
  // error line "... needs a T in the scene".
  template <class T>
  T* RequireInstance(const Ref<T>& instance) const {
    if (T* found = instance.get()) return found;
    ReportMissing(owner_, "a " + T::StaticType().name + " in the scene");
    return nullptr;
  }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
};

}  // namespace engine
