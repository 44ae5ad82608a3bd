#pragma once
// The game's pointer-only hand (app/kitchen_hand) on a test world: its presses, moves and
// releases go into the world's input, and each of its frames is one step of the world.
#include "app/kitchen_hand.hpp"
#include "support/test_world.hpp"

namespace testing_support {

class TestWorldHandDevice : public coalside::HandDevice {
 public:
  explicit TestWorldHandDevice(TestWorld& tw) : tw_(tw) {}
  void Press(engine::Vec2 w) override { tw_.Press(w); }
  void MoveTo(engine::Vec2 w) override { tw_.MoveTo(w); }
  void Release(engine::Vec2 w) override { tw_.Release(w); }
  bool Step() override {
    tw_.Step();
    return true;
  }

 private:
  TestWorld& tw_;
};

namespace detail {
struct HandDeviceHolder {
  TestWorldHandDevice device;
};
}  // namespace detail

class KitchenHand : private detail::HandDeviceHolder, public coalside::KitchenHand {
 public:
  explicit KitchenHand(TestWorld& tw, coalside::HandPace pace = {})
      : detail::HandDeviceHolder{TestWorldHandDevice(tw)}, coalside::KitchenHand(device, pace) {}
};

}  // namespace testing_support
