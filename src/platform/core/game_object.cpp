/*
 * Builds the scene tree, derives world transforms from local ones and reports changes to the
 * current World. A parent's children_ or the scene's root list owns each placed object, and
 * SetParent moves that ownership through DetachFromOwner and then AdoptChild or AddRoot. World
 * matrices are worked out on demand and kept until a change on the object or above it drops them.
 * The component lookups at the end log what is missing and return a null handle.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/core/world.hpp"
#include "platform/sys/log.hpp"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

// Cleared by hand because members die in reverse order of declaration, which would take the
// components before the children.
GameObject::~GameObject() {
  // Children first, then components, so that nothing outlives what it hangs on.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::GetChild(size_t index) const {
  if (index >= children_.size())
    throw std::out_of_range("child " + std::to_string(index) + " of '" + name + "' (has " +
                            std::to_string(children_.size()) + ")");
  return children_[index].get();
}

GameObject* GameObject::Find(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

GameObject* GameObject::FindInSubtree(std::string_view objectName) {
  if (name == objectName) return this;
  for (auto& c : children_)
    if (GameObject* hit = c->FindInSubtree(objectName)) return hit;
  return nullptr;
}

// Empty parts and "." are skipped, so "/Page//Play" finds the same object as "Page/Play", and an
// empty path gives this object. The walk ends with null at the first name that has no match.
GameObject* GameObject::FindPath(std::string_view path) {
  GameObject* at = this;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") at = at->Find(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

size_t GameObject::GetSiblingIndex() const {
  // With neither parent nor scene, the object's own children stand in as the list; it is not among
  // them, so the result is 0.
  const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots() : children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (World::HasCurrent()) {
    World::Current().MarkHierarchyChanged();
    if (scene_) World::Current().RefreshActivation(this);
  }
}

Affine2D GameObject::LocalToWorld() const {
  if (!worldKept_) {
    Affine2D m = Affine2D::TRS(localPosition_, localRotation_.z, localScale_);
    // Asking the parent first makes it keep its matrix too. So a kept matrix has kept ones all the
    // way up, which is what lets ForgetWorldBelow skip a child that keeps none.
    world_ = parent_ ? parent_->LocalToWorld() * m : m;
    worldKept_ = true;
  }
  return world_;
}

void GameObject::ForgetWorldBelow() {
  worldKept_ = false;
  for (auto& c : children_)
    if (c->worldKept_) c->ForgetWorldBelow();
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->LocalToWorld().Apply(localPosition_) : localPosition_;
}

// Goes back through the parent's matrix: under a parent at x = 10 with scale 2 and no turn, world
// x = 16 is stored as 3.
void GameObject::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->LocalToWorld().Inverse().Apply(p) : p;
  ForgetWorld();
}

Vec3 GameObject::eulerAngles() const {
  Vec3 r = localRotation_;
  for (const GameObject* o = parent_; o; o = o->parent_) r.z += o->localRotation_.z;
  return r;
}

void GameObject::SetEulerAngles(Vec3 r) {
  float parentZ = parent_ ? parent_->eulerAngles().z : 0.f;
  // Only z is made relative, matching eulerAngles: a world z of 90 under a parent turned by 30 is
  // stored as 60.
  localRotation_ = {r.x, r.y, r.z - parentZ};
  ForgetWorld();
}

// Multiplies the scales axis by axis and ignores rotation, so under a turned parent with uneven
// scale it is only an approximation.
Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s = Vec3::Scale(s, o->localScale_);
  return s;
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

// Hands ownership to the caller, who must place the object or it is destroyed with the pointer.
// Null means that neither a parent nor a scene owned it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    ForgetWorld();
  } else if (scene_) {
    self = scene_->TakeRoot(this);
  }
  return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, size_t index) {
  child->parent_ = this;
  child->ForgetWorld();
  child->SetSceneRecursive(scene_);
  // Clamping lets SetParent pass SIZE_MAX to mean "at the end".
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Hanging an object under itself or a descendant would make a loop of owners cut off from the
  // scene, so this is checked before anything moves.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) throw std::logic_error("cannot parent '" + name + "' under its own subtree");
  // Read while the old parent is still linked, since all three are derived through it.
  Vec3 worldPos = position();
  Vec3 worldRot = eulerAngles();
  Vec3 worldScale = lossyScale();
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  std::unique_ptr<GameObject> self = DetachFromOwner();
  if (!self) return;
  if (newParent) {
    newParent->AdoptChild(std::move(self), SIZE_MAX);
  } else if (targetScene) {
    targetScene->AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldRot);
    // The local scale is the old world scale divided by the new parent's: 6 under a parent of 2
    // becomes 3. On an axis where the parent's scale is zero, the world value is stored as it is.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    ForgetWorld();
  }
  if (World::HasCurrent()) {
    // A new parent can be hidden or shown, so activeInHierarchy may change here without any call
    // to SetActive.
    World::Current().MarkHierarchyChanged();
    World::Current().RefreshActivation(this);
  }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  kinds_ |= raw->kinds();
  components_.push_back(std::move(component));
  if (World::HasCurrent() && scene_) {
    World::Current().MarkHierarchyChanged();
    World::Current().RefreshActivation(this);
  }
  return raw;
}

// Compares the exact class name, so a subclass is not found by its base's name; the first one
// attached wins.
Component* GameObject::GetComponentByName(std::string_view className) const {
  for (auto& c : components_)
    if (c->ClassName() == className) return c.get();
  return nullptr;
}

void Component::SetEnabled(bool on) {
  enabled_ = on;
}

void Component::ReportMissing(const GameObject* on, std::string_view what) const {
  Log::Error((on ? on->Path() : std::string("(no object)")) + ": " + ClassName() + " needs " +
             std::string(what));
}

Ref<GameObject> Component::RequireChild(const GameObject* on, std::string_view name) const {
  GameObject* found = on ? on->Find(name) : nullptr;
  if (!found) ReportMissing(on, "a child named \"" + std::string(name) + "\"");
  return found;
}

Ref<GameObject> Component::RequireChildAt(const GameObject* on, size_t index) const {
  // The index is checked first because GetChild throws, whereas a missing child here should cost
  // one error line and a null handle.
  GameObject* found = on && index < on->childCount() ? on->GetChild(index) : nullptr;
  if (!found) ReportMissing(on, "a child at position " + std::to_string(index));
  return found;
}

}  // namespace engine
