#pragma once
#include <string>
#include <vector>

#include "kitchen/items/kitchen_input.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/render/camera.hpp"

namespace coalside {

// An endless supply of one ingredient: a press on it makes a loose copy that follows the
// finger; dropped on a tray whose order has a slot of its name it fills that slot. The copy
// vanishes at the release either way. It reads the pointer itself every frame.
class ItemGeneratorAndAttacher : public engine::Behaviour, public ReadsPointerItself {
  ENGINE_COMPONENT(ItemGeneratorAndAttacher)
 public:
  engine::Sprite objectLook;
  std::string nameToAttachWith;
  std::string productNameChangeTo;
  std::vector<engine::Ref<engine::GameObject>> arrayOfObjectsArea;
  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 location;
  engine::Ref<engine::GameObject> selectedItem;
  bool stop = false;
  engine::Vec3 previousPosition;

  void Start() override;
  void Update() override;
  void OnTouchBegin();
  void OnTouchMoved();
  void OnTouchEnded();
};

}  // namespace coalside
