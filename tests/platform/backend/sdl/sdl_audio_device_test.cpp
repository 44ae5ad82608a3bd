#include "platform/backend/sdl/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/sys/log.hpp"

using namespace engine;

namespace {

// Ten seconds of silence as a mono 16-bit WAV: long enough that nothing ends mid-test.
std::string WriteSilence(const std::string& name) {
  auto path = std::filesystem::temp_directory_path() / name;
  const uint32_t rate = 22050, samples = rate * 10, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  std::string zeros(bytes, '\0');
  out.write(zeros.data(), bytes);
  return path.string();
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr) << "the dummy output should always open";
    clip = std::make_shared<AudioClip>();
    clip->name = "tick";
    // One file per process: ctest runs the cases of this suite side by side.
    clip->path = WriteSilence("coalside_tick_" + std::to_string(getpid()) + ".wav");
    music = std::make_shared<AudioClip>();
    music->name = "music_loop";
    music->path = clip->path;
  }
  void TearDown() override {
    device.reset();
    std::filesystem::remove(clip->path);
  }
  std::unique_ptr<SdlAudioDevice> device;
  std::shared_ptr<AudioClip> clip, music;
};

}  // namespace

TEST_F(SdlAudioDeviceTest, OneShotsOverlapAndChannelsGrowWhenAllAreBusy) {
  device->PlayOneShot(*clip, 1);
  device->PlayOneShot(*clip, 1);
  EXPECT_EQ(Mix_Playing(-1), 2);
  std::vector<int> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(device->StartVoice(*clip, 1, true));
  EXPECT_GE(device->channelCount(), 42);
  EXPECT_EQ(Mix_Playing(-1), 42);
  for (int v : voices) EXPECT_TRUE(device->VoicePlaying(v));
}

TEST_F(SdlAudioDeviceTest, VoicesStopAndLoseTheirChannelToLaterSounds) {
  int a = device->StartVoice(*clip, 1, true);
  ASSERT_GT(a, 0);
  EXPECT_TRUE(device->VoicePlaying(a));
  int channel = device->ChannelOf(a);
  device->StopVoice(a);
  EXPECT_FALSE(device->VoicePlaying(a));
  // The freed channel goes to the next sound; the old voice must not claim it.
  int b = device->StartVoice(*clip, 1, false);
  EXPECT_EQ(device->ChannelOf(b), channel);
  EXPECT_FALSE(device->VoicePlaying(a));
  EXPECT_TRUE(device->VoicePlaying(b));
  device->StopVoice(a);  // stopping a dead voice leaves the new one alone
  EXPECT_TRUE(device->VoicePlaying(b));
}

TEST_F(SdlAudioDeviceTest, MasterVolumeScalesChannelsAndMusic) {
  int v = device->StartVoice(*clip, 0.5f, true);
  int m = device->StartVoice(*music, 1, true);
  EXPECT_EQ(device->ChannelOf(m), SdlAudioDevice::kMusic);
  device->SetMasterVolume(0.5f);
  EXPECT_EQ(SdlAudioDevice::MixerVolume(device->ChannelOf(v)), 32);
  EXPECT_EQ(SdlAudioDevice::MixerVolume(SdlAudioDevice::kMusic), 64);
  device->SetVoiceVolume(v, 1);
  EXPECT_EQ(SdlAudioDevice::MixerVolume(device->ChannelOf(v)), 64);
  // A one-shot played now starts at the master volume too.
  device->SetMasterVolume(0.25f);
  device->PlayOneShot(*clip, 1);
  int lastChannel = -1;
  for (int c = 0; c < device->channelCount(); ++c)
    if (Mix_Playing(c)) lastChannel = c;
  EXPECT_EQ(SdlAudioDevice::MixerVolume(lastChannel), 32);
}

TEST_F(SdlAudioDeviceTest, MusicStreamsOneAtATime) {
  int first = device->StartVoice(*music, 1, true);
  EXPECT_TRUE(device->VoicePlaying(first));
  EXPECT_EQ(Mix_Playing(-1), 0) << "music does not take a channel";
  int second = device->StartVoice(*music, 1, true);
  EXPECT_FALSE(device->VoicePlaying(first));
  EXPECT_TRUE(device->VoicePlaying(second));
  device->StopVoice(second);
  EXPECT_FALSE(device->VoicePlaying(second));
}

