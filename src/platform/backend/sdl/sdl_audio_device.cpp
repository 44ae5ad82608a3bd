#include "platform/backend/sdl/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_libraries.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {

// What AudioClip::native points to. Whichever goes first, the clip or the device, frees the
// samples: the device empties every chunk it made when it closes the mixer.
struct SdlAudioDevice::Chunk {
  Mix_Chunk* chunk = nullptr;
  std::weak_ptr<int> owner;
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

struct SdlAudioDevice::Music {
  Mix_Music* music = nullptr;
  ~Music() {
    if (music) Mix_FreeMusic(music);
  }
};

namespace {
constexpr int kMaxChannels = 256;
int MixLevel(float v) {
  return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}
}  // namespace

// The mixer would add every channel straight into the 16-bit block, clipping where sounds
// overlap. Each channel's samples are taken into the float bus instead (at the channel's own
// volume) and the channel adds silence; after the mixer is done, the bus adds the sum to the
// music it wrote and limits the whole block.
void SdlAudioDevice::TakeChannel(int channel, void* samples, int bytes, void* self) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const float volume = static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
  device->bus_->Add(channel, static_cast<const int16_t*>(samples), bytes / 2, volume);
  std::memset(samples, 0, static_cast<size_t>(bytes));
}

void SdlAudioDevice::FinishBlock(void* self, Uint8* block, int bytes) {
  static_cast<SdlAudioDevice*>(self)->bus_->Finish(reinterpret_cast<int16_t*>(block), bytes / 2);
}

#if defined(__linux__)
extern "C" {
static void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}
}
#endif

// ALSA's library writes lines of its own to the console for every sound card it looks for and
// does not find. The one warning of MakeAudioDevice says all a player needs, so those lines are
// dropped. The library is held while an output is looked for, so that SDL opens this same copy
// of it; the handle is given back with Unquiet when none opened.
static void* QuietAlsa() {
#if defined(__linux__)
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return nullptr;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&DropAlsaLine);
  return alsa;
#else
  return nullptr;
#endif
}

static void Unquiet(void* alsa) {
#if defined(__linux__)
  if (alsa) dlclose(alsa);
#else
  (void)alsa;
#endif
}

// Why the last Open found no output, for MakeAudioDevice's one line.
static std::string& OpenError() {
  // Not reset: said again by each failed Open.
  static std::string error;
  return error;
}

// Whether SDL can open an output at all, asked before the mixer and its decoders are loaded:
// on a machine with no sound they would stay mapped for nothing (2 MB).
static bool OutputOpens() {
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  const SDL_AudioDeviceID probe =
      SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (probe == 0) return false;
  SDL_CloseAudioDevice(probe);
  return true;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int channels) {
  OpenError().clear();
  if (!SdlLibraries::Open(SdlLibraries::Part::Core)) return nullptr;
  void* alsa = QuietAlsa();
  const auto fail = [alsa](std::string why) {
    OpenError() = std::move(why);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Unquiet(alsa);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    OpenError() = SDL_GetError();
    Unquiet(alsa);
    return nullptr;
  }
  if (!OutputOpens()) return fail(SDL_GetError());
  if (!SdlLibraries::Open(SdlLibraries::Part::Mixer)) return fail(SdlLibraries::why());
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    return fail(SDL_GetError());
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  device->alsa_ = alsa;
  int n = Mix_AllocateChannels(std::max(1, channels));
  device->channels_.resize(static_cast<size_t>(n));
  // The bus works on 16-bit samples; any other output keeps the mixer's own sum.
  int rate = 0, outChannels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &outChannels) && format == AUDIO_S16SYS) {
    device->bus_ = std::make_unique<MixBus>(kMaxChannels);
    Mix_SetPostMix(&SdlAudioDevice::FinishBlock, device.get());
  }
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  music_.clear();
  for (auto& weak : chunks_)
    if (auto c = weak.lock()) {
      Mix_FreeChunk(c->chunk);
      c->chunk = nullptr;
    }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Unquiet(alsa_);
}

bool SdlAudioDevice::IsMusic(const AudioClip& clip) {
  return clip.name.rfind("music", 0) == 0;
}

void SdlAudioDevice::WarnOnce(const AudioClip& clip, const std::string& what) {
  if (warned_.insert(clip.path).second)
    Log::Warning("Audio: cannot " + what + " " + clip.path + " (" + Mix_GetError() + ")");
}

SdlAudioDevice::Chunk* SdlAudioDevice::ChunkFor(AudioClip& clip) {
  auto* c = static_cast<Chunk*>(clip.native.get());
  if (c && c->owner.lock() == token_) return c->chunk ? c : nullptr;
  auto made = std::make_shared<Chunk>();
  made->owner = token_;
  made->chunk = Mix_LoadWAV(clip.path.c_str());
  if (!made->chunk) WarnOnce(clip, "decode");
  // Dead entries are dropped as new ones come, so the list stays as long as the live clips.
  std::erase_if(chunks_, [](const std::weak_ptr<Chunk>& w) { return w.expired(); });
  chunks_.push_back(made);
  clip.native = made;
  return made->chunk ? made.get() : nullptr;
}

