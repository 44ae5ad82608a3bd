#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Scene;

// A named node of a scene with its transform, tag, active flag, ordered children and components.
// Positions are world units; rotation is in degrees about x, y and z (2-D drawing uses z).
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const;
  // Direct child by name, hidden ones included.
  GameObject* Find(std::string_view childName) const;
  // First object named so in this subtree, this object and hidden objects included; depth
  // first, parents before children, children in sibling order.
  GameObject* FindInSubtree(std::string_view objectName);
  // A path of direct-child names separated by '/' ("Page/Buttons/Play").
  GameObject* FindPath(std::string_view path);
  size_t GetSiblingIndex() const;
  // Keeps the world transform unless told otherwise. nullptr makes it a root of its scene.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  Scene* scene() const { return scene_; }
  // Slash-separated names from the scene root.
  std::string Path() const;

  // Activity.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  // Transform: local values.
  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEulerAngles() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ForgetWorld();
  }
  void SetLocalEulerAngles(Vec3 r) {
    localRotation_ = r;
    ForgetWorld();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    ForgetWorld();
  }
  // Transform: world values.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 eulerAngles() const;  // z summed through the parents; x and y are the local values
  void SetEulerAngles(Vec3 r);
  Vec3 lossyScale() const;
  Affine2D LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }

  // Components.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  // The component as a T, or null. Whether a class is a T is worked out once per class (a
  // dynamic_cast compares type names, which adds up in lookups made every frame). The table is
  // indexed by the component's type and checked against its class, which a subclass without
  // a type of its own does not share.
  template <class T>
  static T* As(Component* c) {
    if constexpr (requires { static_cast<T*>(c); }) {
      struct Verdict {
        const std::type_info* cls = nullptr;
        bool isT = false;
      };
      thread_local std::vector<Verdict> verdicts;
      const uint32_t i = c->type().index;
      if (i >= verdicts.size()) verdicts.resize(i + 1);
      Verdict& v = verdicts[i];
      const std::type_info* cls = &typeid(*c);
      if (v.cls != cls) v = {cls, dynamic_cast<T*>(c) != nullptr};
      return v.isT ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  // This object first, then the subtree in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf())
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Component* GetComponentByName(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  uint32_t componentKinds() const { return kinds_; }

  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 private:
  friend class Scene;
  friend class World;
  void SetSceneRecursive(Scene* s);
  std::unique_ptr<GameObject> DetachFromOwner();
  void AdoptChild(std::unique_ptr<GameObject> child, size_t index);
  // The world matrix is kept until this object's transform or parent, or a parent's, changes:
  // most objects stand still while their world positions are asked every frame. An object
  // whose matrix is not kept has none kept below it, so forgetting stops there.
  void ForgetWorld() {
    if (worldKept_) ForgetWorldBelow();
  }
  void ForgetWorldBelow();

  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t kinds_ = 0;
  bool active_ = true;
  bool destroyQueued_ = false;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localRotation_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable bool worldKept_ = false;
  mutable Affine2D world_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
Ref<T> Component::Require(const GameObject* on) const {
  T* found = on ? on->GetComponent<T>() : nullptr;
  if (!found) ReportMissing(on, "a " + T::StaticType().name);
  return found;
}

}  // namespace engine
