#include "platform/backend/web/web_app.hpp"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/backend/backend.hpp"
#include "platform/backend/web/web_audio_device.hpp"
#include "platform/backend/web/web_input.hpp"
#include "platform/backend/web/web_render_device.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"

extern "C" {
void web_page_ready(int firstFrameMs);
int web_page_open_url(const char* url);
void web_page_keep_awake(int on);
void web_page_fail(const char* message);
char* web_page_language();
}

namespace engine {
namespace {

constexpr double kMaxStep = 0.1;

struct Loop {
  World* world = nullptr;
  std::function<bool()> keepGoing;
  WebRenderDevice* render = nullptr;
  WebInput input;
  double last = 0;
  bool first = true;
};
// Not reset: the page's one frame loop.
Loop loop;

bool OpenInNewTab(const std::string& url) {
  return web_page_open_url(url.c_str()) != 0;
}

// The browser's first language choice (navigator.language), as a locale name.
std::string BrowserLanguage() {
  char* tag = web_page_language();
  std::string out = tag ? tag : "";
  free(tag);
  return out;
}

// One frame; false once the game has stopped.
bool StepFrame() {
  const double now = emscripten_get_now() / 1000.0;
  const double delta = loop.first ? 1.0 / 60 : std::clamp(now - loop.last, 0.0, kMaxStep);
  loop.last = now;
  try {
    if (Application::quitRequested() || (loop.keepGoing && !loop.keepGoing())) {
      Log::Info("The game stopped");
      return false;
    }
    const Letterbox& box = loop.render->Measure();
    if (!box.empty()) Screen::SetShape(box.visible, box.safe);
    loop.input.Pump(box);
    loop.world->Step(delta);
  } catch (const std::exception& e) {
    // What would end the program natively ends the loop; the page says so.
    Log::Error(std::string("The game stopped: ") + e.what());
    web_page_fail((std::string("The game stopped: ") + e.what()).c_str());
    return false;
  }
  if (loop.first) {
    loop.first = false;
    // The page's clock starts when the browser starts loading it.
    const int ms = static_cast<int>(emscripten_get_now());
    Log::Info("First frame presented after " + std::to_string(ms) + " ms");
    web_page_ready(ms);
  }
  return true;
}

void Frame() {
  if (!StepFrame()) emscripten_cancel_main_loop();
}

}  // namespace

bool WebApp::Step(World& world) {
  loop.world = &world;
  return StepFrame();
}

bool WebApp::Init() {
  auto render = std::make_unique<WebRenderDevice>();
  if (!render->Init()) {
    web_page_fail("This browser cannot draw the game: it gives the page no WebGL.");
    return false;
  }
  loop.render = render.get();
  Devices::SetRender(std::move(render));
  auto audio = std::make_unique<WebAudioDevice>();
  if (audio->Init())
    Devices::SetAudio(std::move(audio));
  else
    Log::Warning("Audio: this browser has no Web Audio; the game plays silent");
  WebInput::Install();
  Application::SetOpener(OpenInNewTab);
  Application::SetAwakeKeeper([](bool on) { web_page_keep_awake(on ? 1 : 0); });
  Application::SetLocaleSource(BrowserLanguage);
  return true;
}

void WebApp::Run(World& world, std::function<bool()> keepGoing) {
  loop.world = &world;
  loop.keepGoing = std::move(keepGoing);
  loop.first = true;
  // 0 fps: on the browser's animation frames. The simulated infinite loop leaves the callers'
  // frames where they are, so the world they own lives on.
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}

// Headless screenshots need the window's software renderer, which the page does not have.
std::unique_ptr<RenderDevice> MakeOffscreenRenderDevice(int, int) {
  return nullptr;
}

}  // namespace engine
