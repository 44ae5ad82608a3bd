// Drawing the busiest gameplay frame with the software renderer at 960 x 640, against a bare SDL
// program that draws the same textures at the same places on a software renderer of its own.
//
// The frame is built from the real content: level 17's kitchen (barbecue and juice) with ten
// customers, the play button tapped, all four seats taken with their orders up and patience bars
// running, and both coin rains in the air. Game time is then frozen (steps of 0 s), so every
// iteration draws the same picture.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fstream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/input_script.hpp"
#include "app/level_launch.hpp"
#include "customers/character_controller.hpp"
#include "customers/character_manager.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/backend/sdl/sdl_render_device.hpp"
#include "platform/backend/sdl/sdl_text_cache.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/input/input.hpp"
#include "platform/input/letterbox.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/ui/render_service.hpp"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 960, kHeight = 640;
constexpr double kStep = 1.0 / 60.0;

// Lends the fixture's device to Devices while a benchmark of this file runs. The device itself
// stays with the fixture, so its textures survive while the other benchmarks of the binary run
// with the headless device back in place.
class LentDevice : public engine::RenderDevice {
 public:
  explicit LentDevice(engine::RenderDevice& d) : d_(d) {}
  bool LoadTexture(engine::Texture& t, const std::string& file) override {
    return d_.LoadTexture(t, file);
  }
  bool LoadTextureFromMemory(engine::Texture& t, const std::string& bytes) override {
    return d_.LoadTextureFromMemory(t, bytes);
  }
  void Draw(const DrawList& list) override { d_.Draw(list); }
  bool SaveScreenshot(const std::string& png) override { return d_.SaveScreenshot(png); }

 private:
  engine::RenderDevice& d_;
};

// One plain SDL call (or a pair, for outlined text) of the bare program.
struct BareOp {
  enum class Kind { Copy, CopyEx, Fill, Geometry, Text } kind = Kind::Copy;
  SDL_Texture* texture = nullptr;
  SDL_Texture* outline = nullptr;  // Text only
  SDL_Rect src{};
  SDL_FRect dst{};
  SDL_Rect textDst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{255, 255, 255, 255};
  SDL_Color outlineColor{0, 0, 0, 0};
  std::vector<SDL_Vertex> vertices;  // Geometry: two triangles
};