SdlAudioDevice::Music* SdlAudioDevice::MusicFor(AudioClip& clip) {
  auto it = music_.find(clip.path);
  if (it == music_.end()) {
    auto m = std::make_unique<Music>();
    m->music = Mix_LoadMUS(clip.path.c_str());
    if (!m->music) WarnOnce(clip, "stream");
    it = music_.emplace(clip.path, std::move(m)).first;
  }
  return it->second->music ? it->second.get() : nullptr;
}

int SdlAudioDevice::FreeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  if (static_cast<int>(channels_.size()) >= kMaxChannels) return -1;
  int before = static_cast<int>(channels_.size());
  int now = Mix_AllocateChannels(std::min(kMaxChannels, before + 16));
  channels_.resize(static_cast<size_t>(now));
  return now > before ? before : -1;
}

void SdlAudioDevice::ApplyVolume(int channel) {
  Mix_Volume(channel, MixLevel(channels_[static_cast<size_t>(channel)].volume * master_));
}

int SdlAudioDevice::Play(AudioClip& clip, float volume, bool loop, int voice) {
  if (IsMusic(clip)) {
    Music* m = MusicFor(clip);
    if (!m) return 0;
    musicVolume_ = volume;
    Mix_VolumeMusic(MixLevel(musicVolume_ * master_));
    if (Mix_PlayMusic(m->music, loop ? -1 : 0) != 0) {
      WarnOnce(clip, "play");
      return 0;
    }
    if (musicVoice_) voices_.erase(musicVoice_);
    musicVoice_ = voice;
    if (voice) voices_[voice] = kMusic;
    return voice ? voice : -1;
  }
  Chunk* c = ChunkFor(clip);
  if (!c) return 0;
  int ch = FreeChannel();
  if (ch < 0) return 0;  // every channel busy: this sound is dropped
  Channel& slot = channels_[static_cast<size_t>(ch)];
  if (slot.voice) voices_.erase(slot.voice);
  slot.voice = voice;
  slot.volume = volume;
  // The volume is set before the sound starts, so it never plays a moment at the old one.
  ApplyVolume(ch);
  // A channel loses its effects when its sound ends or is halted; one that never started
  // may still hold the last one.
  if (bus_) {
    Mix_UnregisterEffect(ch, &SdlAudioDevice::TakeChannel);
    Mix_RegisterEffect(ch, &SdlAudioDevice::TakeChannel, nullptr, this);
  }
  if (Mix_PlayChannel(ch, c->chunk, loop ? -1 : 0) < 0) {
    slot.voice = 0;
    return 0;
  }
  if (voice) voices_[voice] = ch;
  return voice ? voice : -1;
}

void SdlAudioDevice::PlayOneShot(AudioClip& clip, float volume) {
  Play(clip, volume, false, 0);
}

int SdlAudioDevice::StartVoice(AudioClip& clip, float volume, bool loop) {
  int id = nextVoice_++;
  return Play(clip, volume, loop, id);
}

int SdlAudioDevice::ChannelOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1 : it->second;
}

void SdlAudioDevice::SetVoiceVolume(int voice, float volume) {
  int ch = ChannelOf(voice);
  if (ch == kMusic) {
    musicVolume_ = volume;
    Mix_VolumeMusic(MixLevel(musicVolume_ * master_));
  } else if (ch >= 0) {
    channels_[static_cast<size_t>(ch)].volume = volume;
    ApplyVolume(ch);
  }
}

void SdlAudioDevice::StopVoice(int voice) {
  int ch = ChannelOf(voice);
  if (ch == kMusic) {
    Mix_HaltMusic();
    musicVoice_ = 0;
  } else if (ch >= 0) {
    Mix_HaltChannel(ch);
    channels_[static_cast<size_t>(ch)].voice = 0;
  }
  voices_.erase(voice);
}

bool SdlAudioDevice::VoicePlaying(int voice) {
  int ch = ChannelOf(voice);
  if (ch == kMusic) return Mix_PlayingMusic() != 0;
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioDevice::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
  for (size_t i = 0; i < channels_.size(); ++i) ApplyVolume(static_cast<int>(i));
  Mix_VolumeMusic(MixLevel(musicVolume_ * master_));
}

int SdlAudioDevice::MixerVolume(int channel) {
  return channel == kMusic ? Mix_VolumeMusic(-1) : Mix_Volume(channel, -1);
}

std::unique_ptr<AudioDevice> MakeAudioDevice() {
  if (auto device = SdlAudioDevice::Open()) return device;
  static bool warned = false;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("MakeAudioDevice warned", [] { warned = false; });
  if (!warned) {
    warned = true;
    const std::string& why = OpenError().empty() ? SdlLibraries::why() : OpenError();
    Log::Warning("Audio: no output device, the game runs silently (" +
                 (why.empty() ? std::string("unknown reason") : why) + ")");
  }
  return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace engine
