#pragma once
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/sprite.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace coalside {

// A portion made by a fries maker: it fries by itself from the moment it is shown, chimes when
// done and burns if left (unless burn-proof). Dragged cooked onto a tray whose order has a
// hidden slot of its name, it fills that slot and is gone. Uses the press callbacks of its
// own collider.
class BakeAndAttacherScript : public engine::Behaviour {
  ENGINE_COMPONENT(BakeAndAttacherScript)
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
  std::vector<engine::Ref<engine::GameObject>> arrayOfObjectsArea;
  bool stop = true;
  bool baked = false;
  bool overBaked = false;
  bool isPlacedToPanel = false;
  float scalingFactor = 0.1f;
  engine::Ref<engine::AudioSource> myAudioSource;
  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 originalScale;
  engine::Vec3 previousPosition;
  engine::Vec3 offset;
  engine::Vec3 curScreenPoint;
  engine::Vec3 curPosition;
  bool isBurnProofOn = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  bool Carriable() const { return baked || overBaked; }
  void ShowBeforeServe(bool on);
  void ReturnToRest();
};

}  // namespace coalside