// The bare program: its own software renderer, its own copies of the frame's textures and a
// precomputed list of SDL calls, so that its frame is nothing but the drawing.
class BareFrame {
 public:
  BareFrame() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    text_ = std::make_unique<engine::SdlTextCache>(renderer_);
  }
  ~BareFrame() {
    text_.reset();
    for (auto& [tex, t] : textures_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;

  void Convert(const DrawList& list) {
    clear_ = Color(list.clearColor);
    ops_.clear();
    for (const DrawCommand& c : list.commands) {
      if (c.type == DrawCommand::Type::Quad)
        ConvertQuad(c);
      else
        ConvertText(c);
    }
  }

  void Draw() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture{0, 0, kWidth, kHeight};
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderFillRect(renderer_, &picture);
    SDL_RenderSetClipRect(renderer_, &picture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const BareOp& op : ops_) {
      switch (op.kind) {
        case BareOp::Kind::Copy:
        case BareOp::Kind::CopyEx:
          SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
          SDL_SetTextureAlphaMod(op.texture, op.color.a);
          if (op.kind == BareOp::Kind::Copy)
            SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
          else
            SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, op.angle, nullptr, op.flip);
          break;
        case BareOp::Kind::Fill:
          SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
          SDL_RenderFillRectF(renderer_, &op.dst);
          break;
        case BareOp::Kind::Geometry:
          SDL_RenderGeometry(renderer_, op.texture, op.vertices.data(),
                             static_cast<int>(op.vertices.size()), nullptr, 0);
          break;
        case BareOp::Kind::Text:
          if (op.outline) {
            SDL_SetTextureColorMod(op.outline, op.outlineColor.r, op.outlineColor.g,
                                   op.outlineColor.b);
            SDL_SetTextureAlphaMod(op.outline, op.outlineColor.a);
            SDL_RenderCopy(renderer_, op.outline, nullptr, &op.textDst);
          }
          SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
          SDL_SetTextureAlphaMod(op.texture, op.color.a);
          SDL_RenderCopy(renderer_, op.texture, nullptr, &op.textDst);
          break;
      }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }

  // The picture as RGBA bytes, rows from the top.
  std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kWidth * 4);
    return rgba;
  }
  bool Save(const std::string& png) {
    std::vector<uint8_t> rgba = Pixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kWidth, kHeight, 32,
                                                        kWidth * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, png.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

  size_t calls() const { return ops_.size(); }
  size_t count(BareOp::Kind k) const {
    return static_cast<size_t>(
        std::count_if(ops_.begin(), ops_.end(), [k](const BareOp& o) { return o.kind == k; }));
  }

 private:
  static SDL_Color Color(engine::Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
  }

  SDL_Texture* TextureFor(engine::Texture& t) {
    auto it = textures_.find(&t);
    if (it != textures_.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (!t.encoded.empty())
      s = IMG_Load_RW(SDL_RWFromConstMem(t.encoded.data(), static_cast<int>(t.encoded.size())), 1);
    else if (!t.path.empty())
      s = IMG_Load(t.path.c_str());
    if (!s && !t.path.empty()) s = IMG_Load(engine::Assets::PathOf(t.path).c_str());
    if (!s) throw std::runtime_error("bare frame: cannot decode " + t.path);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_FreeSurface(argb);
    if (!tex) throw std::runtime_error(SDL_GetError());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[&t] = tex;
    return tex;
  }

  void ConvertQuad(const DrawCommand& c) {
    if (c.color.a <= 0) return;
    const Vec2* p = c.corners;
    Vec2 ex = p[1] - p[0], ey = p[3] - p[0];
    float lx = ex.Length(), ly = ey.Length();
    bool rectangle = (p[0] + ex + ey - p[2]).Length() <= 0.05f &&
                     std::fabs(ex.x * ey.x + ex.y * ey.y) <= 1e-3f * lx * ly;
    BareOp op;
    op.color = Color(c.color);
    if (!c.texture) {
      if (rectangle && std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f) {
        op.kind = BareOp::Kind::Fill;
        op.dst = {std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::fabs(ex.x),
                  std::fabs(ey.y)};
      } else {
        op.kind = BareOp::Kind::Geometry;
        for (int i : {0, 1, 2, 0, 2, 3})
          op.vertices.push_back({{p[i].x, p[i].y}, op.color, {0, 0}});
      }
      ops_.push_back(std::move(op));
      return;
    }
    op.texture = TextureFor(*c.texture);
    if (lx < 1e-3f || ly < 1e-3f) return;
    if (rectangle && c.src.w > 0 && c.src.h > 0) {
      bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
      Vec2 axis = mirrored ? ex * -1.f : ex;
      op.angle = std::atan2(axis.y, axis.x) * 180.0 / 3.14159265358979;
      Vec2 centre = p[0] + (ex + ey) * 0.5f;
      op.dst = {centre.x - lx / 2, centre.y - ly / 2, lx, ly};
      op.src = {static_cast<int>(std::lround(c.src.x)), static_cast<int>(std::lround(c.src.y)),
                static_cast<int>(std::lround(c.src.w)), static_cast<int>(std::lround(c.src.h))};
      op.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
      op.kind = std::fabs(op.angle) < 1e-3 && !mirrored ? BareOp::Kind::Copy : BareOp::Kind::CopyEx;
    } else {
      int tw = 1, th = 1;
      SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th);
      engine::Rect s = c.src;
      if (s.w == 0 && s.h == 0) s = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
      float u0 = s.x / tw, v0 = s.y / th, u1 = (s.x + s.w) / tw, v1 = (s.y + s.h) / th;
      const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      op.kind = BareOp::Kind::Geometry;
      for (int i : {0, 1, 2, 0, 2, 3}) op.vertices.push_back({{p[i].x, p[i].y}, op.color, uv[i]});
    }
    ops_.push_back(std::move(op));
  }

  // The same block of text the engine shows, rendered once; drawing it is one or two copies.
  void ConvertText(const DrawCommand& c) {
    if (c.text.empty() || c.color.a <= 0) return;
    std::string font = c.font ? c.font->path : "";
    if (font.empty())
      if (auto f = engine::Assets::DefaultFont()) font = f->path;
    if (font.empty()) return;
    const engine::Letterbox box = engine::Letterbox::Fit(kWidth, kHeight);
    engine::SdlTextCache::Key key;
    key.font = font;
    key.pixelSize = box.PixelSize(c.fontSize);
    key.bold = c.bold;
    key.outline =
        c.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(key.pixelSize * 0.07f))) : 0;
    key.wrapWidth = c.box.w > 0 ? static_cast<int>(c.box.w * box.sx) + 1 : 0;
    key.hAlign = std::clamp(c.hAlign, 0, 2);
    key.text = c.text;
    const engine::SdlTextCache::Block* b = text_->Get(key);
    if (!b) return;
    int m = b->margin;
    float cw = static_cast<float>(b->width - 2 * m), ch = static_cast<float>(b->height - 2 * m);
    float x = c.box.x + (key.hAlign == 0 ? 0 : key.hAlign == 1 ? (c.box.w - cw) / 2 : c.box.w - cw);
    float y = c.box.y + (c.vAlign <= 0 ? 0 : c.vAlign == 1 ? (c.box.h - ch) / 2 : c.box.h - ch);
    BareOp op;
    op.kind = BareOp::Kind::Text;
    op.texture = b->fill;
    op.outline = b->outline;
    op.textDst = {static_cast<int>(std::lround(x)) - m, static_cast<int>(std::lround(y)) - m,
                  b->width, b->height};
    op.color = Color(c.color);
    engine::Color rim = c.outline;
    rim.a *= c.color.a;
    op.outlineColor = Color(rim);
    ops_.push_back(std::move(op));
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::SdlTextCache> text_;
  std::unordered_map<const engine::Texture*, SDL_Texture*> textures_;
  SDL_Color clear_{0, 0, 0, 255};
  std::vector<BareOp> ops_;
};

