/*
 * Checks how audio sources start, replace, stop and adjust voices, and how the listener's volume
 * reaches the device. The fixture installs a recording device whose `live` map shows the voices
 * still held, while the inherited `played` list shows each sound that was started. Tests act on a
 * source, step the world where time or deferred work matters, then read both records. Device,
 * listener volume and log sink are shared by the process, so TearDown has to restore them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/core/world.hpp"
#include "platform/sys/log.hpp"

namespace engine {
namespace {

// The headless device, also keeping the voices it was not told to stop and their volumes.
class VoiceLedger : public HeadlessAudioDevice {
 public:
  // The base device hands out the id, so it runs first and the ledger files the volume under the
  // same number.
  int StartVoice(AudioClip& clip, float volume, bool loop) override {
    int id = HeadlessAudioDevice::StartVoice(clip, volume, loop);
    live[id] = volume;
    return id;
  }
  // `at` throws for a voice that has been stopped, so a volume sent to a dead voice fails the test
  // instead of quietly adding an entry.
  void SetVoiceVolume(int voice, float volume) override { live.at(voice) = volume; }
  void StopVoice(int voice) override {
    live.erase(voice);
    HeadlessAudioDevice::StopVoice(voice);
  }
  // Voice id to its latest volume. One-shots do not appear here, which lets the tests count the
  // voices that sources own.
  std::map<int, float> live;
};

// Only a name and a length in seconds are filled in: the name is what `played` is checked against,
// and the length decides when a voice that does not loop is over.
std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->length = length;
  return c;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = std::make_unique<VoiceLedger>();
    // The raw pointer is taken before the move, since ownership passes to Devices on the next
    // line.
    device = d.get();
    Devices::SetAudio(std::move(d));
    sink = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures `this`, so it must be gone before the fixture is.
    Log::RemoveSink(sink);
    AudioListener::SetVolume(1);
    // Leave a plain device behind; the world stops its voices on it as it closes.
    Devices::SetAudio(std::make_unique<HeadlessAudioDevice>());
  }
  // The object is inactive while the component is set up, so that activation at the end already
  // sees the clip, volume and playOnAwake. Were it active from the start, a source meant to play
  // on awake could wake before it had its clip.
  AudioSource* Source(GameObject* parent = nullptr, bool playOnAwake = false) {
    GameObject* o = world.CreateObject("speaker", parent);
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->clip = Clip("sizzle", 1);
    s->volume = 0.5f;
    o->SetActive(true);
    return s;
  }
  void Steps(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  World world;
  // Borrowed from Devices; valid only while this device stays installed.
  VoiceLedger* device = nullptr;
  std::vector<std::string> warnings;
  int sink = 0;
};

TEST_F(AudioSourceTest, PlayOwnsOneVoiceAndOneShotsOverlapBesideIt) {
  AudioSource* s = Source();
  s->Play();
  s->PlayOneShot(Clip("coin", 0.2f));
  s->PlayOneShot(Clip("coin", 0.2f), 0.5f);
  ASSERT_EQ(device->played.size(), 3u);
  EXPECT_EQ(device->played[0].clip, "sizzle");
  EXPECT_FALSE(device->played[0].oneShot);
  EXPECT_FLOAT_EQ(device->played[0].volume, 0.5f);
  EXPECT_TRUE(device->played[1].oneShot);
  EXPECT_FLOAT_EQ(device->played[1].volume, 0.5f);
  // 0.5 from the source times the 0.5 scale gives 0.25.
  EXPECT_FLOAT_EQ(device->played[2].volume, 0.25f) << "volume times the scale";
  EXPECT_TRUE(s->isPlaying()) << "one-shots leave the voice alone";

  // Playing again replaces the voice instead of stacking a second one.
  s->Play();
  EXPECT_EQ(device->live.size(), 1u);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(device->live.empty());
}

TEST_F(AudioSourceTest, SingleVoiceEndsWithItsClipWhileALoopGoesOn) {
  AudioSource* once = Source();
  AudioSource* looped = Source();
  looped->loop = true;
  once->Play();
  looped->Play();
  EXPECT_TRUE(device->played[1].loop);
  // Two steps of 0.25 s reach 0.5 s, halfway through the clip.
  Steps(2);
  EXPECT_TRUE(once->isPlaying());
  // Three more make 1.25 s, clear of the exact one-second boundary.
  Steps(3);
  EXPECT_FALSE(once->isPlaying()) << "a one-second clip is over after 1.25 s";
  EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioSourceTest, VoiceStopsWhenTheSourceGoesAway) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject* parent, AudioSource*)> act;
  };
  const Case cases[] = {
      {"source disabled", [](World&, GameObject*, AudioSource* s) { s->SetEnabled(false); }},
      {"object deactivated",
       [](World&, GameObject*, AudioSource* s) { s->gameObject()->SetActive(false); }},
      {"parent deactivated", [](World&, GameObject* p, AudioSource*) { p->SetActive(false); }},
      {"source destroyed", [](World& w, GameObject*, AudioSource* s) { w.Destroy(s); }},
      {"object destroyed",
       [](World& w, GameObject*, AudioSource* s) { w.Destroy(s->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = world.CreateObject("parent");
    AudioSource* s = Source(parent);
    // A looping voice cannot run out by itself, so an empty ledger later means that the action
    // stopped it.
    s->loop = true;
    s->Play();
    world.Step(0.1);
    ASSERT_EQ(device->live.size(), 1u);
    c.act(world, parent, s);
    // Gives a destroy that is carried out at the end of a frame the time to take effect before the
    // check.
    world.Step(0.1);
    EXPECT_TRUE(device->live.empty());
    // The cases share one world, so each clears its objects away before the next begins.
    world.Destroy(parent);
    world.FlushDestroyed();
  }
}

TEST_F(AudioSourceTest, PlayOnAwakeAndRefusals) {
  AudioSource* awake = Source(nullptr, true);
  EXPECT_TRUE(awake->isPlaying()) << "plays as it becomes active";
  awake->gameObject()->SetActive(false);
  awake->gameObject()->SetActive(true);
  EXPECT_EQ(device->played.size(), 2u) << "and again at every activation";
  EXPECT_FALSE(Source()->isPlaying());

  AudioSource* off = Source();
  off->SetEnabled(false);
  off->Play();
  off->PlayOneShot(Clip("coin", 0.2f));
  AudioSource* empty = Source();
  empty->clip = nullptr;
  empty->Play();
  // Still the two plays of `awake`: a disabled source and one without a clip start nothing.
  EXPECT_EQ(device->played.size(), 2u);
  // One warning for each refused call: Play and PlayOneShot on the disabled source, and Play
  // without a clip.
  EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheRunningVoice) {
  AudioSource* s = Source();
  s->Play();
  int voice = device->live.begin()->first;
  s->SetVolume(0.8f);
  EXPECT_FLOAT_EQ(device->live[voice], 0.8f);
  s->SetMute(true);
  // Muting sends volume 0 to the voice but does not stop it, so unmuting below can bring the same
  // voice back.
  EXPECT_EQ(device->live[voice], 0);
  s->PlayOneShot(Clip("coin", 0.2f));
  EXPECT_EQ(device->played.size(), 1u) << "a muted source drops one-shots";
  s->mute = false;
  s->volume = 0.3f;  // written directly: picked up within a frame
  world.Step(0.1);
  EXPECT_FLOAT_EQ(device->live[voice], 0.3f);
  // Out of range on purpose: 7 is clamped to 1.
  s->SetVolume(7);
  EXPECT_EQ(s->volume, 1);
}

TEST_F(AudioSourceTest, ListenerVolumeIsGlobalAndClamped) {
  struct Case {
    float set, expected;
  };
  const Case cases[] = {{0.4f, 0.4f}, {0, 0}, {-1, 0}, {3, 1}, {1, 1}};
  for (const Case& c : cases) {
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::volume(), c.expected);
    EXPECT_EQ(device->masterVolume, c.expected);
  }
  // A device installed later is brought up to date on request.
  AudioListener::SetVolume(0.25f);
  auto fresh = std::make_unique<HeadlessAudioDevice>();
  // The fixture's `device` is no longer the installed one after the next line, so the new device
  // needs its own pointer.
  HeadlessAudioDevice* raw = fresh.get();
  Devices::SetAudio(std::move(fresh));
  AudioListener::Apply();
  EXPECT_EQ(raw->masterVolume, 0.25f);
}

}  // namespace
}  // namespace engine
