#pragma once
#include <vector>

#include "kitchen/items/kitchen_input.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/physics/polygon_collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace coalside {

// A raw piece of meat that comes with its tray: carried onto a free burner place it cooks,
// chimes when done, and carried back onto its own tray it ticks the grill line. Left on the
// burner it burns after the same time again and can then only go to the dustbin. It reads the
// pointer itself every frame.
class BBQBakerAndAttacher : public engine::Behaviour, public ReadsPointerItself {
  ENGINE_COMPONENT(BBQBakerAndAttacher)
 public:
  engine::Sprite uncookedShape;
  engine::Sprite bakedShape;
  engine::Sprite overcookedShape;
  engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
  float timeOfBaking = 4;
  // Seconds cooked before it burns; 0: timeOfBaking again.
  float timeOfBurning = 0;
  bool isBurnWarningOn = false;
  double remainingTime = 0;
  engine::Ref<engine::PolygonCollider2D> myTray;
  std::vector<engine::Ref<engine::GameObject>> arrayOfCookingArea;
  bool isPlacedToBurner = false;
  std::vector<engine::Ref<engine::GameObject>> arrayOfPlacingArea;
  bool isPlacedToPanel = false;
  bool stop = true;
  bool allWorkDone = false;
  bool baked = false;
  bool overBaked = false;
  float scalingFactor = 0.1f;
  engine::Ref<engine::AudioSource> myAudioSource;
  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 location;
  engine::Ref<engine::GameObject> selectedItem;
  engine::Vec3 originalScale;
  engine::Vec3 previousPosition;
  engine::Vec3 mainOriginalPosition;
  engine::Vec3 offset;
  engine::Vec3 curScreenPoint;
  engine::Vec3 curPosition;
  bool isBurnProofOn = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTouchBegin();
  void OnTouchMoved();
  void OnTouchEnded();
  // After the bin took it burnt: a raw one lies on its tray again, so the order can still
  // be served.
  void ComeBackRaw();

 private:
  bool RawOnBurner() const { return isPlacedToBurner && !baked && !overBaked; }
  void Cook();
  void ShowPepper(bool on);
  void ShowBeforeServe(bool on);
  engine::GameObject* FreeBurnerPlaceUnder(engine::Vec3 pivot) const;
  // Taken with its tray: the customer left while the item was away on a burner.
  bool trayWasSet_ = false;
  // Where it lay on its tray, raw.
  engine::Ref<engine::GameObject> holder_;
};

}  // namespace coalside
