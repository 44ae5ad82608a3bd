#include "platform/backend/sdl/sdl_app.hpp"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_input_translator.hpp"
#include "platform/backend/sdl/sdl_libraries.hpp"
#include "platform/backend/sdl/sdl_render_device.hpp"
#include "platform/backend/sdl/sdl_window.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/frame_schedule.hpp"

namespace engine {
namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
constexpr double kTimerFps = 60;
constexpr double kMaxStep = 0.1;
// Set while the program's static data is made, just before main: start-up is counted from here.
const auto kProgramStart = std::chrono::steady_clock::now();

// A window keeps a few large pictures (a backdrop at full detail is 16 MB) beside many small
// objects. Left to itself, glibc raises its threshold for memory of its own mapping to the size
// of the first large block freed, so later pictures and texts come from the heap, and the holes
// they leave stay with the process; each decoding thread would also get a pool of its own.
void SetMemoryPolicy() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 1);
#endif
}

// Sleeps the rest of a frame's slot in one go, to the deadline itself. Yielding the last
// stretch in zero-length sleeps spun on the processor while the game had nothing to do, and on
// a busy machine each yield could hand it to another program for up to 5 ms.
void SleepFor(double seconds) {
#if defined(__unix__)
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  const auto ns = static_cast<long long>(seconds * 1e9) + until.tv_nsec;
  until.tv_sec += static_cast<time_t>(ns / 1000000000);
  until.tv_nsec = static_cast<long>(ns % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
#else
  // The system sleep can overshoot by a millisecond; the last stretch is yielded in steps.
  SDL_Delay(seconds > 0.002 ? static_cast<Uint32>((seconds - 0.001) * 1000) : 0);
#endif
}

void SetHints() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Touches reach the game as fingers; no made-up touches from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}
}  // namespace

struct SdlApp::State {
  std::unique_ptr<SdlWindow> window;
  SdlRenderDevice* render = nullptr;
  SdlInputTranslator input;
  bool running = false;
  bool quit = false;
  bool installedAudio = false;
  bool audioPending = false;
  bool timerPacing = false;
  // Frame pacing.
  double frequency = 1;
  uint64_t lastPace = 0;
  FrameSchedule schedule;
  // The figures said when the window closes, counted from the second second on (the first
  // holds the start-up): processor time per frame, and frames that missed their slot.
  static constexpr uint64_t kSettled = 60;
  std::clock_t cpuAtSettled = 0;
  uint64_t lateAtSettled = 0;
  double sampleSum = 0;
  int samples = 0;
  // The frame loop.
  double delta = 1.0 / kTimerFps;
  uint64_t last = 0;
  uint64_t frames = 0;

  void UpdateSizes() {
    int ww, wh, dw, dh;
    window->Sizes(ww, wh, dw, dh);
    input.SetSizes(ww, wh, dw, dh);
    const Letterbox& box = input.letterbox();
    if (!box.empty()) Screen::SetShape(box.visible, box.safe);
  }
};

SdlApp::SdlApp() : s_(std::make_unique<State>()) {}
SdlApp::~SdlApp() {
  Shutdown();
}

bool SdlApp::Init(const SdlAppOptions& options) {
  if (s_->running) return true;
  if (!SdlLibraries::Open(SdlLibraries::Part::Drawing)) {
    Log::Error("Display: cannot start video: " + SdlLibraries::why());
    return false;
  }
  SetHints();
  SetMemoryPolicy();
  // The first frame's pictures decode while the video driver starts and the window opens.
  int plannedW = 0, plannedH = 0;
  if (!options.firstPictures.empty() && SdlWindow::PlannedSize(options, plannedW, plannedH))
    SdlRenderDevice::PrefetchPictures(options.firstPictures, plannedW, plannedH);
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("Display: cannot start video: ") + SDL_GetError());
    SdlRenderDevice::DropPrefetched();
    return false;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  s_->window = std::make_unique<SdlWindow>();
  if (!s_->window->Open(options)) {
    SdlRenderDevice::DropPrefetched();
    s_->window.reset();
    IMG_Quit();
    SDL_QuitSubSystem(kSubsystems);
    return false;
  }
  auto device = SdlRenderDevice::ForRenderer(s_->window->renderer());
  s_->render = device.get();
  Devices::SetRender(std::move(device));
  // The sound device opens after the first frame is on screen: finding it can take a tenth
  // of a second, which the player should not wait for.
  s_->installedAudio = options.audio;
  s_->audioPending = options.audio;
  s_->UpdateSizes();
  s_->running = true;
  s_->quit = false;
  s_->timerPacing = !s_->window->vsync();
  s_->frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  s_->lastPace = 0;
  s_->schedule = FrameSchedule(static_cast<uint64_t>(s_->frequency / kTimerFps));
  s_->sampleSum = 0;
  s_->samples = 0;
  return true;
}

