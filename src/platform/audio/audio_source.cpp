/*
 * Plays a clip through one device voice per source, with one-shots started beside it. voice_ is
 * the handle of that voice and 0 means none; Play, Stop and Update keep it in step with the
 * device. The volume sent is the source's own times that of its group, and PushVolume sends it
 * again only when it differs from the last value. Update does this each frame, which is how group
 * changes reach voices already playing.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/backend/backend.hpp"
#include "platform/core/math.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {

ENGINE_REGISTER(AudioSource) {
  f.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume, limits::kFraction)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("group", &AudioSource::group)
      .Show("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Kinds(kAudioSource);
}

AudioSource::~AudioSource() {
  // Normally stopped on the way out already; this covers a source deleted without a world.
  if (voice_) Devices::Audio().StopVoice(voice_);
}

namespace {
std::map<std::string, float, std::less<>>& Groups() {
  static std::map<std::string, float, std::less<>> groups;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("AudioSource groups", [] { groups.clear(); });
  return groups;
}
// An empty name stands for "effects". The view may point into the argument, so it must not outlive
// it.
std::string_view GroupName(const std::string& name) {
  return name.empty() ? std::string_view("effects") : std::string_view(name);
}
}  // namespace

void AudioSource::SetGroupVolume(const std::string& name, float v) {
  Groups()[std::string(GroupName(name))] = Clamp01(v);
}

float AudioSource::GroupVolume(const std::string& name) {
  auto& groups = Groups();
  auto it = groups.find(GroupName(name));
  return it == groups.end() ? 1.f : it->second;
}

float AudioSource::EffectiveVolume() const {
  // A volume of 0.5 in a group at 0.4 gives 0.2; a group that was never set counts as 1.
  return mute ? 0.f : Clamp01(volume) * GroupVolume(group);
}

bool AudioSource::CanPlay(const char* what) const {
  const std::string where = gameObject() ? "'" + gameObject()->name + "'" : std::string("?");
  if (!isActiveAndEnabled()) {
    Log::Warning(std::string("AudioSource.") + what + ": the source on " + where +
                 " is disabled or inactive");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip) {
    Log::Warning("AudioSource.Play: no clip on '" + gameObject()->name + "'");
    return;
  }
  // The old voice must end first: voice_ holds a single handle, and overwriting it would leave a
  // looping sound nobody could stop.
  Stop();
  pushedVolume_ = EffectiveVolume();
  voice_ = Devices::Audio().StartVoice(*clip, pushedVolume_, loop);
}

void AudioSource::Stop() {
  if (!voice_) return;
  Devices::Audio().StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  // CanPlay comes last because it logs, so a muted or silent source returns without a warning. The
  // shot does not touch voice_, so Stop has no handle to it.
  if (!shot || mute || GroupVolume(group) <= 0 || !CanPlay("PlayOneShot")) return;
  Devices::Audio().PlayOneShot(*shot, EffectiveVolume() * std::max(0.f, volumeScale));
}

bool AudioSource::isPlaying() const {
  return voice_ && Devices::Audio().VoicePlaying(voice_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
  // Setting the same clip again lets it play on.
  if (newClip != clip) Stop();
  clip = std::move(newClip);
}

void AudioSource::SetVolume(float v) {
  volume = Clamp01(v);
  PushVolume();
}

void AudioSource::SetMute(bool on) {
  mute = on;
  PushVolume();
}

void AudioSource::PushVolume() {
  float v = EffectiveVolume();
  if (!voice_ || v == pushedVolume_) return;
  pushedVolume_ = v;
  Devices::Audio().SetVoiceVolume(voice_, v);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::Update() {
  // Picks up fields written directly, and lets a finished voice go.
  if (!voice_) return;
  if (!Devices::Audio().VoicePlaying(voice_)) {
    // Clearing the handle keeps later calls from addressing a voice that has ended.
    voice_ = 0;
    return;
  }
  PushVolume();
}

}  // namespace engine
