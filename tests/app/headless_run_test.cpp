// The headless runner draws nothing but the frame its screenshot saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/runner.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/time/time.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

// What the shot device saw: the frames it drew and the files it saved, in order.
struct ShotRecord {
  int devices = 0;
  std::vector<std::string> events;  // "draw <frame>", "save <file>"
};

class RecordingDevice : public engine::RenderDevice {
 public:
  explicit RecordingDevice(ShotRecord& record) : record_(record) {}
  bool LoadTexture(engine::Texture&, const std::string&) override { return true; }
  bool LoadTextureFromMemory(engine::Texture&, const std::string&) override { return true; }
  void Draw(const engine::DrawList&) override {
    record_.events.push_back("draw " + std::to_string(engine::Time::frameCount()));
  }
  bool SaveScreenshot(const std::string& file) override {
    record_.events.push_back("save " + file);
    return true;
  }

 private:
  ShotRecord& record_;
};

TEST(CliHeadlessRun, OnlyTheScreenshotFrameIsDrawn) {
  struct Case {
    double at;
    std::vector<std::string> events;
  };
  // 10 frames at 10 fps: frame n ends at n / 10 seconds.
  const std::vector<Case> cases = {
      {0, {"draw 1", "save shot.png"}},
      {0.5, {"draw 5", "save shot.png"}},  // 5 x 0.1 lands a hair off 0.5; still frame 5
      {0.55, {"draw 6", "save shot.png"}},
      {1.0, {"draw 10", "save shot.png"}},
      {1.05, {}},  // after the run: nothing is drawn at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.at));
    testing_support::TestWorld t;
    Options o;
    o.headless = true;
    o.fps = 10;
    o.frames = 10;
    o.screenshot = "shot.png";
    o.screenshotAt = c.at;
    ShotRecord record;
    int status = RunHeadless(o, t.world, nullptr, [&]() -> std::unique_ptr<engine::RenderDevice> {
      ++record.devices;
      return std::make_unique<RecordingDevice>(record);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record.events, c.events);
    EXPECT_EQ(record.devices, c.events.empty() ? 0 : 1);
    EXPECT_EQ(t.Logged("the run ended before --at"), c.events.empty());
    EXPECT_EQ(t.world.frame(), 10u);
    EXPECT_NE(dynamic_cast<engine::HeadlessRenderDevice*>(&engine::Devices::Render()), nullptr)
        << "the frames after the shot go back to the headless device";
  }
}

}  // namespace
}  // namespace coalside
