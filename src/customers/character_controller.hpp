#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/fx/animator.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/ui/image.hpp"

namespace coalside {

// A seated customer: picks an order, writes its checklist to the tray, waits with a patience
// bar, takes its finished tray and pays, or leaves angry without paying.
class CharacterController : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterController)
 public:
  engine::Ref<engine::GameObject> orderPanelParent;
  std::vector<engine::Ref<engine::GameObject>> arrayOfOrderItems;
  std::vector<engine::Ref<engine::GameObject>> arrayOfCustomerOrder;
  engine::Ref<engine::Image> timerBarImage;
  // The bar's looks from half full and under a quarter (where it also pulses); above half it
  // keeps the look it was given.
  engine::Sprite patienceAmberShape;
  engine::Sprite patienceRedShape;
  float timeOfServing = 30;
  float remainingTime = 0;
  bool timeStart = false;
  engine::Ref<engine::GameObject> coinPrefab;
  std::string characterAnimatorName;
  engine::Ref<engine::GameObject> AssociatedTray;
  engine::Ref<engine::BoxCollider2D> myCollider;
  engine::Ref<engine::Animator> myAnimator;
  int totalAmountToBePaid = 0;
  engine::Ref<engine::Animator> myOrderPanelAnimator;
  engine::Ref<engine::GameObject> selectedItem;
  bool stop = false;
  bool customerIsAngry = false;
  bool customerReachedToTheLocation = false;
  bool customerGoingHome = false;
  bool isTimeStopperOn = false;
  bool isCustomerServed = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  engine::Routine GenerateOrder();
  int GenerateAnOrder();
  engine::Routine SendCustomerToHome();

 private:
  // A served customer's coins: counted, the coin sound, the burst on the seat (null without one).
  engine::Ref<engine::GameObject> StartPayout();
  // Its tray (and juice glass) goes with it.
  void DropTray();
  // The tray was taken at the hand-over and is already on its way out.
  bool trayHandedOver_ = false;
  void ShowPatience(float fill);
  engine::Sprite fullShape_;
  bool fullShapeKept_ = false;
};

}  // namespace coalside