void SdlApp::Shutdown() {
  if (!s_->running) return;
  s_->running = false;
  if (s_->frames > State::kSettled) {
    const double frames = static_cast<double>(s_->frames - State::kSettled);
    const double cpuMs =
        static_cast<double>(std::clock() - s_->cpuAtSettled) * 1000.0 / CLOCKS_PER_SEC / frames;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Frames after the first second: %.0f, late %llu, CPU per frame %.3f ms", frames,
                  static_cast<unsigned long long>(s_->schedule.lateFrames() - s_->lateAtSettled),
                  cpuMs);
    Log::Info(line);
  }
  Devices::SetRender(std::make_unique<HeadlessRenderDevice>());
  s_->render = nullptr;
  if (s_->installedAudio) Devices::SetAudio(std::make_unique<HeadlessAudioDevice>());
  s_->window.reset();
  IMG_Quit();
  SDL_QuitSubSystem(kSubsystems);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlApp::PumpEvents() {
  if (!s_->running) return false;
  s_->UpdateSizes();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s_->quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) s_->quit = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s_->UpdateSizes();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          if (!e.key.repeat) s_->window->ToggleFullscreen();
          break;
        }
        s_->input.Handle(e);
        break;
      case SDL_RENDER_DEVICE_RESET:
        if (s_->render) s_->render->ForgetTextures();
        break;
      default:
        s_->input.Handle(e);
    }
  }
  s_->input.Flush();
  return !s_->quit;
}

void SdlApp::PaceFrame() {
  if (!s_->running) return;
  State& s = *s_;
  uint64_t now = SDL_GetPerformanceCounter();
  if (!s.timerPacing && s.lastPace) {
    // Some drivers accept vsync and then present at once; a second of frames far shorter
    // than the display's refresh gives them away.
    s.sampleSum += (now - s.lastPace) / s.frequency;
    if (++s.samples == 60) {
      if (s.sampleSum / s.samples < 0.5 / s.window->refreshRate()) {
        s.timerPacing = true;
        Log::Info("Display: vsync does not pace the frames here; pacing them at 60 fps");
      }
      s.sampleSum = 0;
      s.samples = 0;
    }
  }
  s.lastPace = now;
  if (!s.timerPacing && !s.window->hidden()) {
    s.schedule.Restart();
    return;
  }
  // A late frame gives up its own slot only; the frames after it stay on the schedule.
  const uint64_t deadline = s.schedule.Next(now);
  for (;;) {
    now = SDL_GetPerformanceCounter();
    if (now >= deadline) break;
    SleepFor((deadline - now) / s.frequency);
  }
}

void SdlApp::OpenAudio(World& world) {
  // Sources already sounding on the silent device move over to the real one.
  std::vector<AudioSource*> sounding;
  for (AudioSource* a : world.FindObjectsOfType<AudioSource>())
    if (a->isPlaying()) sounding.push_back(a);
  Devices::SetAudio(MakeAudioDevice());
  AudioListener::Apply();
  for (AudioSource* a : sounding) a->Play();
}

int SdlApp::Run(World& world, const std::function<bool()>& keepGoing) {
  if (!s_->running) return 1;
  while (RunFrame(world, keepGoing)) {
  }
  return 0;
}

bool SdlApp::RunFrame(World& world, const std::function<bool()>& keepGoing) {
  if (!s_->running) return false;
  if (s_->frames == 0) s_->last = SDL_GetPerformanceCounter();
  if (!PumpEvents()) return false;
  if (keepGoing && !keepGoing()) return false;
  world.Step(s_->delta);
  if (s_->frames == State::kSettled) {
    s_->cpuAtSettled = std::clock();
    s_->lateAtSettled = s_->schedule.lateFrames();
  }
  if (s_->frames++ == 0) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - kProgramStart);
    Log::Info("First frame presented after " + std::to_string(ms.count()) + " ms");
    s_->window->SetIcon();
    if (s_->audioPending) {
      s_->audioPending = false;
      OpenAudio(world);
    }
    // Pictures the first scene names but did not load (a prefab shown later) decode when
    // first drawn, like any other.
    SdlRenderDevice::DropPrefetched();
#ifdef __GLIBC__
    // What the start-up held only for a moment (files, pictures decoded on the workers, whose
    // memory pools would keep it) goes back to the system.
    malloc_trim(0);
#endif
  }
  PaceFrame();
  uint64_t now = SDL_GetPerformanceCounter();
  s_->delta = std::clamp((now - s_->last) / s_->frequency, 0.0, kMaxStep);
  s_->last = now;
  return true;
}

void SdlApp::RequestQuit() {
  s_->quit = true;
}
bool SdlApp::quitRequested() const {
  return s_->quit;
}
bool SdlApp::running() const {
  return s_->running;
}
bool SdlApp::vsyncPaced() const {
  return s_->running && !s_->timerPacing;
}
SdlRenderDevice* SdlApp::renderDevice() const {
  return s_->render;
}

std::unique_ptr<RenderDevice> MakeOffscreenRenderDevice(int width, int height) {
  // Without the libraries the device says why it cannot start.
  if (SdlLibraries::Open(SdlLibraries::Part::Drawing))
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  return SdlRenderDevice::Offscreen(width, height);
}

}  // namespace engine
