#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

// The gameplay scene's shared effects: one source for overlapping one-shots, one for a loop.
class SoundManager : public engine::Behaviour {
  ENGINE_COMPONENT(SoundManager)
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static inline engine::Ref<SoundManager> instance;
  ENGINE_RESET_STATIC(instance);

  engine::Ref<engine::AudioSource> effectSource;
  engine::Ref<engine::AudioSource> loopSource;
  Clip buttonClick;
  Clip hitPSEffect;
  Clip popUpSound;
  Clip microwaveOvenSound;
  Clip juicerSound;
  // Cooked food on a station is about to burn.
  Clip burningSoonSound;
  std::vector<Clip> arrayOfCheerUps;
  Clip LetsPlay;
  Clip LetsGetCreative;

  void Awake() override;
  // One of the scene's effects for a behaviour of the scene; without a sound manager, one
  // error line on the asker and silence.
  static void Effect(const engine::Component& asker, Clip SoundManager::*which);
  void PlayEffect(const Clip& x);
  void PlayLoop(const Clip& x);
  void StopLoop();
};

}  // namespace coalside
