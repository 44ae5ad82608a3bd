#pragma once
#include <functional>
#include <memory>

namespace engine {
class RenderDevice;
class World;
}  // namespace engine

namespace coalside {

struct Options;
class InputPlayer;

// Parses the command line, sets the game up and runs it; returns the process exit status.
int RunMain(int argc, char** argv);

// Makes the device that draws the frame a headless screenshot saves.
using ShotDeviceMaker = std::function<std::unique_ptr<engine::RenderDevice>()>;

// Steps the world by 1/fps until the frame limit or a quit, feeding the scripted input.
// Frames are handed to the headless device, which draws nothing, except the frame of the
// screenshot: a device from makeShotDevice (the offscreen software renderer when empty) is
// installed for that one step, the frame is saved, and the headless device is back for the
// frames after. Returns the exit status.
int RunHeadless(const Options& options, engine::World& world, InputPlayer* player,
                const ShotDeviceMaker& makeShotDevice = {});

}  // namespace coalside
