/*
 * Runs the SDL application shell without a real display and checks its lifecycle: Init installs an
 * SDL render device, Shutdown puts the headless one back. It also follows events pushed onto SDL's
 * queue through PumpEvents into the input state, and checks that a quit event ends the run loop.
 */
#include "platform/backend/sdl/sdl_app.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_render_device.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

using namespace engine;

namespace {
class SdlAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before Init, because SDL picks its video driver when it starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    options.width = 480;
    options.height = 320;
    options.audio = false;
  }
  SdlAppOptions options;
};
}  // namespace

TEST_F(SdlAppTest, InstallsItsDeviceWhileRunningAndPutsTheHeadlessOneBack) {
  SdlApp app;
  ASSERT_TRUE(app.Init(options));
  auto* device = dynamic_cast<SdlRenderDevice*>(&Devices::Render());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device, app.renderDevice());
  DrawList list;
  list.clearColor = {1, 0, 0, 1};
  device->Draw(list);
  // The 480 x 320 window holds the picture at half size.
  EXPECT_EQ(device->letterbox().w, 480);
  EXPECT_EQ(device->letterbox().h, 320);
  app.Shutdown();
  EXPECT_NE(dynamic_cast<HeadlessRenderDevice*>(&Devices::Render()), nullptr);
  EXPECT_FALSE(app.PumpEvents());
}

TEST_F(SdlAppTest, PumpTurnsEventsIntoInputAndStopsOnQuit) {
  World world;
  SdlApp app;
  ASSERT_TRUE(app.Init(options));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&key);
  EXPECT_TRUE(app.PumpEvents());
  // Pumped events become visible to queries such as BackDown once a frame begins.
  Input::BeginFrame();
  EXPECT_TRUE(Input::BackDown());

  int frames = 0;
  // The callback returns true for counts 1, 2 and 3 and false at 4, which ends the loop before a
  // fourth frame is stepped.
  EXPECT_EQ(app.Run(world, [&] { return ++frames <= 3; }), 0);
  EXPECT_EQ(world.frame(), 3u);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.PumpEvents());
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(app.Run(world), 0) << "returns at once after quit";
  EXPECT_EQ(world.frame(), 3u);
  // Input is global and no key release was sent, so Escape would otherwise stay held for later
  // tests.
  Input::Reset();
}
