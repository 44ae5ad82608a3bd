/*
 * Checks what SoundManager asks of the audio device and the state it leaves in its two sources.
 * Each case loads the small scene into a new world, runs its script of calls within one frame and
 * compares the device's record of played clips. Effects must be one-shots that can overlap, while
 * the loop source holds one clip as a voice until it is replaced or stopped.
 */
#include "services/sound_manager.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/data/assets.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

// The gameplay scene's sound manager with its two sources, alone.
constexpr const char* kScene = R"({ "objects": [
  { "name": "SoundManager",
    "components": [ { "type": "SoundManager", "effectSource": "SoundManager/EffectSource",
                      "loopSource": "SoundManager/LoopSource" } ],
    "children": [
      { "name": "EffectSource", "components": [ { "type": "AudioSource" } ] },
      { "name": "LoopSource", "components": [ { "type": "AudioSource", "loop": true } ] } ] } ] })";

// One request as the device recorded it: a one-shot for an effect, a voice for the loop.
struct Heard {
  std::string clip;
  bool oneShot;
  bool operator==(const Heard&) const = default;
};

// Lets the test library print a readable list when two vectors of Heard differ; it finds the
// operator through the namespace of Heard.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << h.clip << (h.oneShot ? " (once)" : " (voice)");
}

// A script of calls in one frame: "E name" PlayEffect, "L name" PlayLoop, "S" StopLoop;
// "E -" plays no clip.
TEST(SoundManagerTest, EffectsOverlapAndTheLoopHoldsOneClip) {
  struct Case {
    const char* calls;
    std::vector<Heard> heard;
    const char* loopClip;  // nullptr: none
    bool looping;
  };
  // Asking for the loop that already plays is a new request: "L juicer L juicer" is heard twice
  // and still loops. Stopping twice, or with nothing playing, adds no request.
  const Case cases[] = {
      {"E button_click E pop_up", {{"button_click", true}, {"pop_up", true}}, nullptr, false},
      {"E pop_up E pop_up", {{"pop_up", true}, {"pop_up", true}}, nullptr, false},
      {"E -", {}, nullptr, false},
      {"L juicer L frying", {{"juicer", false}, {"frying", false}}, "frying", true},
      {"L juicer L juicer", {{"juicer", false}, {"juicer", false}}, "juicer", true},
      {"L juicer S", {{"juicer", false}}, nullptr, false},
      {"L juicer S S", {{"juicer", false}}, nullptr, false},
      {"S", {}, nullptr, false},
      {"L juicer E button_click", {{"juicer", false}, {"button_click", true}}, "juicer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    testing_support::TestWorld tw;
    tw.LoadJson(kScene);
    tw.Step();
    SoundManager& sounds = *SoundManager::instance;
    // Drops what loading and the first frame recorded, so that only the script's own calls are
    // compared.
    tw.ClearRecords();

    std::istringstream in(c.calls);
    std::string op, name;
    while (in >> op) {
      // S has no name after it; reading one here would swallow the next call.
      if (op == "S") {
        sounds.StopLoop();
        continue;
      }
      in >> name;
      SoundManager::Clip clip = name == "-" ? nullptr : engine::Assets::GetClip(name);
      if (op == "E")
        sounds.PlayEffect(clip);
      else
        sounds.PlayLoop(clip);
    }

    auto* device = dynamic_cast<engine::HeadlessAudioDevice*>(&engine::Devices::Audio());
    ASSERT_NE(device, nullptr);
    std::vector<Heard> heard;
    for (const auto& p : device->played) {
      heard.push_back({p.clip, p.oneShot});
      if (p.oneShot) {
        EXPECT_FLOAT_EQ(p.volume, 1.0f) << p.clip;
      }
      // The script runs without a step, so all requests must carry the same frame number.
      EXPECT_EQ(p.frame, device->played.front().frame) << "asked in another frame";
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(sounds.effectSource->clip, nullptr) << "an effect changed the effect source";
    EXPECT_FALSE(sounds.effectSource->isPlaying());
    // Stopping must also let go of the clip, which then reads as "none".
    const auto& loop = sounds.loopSource->clip;
    EXPECT_EQ(loop ? loop->name : std::string("none"), c.loopClip ? c.loopClip : "none");
    EXPECT_EQ(sounds.loopSource->isPlaying(), c.looping);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(tw.log().empty()) << tw.log().front();
  }
}

}  // namespace
}  // namespace coalside