void Step(engine::World& world, double seconds) {
  for (long i = 0; i < std::lround(seconds / kStep); ++i) world.Step(kStep);
}

// Customers seated with their order shown and their patience running.
int WaitingCustomers(engine::World& world) {
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* seat = world.FindPath("Seats/Seat" + std::to_string(i));
    if (!seat || seat->childCount() == 0) continue;
    auto* c = seat->GetChild(0)->GetComponent<coalside::CharacterController>();
    if (c && c->timeStart && c->customerReachedToTheLocation && !c->customerGoingHome) ++n;
  }
  return n;
}

// The busy frame, built once per process and kept: the world, the engine's software device and
// the bare program with that frame's calls.
struct BusyFrame {
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<BareFrame> bare;
  DrawList list;
  int customers = 0;
  int particles = 0;
  double differing = -1;  // share of pixels; -1 when not compared

  BusyFrame() {
    device = engine::MakeOffscreenRenderDevice();
    if (!device) throw std::runtime_error("no offscreen software renderer");
    engine::Log::SetConsole(false);     // the game's chatter while the frame is set up
    engine::Store::Instance().Close();  // in memory: nothing of the player's is read or written
    world = std::make_unique<engine::World>();
    engine::Random::Seed(1);
    engine::SceneManager::SetWaitForBackgroundLoads(true);
    coalside::SelectionScene::ResetRecord();
    coalside::MainScript::isTutorial = false;
    std::string error;
    if (!coalside::LaunchLevel(17, error)) throw std::runtime_error(error);
    coalside::SelectionScene::numberOfCharacterApears = 10;
    Lend();
    engine::SceneManager::LoadScene("3.GamePlayScene");
    world->Step(kStep);
    Step(*world, 0.5);

    Vec2 play;
    if (!coalside::ScreenCentreOfPath("Canvas/StartingPage/PlayButton", play))
      throw std::runtime_error("no play button");
    engine::Input::Queue({engine::Input::EventType::Down, play});
    engine::Input::Queue({engine::Input::EventType::Up, play});
    Step(*world, 3.0);
    // The game sends a few at a time; the rest of the seats are filled the way it fills them.
    auto& flow = *coalside::CharacterManager::instance;
    for (int tries = 0; tries < 8 && !flow.FreeSeats().empty(); ++tries) {
      flow.sendNextCharacterToFront();
      Step(*world, 2.1);
    }
    for (int i = 0; i < 600 && WaitingCustomers(*world) < 4; ++i) world->Step(kStep);
    customers = WaitingCustomers(*world);
    if (customers < 4) throw std::runtime_error("fewer than four customers waiting");

    auto& main = *coalside::MainScript::instance;
    if (main.coinRainPS) main.coinRainPS->Play();
    if (main.moneyRainPS) main.moneyRainPS->Play();
    Step(*world, 1.2);
    for (auto* p : {main.coinRainPS.get(), main.moneyRainPS.get()})
      if (p) particles += p->particleCount();

    world->Step(0);
    list = world->Get<engine::RenderService>().drawList();
    bare = std::make_unique<BareFrame>();
    bare->Convert(list);
    Return();
    engine::Log::SetConsole(true);
    Compare();
  }