TEST_F(SdlAudioDeviceTest, ClipsOutliveTheDeviceAndBadFilesPlayNothing) {
  device->PlayOneShot(*clip, 1);
  ASSERT_NE(clip->native, nullptr);
  auto broken = std::make_shared<AudioClip>();
  broken->name = "broken";
  broken->path = "/no/such/sound.ogg";
  EXPECT_EQ(device->StartVoice(*broken, 1, false), 0);
  device.reset();
  clip->native.reset();  // after the mixer closed: must not touch it
}

TEST(SdlAudioFallback, NoOutputDeviceGivesTheSilentDeviceWithOneWarning) {
  int warnings = 0;
  int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
    warnings += level == LogLevel::Warning && line.rfind("Audio: no output device", 0) == 0;
  });
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The warning is once per process, and each test starts as the process did.
  auto first = MakeAudioDevice();
  auto second = MakeAudioDevice();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log::RemoveSink(sink);
  EXPECT_NE(dynamic_cast<HeadlessAudioDevice*>(first.get()), nullptr);
  EXPECT_NE(dynamic_cast<HeadlessAudioDevice*>(second.get()), nullptr);
  EXPECT_EQ(warnings, 1);
}

namespace {

// The 16-bit stereo samples SDL's disk driver wrote while `play` ran, once `seconds` of sound
// are on disk.
std::vector<int16_t> RecordOnDisk(const std::function<void(SdlAudioDevice&)>& play,
                                  double seconds) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("coalside_mix_" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::vector<int16_t> samples;
  {
    auto device = SdlAudioDevice::Open();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!device) return samples;
    play(*device);
    const auto bytes = static_cast<std::uintmax_t>(seconds * 44100 * 4);
    for (int i = 0;
         i < 400 && (!std::filesystem::exists(file) || std::filesystem::file_size(file) < bytes);
         ++i)
      SDL_Delay(10);
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  samples.resize(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  std::filesystem::remove(file);
  return samples;
}

float Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.0f;
}

}  // namespace

// Everything the busiest kitchen can sound at once, at full volume over the music: every grill
// place and fryer sizzling, the juicer, the chime, the coins, a cheer, the tray's lid, a click
// and a pop-up. The mix stays under full scale; the music alone keeps its own level.
TEST(SdlAudioMix, TheLoudestOverlapDoesNotClipAndTheMusicKeepsItsLevel) {
  auto music = Assets::GetClip("music_loop");
  struct Case {
    const char* name;
    std::vector<const char*> effects;
    float atLeast, atMost;
  } cases[] = {
      {"music alone", {}, 0.18f, 0.20f},
      {"the loudest overlap",
       {"grill_sizzle", "grill_sizzle", "grill_sizzle", "grill_sizzle", "grill_sizzle", "frying",
        "frying", "frying", "juicer", "pouring", "cooking_chime", "coins", "cheer_2", "tray_close",
        "button_click", "pop_up", "dustbin"},
       0.6f,
       0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto samples = RecordOnDisk(
        [&](SdlAudioDevice& device) {
          device.StartVoice(*music, 0.6f, true);
          for (const char* name : c.effects) device.PlayOneShot(*Assets::GetClip(name), 1);
        },
        0.5);
    ASSERT_GT(samples.size(), 44100u) << "the disk driver wrote too little";
    const int full = static_cast<int>(std::count_if(
        samples.begin(), samples.end(), [](int16_t s) { return s >= 32767 || s <= -32767; }));
    EXPECT_EQ(full, 0);
    EXPECT_GE(Peak(samples), c.atLeast);
    EXPECT_LE(Peak(samples), c.atMost);
  }
}

// Without a sound card the console gets the one warning, not the lines ALSA's library writes
// for each card it looks for (here it finds no configuration at all).
TEST(SdlAudioFallback, NoSoundCardWritesNothingButTheWarning) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto config = dir / ("coalside_alsa_" + std::to_string(getpid()) + ".conf");
  const auto console = dir / ("coalside_stderr_" + std::to_string(getpid()) + ".txt");
  std::ofstream(config).put('\n');
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  fflush(stderr);
  const int saved = dup(2);
  FILE* sink = fopen(console.c_str(), "w");
  ASSERT_NE(sink, nullptr);
  dup2(fileno(sink), 2);
  auto device = MakeAudioDevice();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  fclose(sink);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("ALSA_CONFIG_PATH");
  std::ifstream in(console);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(config);
  std::filesystem::remove(console);
  EXPECT_NE(dynamic_cast<HeadlessAudioDevice*>(device.get()), nullptr);
  EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
}
