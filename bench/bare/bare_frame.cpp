// The frame yardstick: a bare SDL program that opens the game's window, loads the same pictures
// and draws the same sprites, images and texts as a gameplay frame, by plain SDL calls of its
// own, at 60 frames a second. What it draws comes from a table of the scene's sprites
// (frame_table.cpp writes one); texts are rendered once with SDL_ttf and copied each frame, as
// a bare program would. At the end it prints its CPU time per frame (after the first second)
// and how many frames missed their slot, the same figures the game prints when its window
// closes.
//
//   coalside_bare_frame --table level20.table --assets assets --size 960x640 --frames 600
//                       [--screenshot FILE]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bare_sdl.hpp"

namespace {

struct Corner {
  float x, y;
};

struct Op {
  enum class Kind { Sprite, Text } kind = Kind::Sprite;
  SDL_Texture* texture = nullptr;
  float detail = 1;  // texels kept per texel of the picture file
  SDL_Texture* outline = nullptr;
  SDL_Rect src{};
  Corner p[4]{};
  SDL_Color color{255, 255, 255, 255}, rim{0, 0, 0, 0};
  float fill = 1;
};

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color ReadColour(std::istream& in) {
  float r, g, b, a;
  in >> r >> g >> b >> a;
  return {Byte(r), Byte(g), Byte(b), Byte(a)};
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BareFrame {
 public:
  bool Open(int w, int h) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const bool software = !bare::HasGraphicsDevice();
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0)
      return false;
    IMG_Init(IMG_INIT_PNG);
    window_ = SDL_CreateWindow("Coalside Counter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!renderer_) return false;
    SDL_GetRendererOutputSize(renderer_, &w_, &h_);
    return true;
  }

  bool Load(const std::string& table, const std::string& assets) {
    std::ifstream in(table);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string kind;
      s >> kind;
      if (kind == "picture") {
        s >> pictureW_ >> pictureH_;
      } else if (kind == "clear") {
        clear_ = ReadColour(s);
      } else if (kind == "sprite" || kind == "image") {
        std::string file;
        float x, y, w, h;
        Op op;
        s >> file >> x >> y >> w >> h;
        for (Corner& c : op.p) s >> c.x >> c.y;
        op.color = ReadColour(s);
        if (kind == "image") s >> op.fill;
        if (!Picture(assets + "/" + file, op)) return false;
        const float k = op.detail;
        op.src = {static_cast<int>(std::lround(x * k)), static_cast<int>(std::lround(y * k)),
                  static_cast<int>(std::lround(w * k)), static_cast<int>(std::lround(h * k))};
        ops_.push_back(op);
      } else if (kind == "text") {
        int size, bold;
        Op op;
        op.kind = Op::Kind::Text;
        s >> size >> bold;
        for (Corner& c : op.p) s >> c.x >> c.y;
        op.color = ReadColour(s);
        op.rim = ReadColour(s);
        std::string text;
        std::getline(s >> std::ws, text);
        MakeText(assets, text, size, bold != 0, op);
        if (op.texture) ops_.push_back(op);
      }
    }
    return !ops_.empty();
  }

