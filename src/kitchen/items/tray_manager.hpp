#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/fx/animator.hpp"
#include "platform/render/camera.hpp"

namespace coalside {

// A customer's serving tray: the order's checklist, the ticks on the order pop-up, the lid
// that closes on the last item, and the drag of the finished tray to its customer.
class TrayManager : public engine::Behaviour {
  ENGINE_COMPONENT(TrayManager)
 public:
  std::vector<engine::Ref<engine::GameObject>> arrayOfOrderType;
  engine::Ref<engine::GameObject> activeObject;
  engine::Ref<engine::GameObject> currentCharacterPopUp;
  std::vector<std::string> arrayOfPopUpOrderList;
  engine::Ref<engine::Animator> myAnimator;
  bool isTrayDone = false;
  engine::Vec3 originalPosition;
  engine::Vec3 offset;
  engine::Vec3 curScreenPoint;
  engine::Vec3 curPosition;
  engine::Ref<engine::Camera> myCamera;
  engine::Ref<engine::GameObject> juiceGlassObject;

  void Start() override;
  void ActiveTickOnServedThing(const std::string& name);
  engine::Routine turnOffTheLid();
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  // The customer took the tray: from now on the finger neither moves it nor puts it back.
  void HandOver() { handedOver_ = true; }

 private:
  engine::Vec3 PointerWorld() const;
  void MarkCustomerServed();
  bool handedOver_ = false;
};

}  // namespace coalside
