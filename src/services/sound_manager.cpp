/*
 * Plays the gameplay scene's sounds through two audio sources. Awake publishes the component as
 * the shared instance, through which Effect reaches PlayEffect for other components; loops have
 * their own source, driven by PlayLoop and StopLoop.
 */
#include "services/sound_manager.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(SoundManager) {
  f.Field("effectSource", &SoundManager::effectSource)
      .Field("loopSource", &SoundManager::loopSource)
      .Field("buttonClick", &SoundManager::buttonClick)
      .Field("hitPSEffect", &SoundManager::hitPSEffect)
      .Field("popUpSound", &SoundManager::popUpSound)
      .Field("microwaveOvenSound", &SoundManager::microwaveOvenSound)
      .Field("juicerSound", &SoundManager::juicerSound)
      .Field("burningSoonSound", &SoundManager::burningSoonSound)
      .Field("arrayOfCheerUps", &SoundManager::arrayOfCheerUps)
      .Field("LetsPlay", &SoundManager::LetsPlay)
      .Field("LetsGetCreative", &SoundManager::LetsGetCreative)
      .Method("StopLoop", &SoundManager::StopLoop);
}

void SoundManager::Awake() {
  // The last manager to wake replaces an earlier one.
  instance = this;
}

void SoundManager::Effect(const engine::Component& asker, Clip SoundManager::*which) {
  // The member pointer is applied only once an instance is found, so callers can name a clip
  // without holding a manager.
  if (SoundManager* sounds = asker.RequireInstance(instance)) sounds->PlayEffect(sounds->*which);
}

void SoundManager::PlayEffect(const Clip& x) {
  // An unset clip ends the check before the source is asked for.
  if (x && RequireRef(effectSource, "an effectSource")) effectSource->PlayOneShot(x, 1.0f);
}

void SoundManager::PlayLoop(const Clip& x) {
  if (!RequireRef(loopSource, "a loopSource")) return;
  loopSource->SetClip(x);
  loopSource->Play();
}

void SoundManager::StopLoop() {
  if (!RequireRef(loopSource, "a loopSource")) return;
  loopSource->Stop();
  loopSource->SetClip(nullptr);
}

}  // namespace coalside
