#pragma once
#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/type_info.hpp"

namespace engine {

class GameObject;

// Declares the reflection hooks of a component class; pair it with ENGINE_REGISTER in the .cpp.
#define ENGINE_COMPONENT(T)                                                     \
 public:                                                                        \
  static const ::engine::TypeInfo& StaticType();                                \
  const ::engine::TypeInfo& type() const override { return T::StaticType(); } \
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

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
};

}  // namespace engine