  // How much of the bare program's picture differs from the engine's (more than a few levels in
  // some channel): near 0 says both draw the same frame. With COALSIDE_BENCH_PICTURES=<dir> both
  // pictures are written there to look at.
  void Compare() {
    auto* sdl = dynamic_cast<engine::SdlRenderDevice*>(device.get());
    std::vector<uint8_t> mine;
    int w = 0, h = 0;
    device->Draw(list);
    bare->Draw();
    if (!sdl || !sdl->ReadFrame(mine, w, h) || w != kWidth || h != kHeight) return;
    std::vector<uint8_t> theirs = bare->Pixels();
    size_t off = 0;
    for (size_t i = 0; i < mine.size(); i += 4)
      for (size_t k = 0; k < 3; ++k)
        if (std::abs(int(mine[i + k]) - int(theirs[i + k])) > 8) {
          ++off;
          break;
        }
    differing = static_cast<double>(off) / (static_cast<double>(mine.size()) / 4);
    if (const char* dir = std::getenv("COALSIDE_BENCH_PICTURES")) {
      device->SaveScreenshot(std::string(dir) + "/busy_frame_engine.png");
      bare->Save(std::string(dir) + "/busy_frame_bare.png");
    }
  }

  void Lend() { engine::Devices::SetRender(std::make_unique<LentDevice>(*device)); }
  void Return() { engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>()); }

  static BusyFrame& Get() {
    // Kept to the end of the process on purpose: its SDL renderer outlives every benchmark.
    static BusyFrame* frame = new BusyFrame();
    return *frame;
  }

  void Describe(benchmark::State& state) const {
    size_t quads = 0, texts = 0;
    for (auto& c : list.commands) (c.type == DrawCommand::Type::Quad ? quads : texts)++;
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["particles"] = particles;
    state.counters["customers"] = customers;
    state.counters["differing_px"] = differing;
  }
};

