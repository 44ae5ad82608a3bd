#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kitchen/items/kitchen_input.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/render/camera.hpp"

namespace coalside {

// A seasoning bottle: picked up it tilts as if pouring; dropped over trays it seasons every
// one under it whose order has its slot, and goes back upright to its place. Never used up.
// It reads the pointer itself every frame.
class SauseBottleScript : public engine::Behaviour, public ReadsPointerItself {
  ENGINE_COMPONENT(SauseBottleScript)
 public:
  std::string nameOfItemToActive;
  std::string productNameChangeTo;
  std::vector<engine::Ref<engine::GameObject>> arrayOfObjectsArea;
  float angleToRotateAt = -148.25f;
  engine::Ref<engine::AudioSource> itemAudioSource;
  std::shared_ptr<engine::AudioClip> itemSound;
  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 location;
  engine::Ref<engine::GameObject> selectedItem;
  bool stop = false;
  engine::Vec3 previousPosition;
  engine::Vec3 defaultRotation;
  std::string defaultSortingLayer;

  void Start() override;
  void Update() override;
  void OnTouchBegin();
  void OnTouchMoved();
  void OnTouchEnded();
};

}  // namespace coalside