  // One frame: the pending events, the picture, the present.
  bool Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return false;
    // The picture fits the window with bars, as the game's does.
    const float scale = std::min(w_ / pictureW_, h_ / pictureH_);
    const float ox = (w_ - pictureW_ * scale) / 2, oy = (h_ - pictureH_ * scale) / 2;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect picture{ox, oy, pictureW_ * scale, pictureH_ * scale};
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderFillRectF(renderer_, &picture);
    for (const Op& op : ops_) {
      // The box from its corners: top left, top right, bottom right, bottom left.
      const float ex = op.p[1].x - op.p[0].x, ey = op.p[1].y - op.p[0].y;
      const float fx = op.p[3].x - op.p[0].x, fy = op.p[3].y - op.p[0].y;
      const float w = std::hypot(ex, ey) * scale, h = std::hypot(fx, fy) * scale;
      const bool mirrored = ex * fy - ey * fx < 0;
      const double angle =
          std::atan2(mirrored ? -ey : ey, mirrored ? -ex : ex) * 180.0 / 3.14159265358979;
      const float cx = ox + (op.p[0].x + op.p[2].x) / 2 * scale;
      const float cy = oy + (op.p[0].y + op.p[2].y) / 2 * scale;
      SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
      SDL_Rect src = op.src;
      if (op.fill < 1) {
        dst.w *= op.fill;
        src.w = static_cast<int>(std::lround(src.w * op.fill));
      }
      const SDL_RendererFlip flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
      if (op.outline) {
        SDL_SetTextureColorMod(op.outline, op.rim.r, op.rim.g, op.rim.b);
        SDL_SetTextureAlphaMod(op.outline, op.rim.a);
        SDL_RenderCopyExF(renderer_, op.outline, nullptr, &dst, angle, nullptr, flip);
      }
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      if (op.kind == Op::Kind::Text)
        SDL_RenderCopyExF(renderer_, op.texture, nullptr, &dst, angle, nullptr, flip);
      else if (angle == 0 && !mirrored)
        SDL_RenderCopyF(renderer_, op.texture, &src, &dst);
      else
        SDL_RenderCopyExF(renderer_, op.texture, &src, &dst, angle, nullptr, flip);
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  size_t ops() const { return ops_.size(); }

  // The last frame as a PNG, to look at beside the game's.
  bool Save(const std::string& png) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, png.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  // The art holds two texels per picture pixel. Drawn smaller than that, a picture is shrunk
  // once as it loads, as any program drawing in software would, so that each frame does not
  // filter texels nobody sees.
  bool Picture(const std::string& path, Op& op) {
    auto it = pictures_.find(path);
    if (it == pictures_.end()) {
      SDL_Surface* loaded = IMG_Load(path.c_str());
      if (!loaded) {
        std::fprintf(stderr, "bare_frame: %s: %s\n", path.c_str(), IMG_GetError());
        return false;
      }
      const int fileW = loaded->w;
      SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
      const float k = std::min(1.f, std::min(w_ / pictureW_, h_ / pictureH_) / 2);
      if (s && k < 1) {
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(
            0, std::max(1, static_cast<int>(std::lround(s->w * k))),
            std::max(1, static_cast<int>(std::lround(s->h * k))), 32, SDL_PIXELFORMAT_ARGB8888);
        if (small && SDL_SoftStretchLinear(s, nullptr, small, nullptr) == 0) {
          SDL_FreeSurface(s);
          s = small;
        } else {
          SDL_FreeSurface(small);
        }
      }
      SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
      if (!t) return false;
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      const float detail = static_cast<float>(s->w) / static_cast<float>(fileW);
      it = pictures_.emplace(path, std::make_pair(t, detail)).first;
      SDL_FreeSurface(s);
    }
    op.texture = it->second.first;
    op.detail = it->second.second;
    return true;
  }

  void MakeText(const std::string& assets, const std::string& text, int size, bool bold, Op& op) {
    const float scale = std::min(w_ / pictureW_, h_ / pictureH_);
    const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    TTF_Font* font = TTF_OpenFont((assets + "/fonts/DejaVuSans.ttf").c_str(), px);
    if (!font) return;
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
    if (op.rim.a > 0) {
      TTF_SetFontOutline(font, std::max(1, px / 14));
      if (SDL_Surface* rim = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})) {
        op.outline = SDL_CreateTextureFromSurface(renderer_, rim);
        SDL_FreeSurface(rim);
      }
    }
    TTF_CloseFont(font);
    if (!fill) return;
    op.texture = SDL_CreateTextureFromSurface(renderer_, fill);
    // The text keeps its own size, centred in its box.
    const float cx = (op.p[0].x + op.p[2].x) / 2, cy = (op.p[0].y + op.p[2].y) / 2;
    const float hw = fill->w / scale / 2, hh = fill->h / scale / 2;
    op.p[0] = {cx - hw, cy - hh};
    op.p[1] = {cx + hw, cy - hh};
    op.p[2] = {cx + hw, cy + hh};
    op.p[3] = {cx - hw, cy + hh};
    SDL_FreeSurface(fill);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int w_ = 0, h_ = 0;
  float pictureW_ = 960, pictureH_ = 640;
  SDL_Color clear_{0, 0, 0, 255};
  std::map<std::string, std::pair<SDL_Texture*, float>> pictures_;
  std::vector<Op> ops_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string table = "bench/bare/level20.table", assets = "assets", shot;
  int w = 960, h = 640;
  long frames = 600;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--table") table = argv[i + 1];
    if (a == "--assets") assets = argv[i + 1];
    if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    if (a == "--frames") frames = std::atol(argv[i + 1]);
    if (a == "--screenshot") shot = argv[i + 1];
  }
  BareFrame bare;
  if (!bare.Open(w, h)) {
    std::fprintf(stderr, "bare_frame: %s\n", SDL_GetError());
    return 1;
  }
  if (!bare.Load(table, assets)) {
    std::fprintf(stderr, "bare_frame: cannot read the table %s\n", table.c_str());
    return 1;
  }
  // Paced at 60 frames a second on a fixed schedule; a frame that misses its slot is late.
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 period = static_cast<Uint64>(freq / 60);
  Uint64 deadline = SDL_GetPerformanceCounter() + period;
  long late = 0, counted = 0;
  double cpuFrom = 0;
  for (long f = 0; f < frames; ++f) {
    if (f == 60) cpuFrom = CpuSeconds();
    if (!bare.Frame()) break;
    if (f >= 60) ++counted;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) {
      if (f >= 60) ++late;
      deadline += (now - deadline) / period * period + period;
      continue;
    }
    while ((now = SDL_GetPerformanceCounter()) < deadline) {
      double left = static_cast<double>(deadline - now) / freq;
      SDL_Delay(left > 0.002 ? static_cast<Uint32>((left - 0.001) * 1000) : 0);
    }
    deadline += period;
  }
  if (!shot.empty() && !bare.Save(shot))
    std::fprintf(stderr, "bare_frame: cannot write %s\n", shot.c_str());
  const double cpu = counted ? (CpuSeconds() - cpuFrom) / static_cast<double>(counted) : 0;
  std::printf("bare frame: %zu calls, %ld frames, late %ld, CPU per frame %.3f ms\n", bare.ops(),
              counted, late, cpu * 1000);
  return 0;
}