// A: one engine frame with game time frozen: every phase, the render service building the draw
// list and the software device drawing it.
void BM_BusyFrameEngine(benchmark::State& state) {
  BusyFrame& f = BusyFrame::Get();
  f.Lend();
  for (auto _ : state) f.world->Step(0);
  f.Return();
  f.Describe(state);
}
BENCHMARK(BM_BusyFrameEngine)->Unit(benchmark::kMicrosecond);

// The device alone on that frame's list (no game, no list building).
void BM_BusyFrameDeviceOnly(benchmark::State& state) {
  BusyFrame& f = BusyFrame::Get();
  for (auto _ : state) f.device->Draw(f.list);
  f.Describe(state);
}
BENCHMARK(BM_BusyFrameDeviceOnly)->Unit(benchmark::kMicrosecond);

// B: the bare SDL program drawing the same frame.
void BM_BusyFrameBareSdl(benchmark::State& state) {
  BusyFrame& f = BusyFrame::Get();
  for (auto _ : state) f.bare->Draw();
  state.counters["calls"] = static_cast<double>(f.bare->calls());
  state.counters["rotated"] = static_cast<double>(f.bare->count(BareOp::Kind::CopyEx));
  state.counters["geometry"] = static_cast<double>(f.bare->count(BareOp::Kind::Geometry));
  state.counters["fills"] = static_cast<double>(f.bare->count(BareOp::Kind::Fill));
  state.counters["differing_px"] = f.differing;
}
BENCHMARK(BM_BusyFrameBareSdl)->Unit(benchmark::kMicrosecond);

// A and B in turns within one loop, so both see the same machine load; the ratio is A / B.
// B replays the engine's own list, so this ratio shows what the engine adds to its drawing; the
// yardstick of the window goal is the bare program of bench/bare, which draws the scene's
// sprites by its own code (bench/run_benchmarks.sh).
void BM_BusyFrameRatio(benchmark::State& state) {
  BusyFrame& f = BusyFrame::Get();
  f.Lend();
  Clock::duration a{}, b{}, d{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    f.world->Step(0);
    auto t1 = Clock::now();
    f.bare->Draw();
    auto t2 = Clock::now();
    f.device->Draw(f.list);
    auto t3 = Clock::now();
    a += t1 - t0;
    b += t2 - t1;
    d += t3 - t2;
  }
  f.Return();
  auto us = [&](Clock::duration x) {
    return std::chrono::duration<double, std::micro>(x).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["engine_us"] = us(a);
  state.counters["bare_us"] = us(b);
  state.counters["device_us"] = us(d);
  state.counters["ratio"] = us(a) / us(b);
  state.counters["device_ratio"] = us(d) / us(b);
  state.SetLabel("ratio = engine / its own list as plain SDL calls (the yardstick is bench/bare)");
}
BENCHMARK(BM_BusyFrameRatio)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

namespace {

// Start-up cost of the splash scene's two pictures: decoding alone, and what the software device
// does to adopt one (decode, convert, bleed the transparent edges, make the texture).
const char* const kSplashArt[] = {"art/bg_splash.png", "art/logo.png"};

void BM_SplashDecodeOnly(benchmark::State& state) {
  for (auto _ : state)
    for (const char* file : kSplashArt)
      SDL_FreeSurface(IMG_Load(engine::Assets::PathOf(file).c_str()));
}
BENCHMARK(BM_SplashDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_SplashDeviceLoad(benchmark::State& state) {
  auto device = engine::MakeOffscreenRenderDevice();
  for (auto _ : state)
    for (const char* file : kSplashArt) {
      // From memory: a picture file is only checked as it loads and decoded when first drawn.
      std::ifstream in(engine::Assets::PathOf(file), std::ios::binary);
      engine::Texture t;
      device->LoadTextureFromMemory(t, std::string(std::istreambuf_iterator<char>(in), {}));
    }
}
BENCHMARK(BM_SplashDeviceLoad)->Unit(benchmark::kMillisecond);

}  // namespace
