#pragma once
#include <memory>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"

namespace engine {

// A sound emitter on a scene object. It owns at most one voice on the audio device (Play) and
// fires any number of overlapping one-shots beside it. The voice stops when the source is
// disabled, its object deactivated, or it is destroyed. A muted source keeps its voice running
// silently and skips one-shots. Volume, mute and loop may be changed while playing: volume and
// mute reach the voice at once through the setters, or within a frame when the fields are
// written directly; loop applies from the next Play. Each source belongs to a group ("music",
// or "effects" when none is named) whose volume scales it, so one kind of sound can be turned
// down alone under the listener's master volume.
class AudioSource : public Behaviour {
  ENGINE_COMPONENT(AudioSource)

 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;         // 0..1
  bool playOnAwake = true;  // play whenever the source becomes enabled and active
  bool mute = false;
  std::string group;  // empty: "effects"

  ~AudioSource() override;

  // Starts the clip from the beginning on this source's voice, replacing what it was playing.
  // Refused with a warning while the source is disabled or inactive, or has no clip.
  void Play();
  void Stop();
  // Plays a clip once over whatever is playing, at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);
  // Whether the voice started by Play is still sounding (one-shots are not counted).
  bool isPlaying() const;
  // A different clip stops the voice.
  void SetClip(std::shared_ptr<AudioClip> newClip);
  void SetVolume(float v);
  void SetMute(bool on);
  // Clamped to 0..1; playing voices of the group follow within a frame. Every group starts at 1.
  static void SetGroupVolume(const std::string& name, float v);
  static float GroupVolume(const std::string& name);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float EffectiveVolume() const;
  void PushVolume();
  bool CanPlay(const char* what) const;

  int voice_ = 0;
  float pushedVolume_ = -1;
};

}  // namespace engine
