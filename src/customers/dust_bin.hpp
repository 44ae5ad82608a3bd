#pragma once
#include <memory>

#include "platform/audio/audio_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"

namespace coalside {

// Swallows cooked or burnt items dragged over it and charges their price to the level's coin
// counter and to the saved balance.
class DustBin : public engine::Behaviour {
  ENGINE_COMPONENT(DustBin)
 public:
  engine::Ref<engine::AudioSource> dustBinSource;
  std::shared_ptr<engine::AudioClip> dustBinSound;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace coalside
