// The frame yardstick: a bare SDL program that opens the game's window, loads the same pictures
// and draws what the game draws, frame by frame, by plain SDL calls of its own, at 60 frames a
// second. What it draws comes from a table of the game's frames (frame_table.cpp writes one:
// every quad and text of each frame of the bot's play, the pointer's path included); texts are
// rendered once with SDL_ttf and copied each frame, as a bare program would. At the end it
// prints its CPU time per frame (after the first second) and how many frames missed their
// slot, the same figures the game prints when its window closes.
//
//   coalside_bare_frame --table level20.table --assets assets --size 960x640 --frames 1200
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
#include <unordered_map>
#include <vector>

#include "bare_sdl.hpp"

namespace {

struct Corner {
  float x, y;
};

struct Op {
  enum class Kind { Sprite, Flat, Text } kind = Kind::Sprite;
  SDL_Texture* texture = nullptr;
  SDL_Texture* outline = nullptr;
  SDL_Rect src{};
  Corner p[4]{};
  SDL_Color color{255, 255, 255, 255}, rim{0, 0, 0, 0};
  SDL_Rect fill{}, rimBox{};  // texts: where their blocks go, in window pixels
  int texW = 1, texH = 1;
};

struct Frame {
  SDL_Color clear{0, 0, 0, 255};
  std::vector<uint32_t> ops;  // into the pool of ops, which frames share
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
    // Most of a frame is what the frame before showed: each different line is made once.
    std::unordered_map<std::string, uint32_t> seen;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string kind;
      s >> kind;
      if (kind == "picture") {
        s >> pictureW_ >> pictureH_;
        scale_ = std::min(w_ / pictureW_, h_ / pictureH_);
        ox_ = (w_ - pictureW_ * scale_) / 2;
        oy_ = (h_ - pictureH_ * scale_) / 2;
      } else if (kind == "frame") {
        frames_.emplace_back();
        frames_.back().clear = ReadColour(s);
      } else if ((kind == "quad" || kind == "text") && !frames_.empty()) {
        auto [it, added] = seen.emplace(line, static_cast<uint32_t>(ops_.size()));
        if (added) {
          Op op;
          if (!(kind == "quad" ? MakeQuad(s, assets, op) : MakeText(s, assets, op))) {
            seen.erase(it);
            continue;
          }
          ops_.push_back(op);
        }
        frames_.back().ops.push_back(it->second);
      }
    }
    return !frames_.empty();
  }

  // One frame: the pending events, the picture, the present.
  bool Draw(size_t f) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return false;
    const Frame& frame = frames_[f % frames_.size()];
    // The picture fits the window with bars, as the game's does.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture{static_cast<int>(ox_), static_cast<int>(oy_),
                           static_cast<int>(std::lround(pictureW_ * scale_)),
                           static_cast<int>(std::lround(pictureH_ * scale_))};
    SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, 255);
    SDL_RenderFillRect(renderer_, &picture);
    SDL_RenderSetClipRect(renderer_, &picture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (uint32_t i : frame.ops) DrawOp(ops_[i]);
    SDL_RenderPresent(renderer_);
    return true;
  }

  size_t frames() const { return frames_.size(); }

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
  void DrawOp(const Op& op) {
    if (op.kind == Op::Kind::Text) {
      if (op.outline) {
        SDL_SetTextureColorMod(op.outline, op.rim.r, op.rim.g, op.rim.b);
        SDL_SetTextureAlphaMod(op.outline, op.rim.a);
        SDL_RenderCopy(renderer_, op.outline, nullptr, &op.rimBox);
      }
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_RenderCopy(renderer_, op.texture, nullptr, &op.fill);
      return;
    }
    Corner p[4];
    for (int i = 0; i < 4; ++i) p[i] = {ox_ + op.p[i].x * scale_, oy_ + op.p[i].y * scale_};
    // The box from its corners: top left, top right, bottom right, bottom left.
    const float ex = p[1].x - p[0].x, ey = p[1].y - p[0].y;
    const float fx = p[3].x - p[0].x, fy = p[3].y - p[0].y;
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w < 1e-3f || h < 1e-3f) return;
    const bool mirrored = ex * fy - ey * fx < 0;
    const bool square = std::fabs(ex * fx + ey * fy) <= 1e-3f * w * h;
    const double angle =
        std::atan2(mirrored ? -ey : ey, mirrored ? -ex : ex) * 180.0 / 3.14159265358979;
    const float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    const bool upright = square && std::fabs(angle) < 1e-3 && !mirrored;
    if (op.kind == Op::Kind::Flat && upright) {
      SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectF(renderer_, &dst);
    } else if (op.kind == Op::Kind::Flat || !square) {
      // Anything else is two triangles.
      const float u0 = op.texture ? static_cast<float>(op.src.x) / op.texW : 0;
      const float v0 = op.texture ? static_cast<float>(op.src.y) / op.texH : 0;
      const float u1 = op.texture ? static_cast<float>(op.src.x + op.src.w) / op.texW : 1;
      const float v1 = op.texture ? static_cast<float>(op.src.y + op.src.h) / op.texH : 1;
      const SDL_Vertex v[4] = {{{p[0].x, p[0].y}, op.color, {u0, v0}},
                               {{p[1].x, p[1].y}, op.color, {u1, v0}},
                               {{p[2].x, p[2].y}, op.color, {u1, v1}},
                               {{p[3].x, p[3].y}, op.color, {u0, v1}}};
      static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, op.texture, v, 4, kIndices, 6);
    } else {
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      if (upright)
        SDL_RenderCopyF(renderer_, op.texture, &op.src, &dst);
      else
        SDL_RenderCopyExF(renderer_, op.texture, &op.src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
  }

  bool MakeQuad(std::istream& s, const std::string& assets, Op& op) {
    std::string file;
    float x, y, w, h;
    s >> file >> x >> y >> w >> h;
    for (Corner& c : op.p) s >> c.x >> c.y;
    op.color = ReadColour(s);
    if (file == "-") {
      op.kind = Op::Kind::Flat;
      return true;
    }
    const Picture* picture = PictureOf(assets + "/" + file);
    if (!picture) return false;
    op.texture = picture->texture;
    op.texW = picture->w;
    op.texH = picture->h;
    const float k = picture->detail;
    op.src = {static_cast<int>(std::lround(x * k)), static_cast<int>(std::lround(y * k)),
              std::max(1, static_cast<int>(std::lround(w * k))),
              std::max(1, static_cast<int>(std::lround(h * k)))};
    return true;
  }

  struct Picture {
    SDL_Texture* texture;
    float detail;  // texels kept per texel of the picture file
    int w, h;
  };

  // The art holds two texels per picture pixel. Drawn smaller than that, a picture is shrunk
  // once as it loads, as any program drawing in software would, so that each frame does not
  // filter texels nobody sees.
  const Picture* PictureOf(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return &it->second;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
      std::fprintf(stderr, "bare_frame: %s: %s\n", path.c_str(), IMG_GetError());
      return nullptr;
    }
    const int fileW = loaded->w;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const float k = std::min(1.f, scale_ / 2);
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
    if (!t) {
      SDL_FreeSurface(s);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Picture p{t, static_cast<float>(s->w) / static_cast<float>(fileW), s->w, s->h};
    SDL_FreeSurface(s);
    return &pictures_.emplace(path, p).first->second;
  }

  // A text is rendered once, at the size it shows, wrapped and aligned in its box.
  bool MakeText(std::istream& s, const std::string& assets, Op& op) {
    std::string font;
    float size, bx, by, bw, bh;
    int bold, hAlign, vAlign;
    s >> font >> size >> bold >> hAlign >> vAlign >> bx >> by >> bw >> bh;
    op.kind = Op::Kind::Text;
    op.color = ReadColour(s);
    op.rim = ReadColour(s);
    std::string raw, text;
    std::getline(s >> std::ws, raw);
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
        text += '\n';
        ++i;
      } else {
        text += raw[i];
      }
    }
    if (text.empty()) return false;
    const int px = std::max(1, static_cast<int>(std::lround(size * scale_)));
    const int rim = op.rim.a > 0 ? std::max(1, static_cast<int>(std::lround(px * 0.07f))) : 0;
    const Uint32 wrap = bw > 0 ? static_cast<Uint32>(bw * scale_) + 1 : 0;
    const std::string key = font + "|" + std::to_string(px) + "|" + std::to_string(bold) + "|" +
                            std::to_string(rim) + "|" + std::to_string(wrap) + "|" +
                            std::to_string(hAlign) + "|" + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
      TTF_Font* f = TTF_OpenFont((assets + "/" + font).c_str(), px);
      if (!f) return false;
      if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      TTF_SetFontWrappedAlign(f, hAlign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                 : hAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
      const SDL_Color white{255, 255, 255, 255};
      Block b;
      SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrap);
      SDL_Surface* outline = nullptr;
      if (rim > 0) {
        TTF_SetFontOutline(f, rim);
        outline = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrap);
      }
      TTF_CloseFont(f);
      if (fill) {
        b.fill = SDL_CreateTextureFromSurface(renderer_, fill);
        b.w = fill->w;
        b.h = fill->h;
        SDL_FreeSurface(fill);
      }
      if (outline) {
        b.outline = SDL_CreateTextureFromSurface(renderer_, outline);
        b.ow = outline->w;
        b.oh = outline->h;
        SDL_FreeSurface(outline);
      }
      b.rim = rim;
      it = texts_.emplace(key, b).first;
    }
    const Block& b = it->second;
    if (!b.fill) return false;
    op.texture = b.fill;
    op.outline = b.outline;
    // Placed in its box as aligned, in whole window pixels.
    const float x0 = ox_ + bx * scale_, y0 = oy_ + by * scale_;
    const float w = bw * scale_, h = bh * scale_;
    const float x = x0 + (hAlign == 0 ? 0 : hAlign == 1 ? (w - b.w) / 2 : w - b.w);
    const float y = y0 + (vAlign <= 0 ? 0 : vAlign == 1 ? (h - b.h) / 2 : h - b.h);
    op.fill = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), b.w, b.h};
    op.rimBox = {op.fill.x - b.rim, op.fill.y - b.rim, b.ow, b.oh};
    return true;
  }

  struct Block {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, ow = 0, oh = 0, rim = 0;
  };

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int w_ = 0, h_ = 0;
  float pictureW_ = 960, pictureH_ = 640;
  float scale_ = 1, ox_ = 0, oy_ = 0;
  std::map<std::string, Picture> pictures_;
  std::unordered_map<std::string, Block> texts_;
  std::vector<Op> ops_;
  std::vector<Frame> frames_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string table = "level20.table", assets = "assets", shot;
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
    if (!bare.Draw(static_cast<size_t>(f))) break;
    if (f >= 60) ++counted;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) {
      if (f >= 60) ++late;
      deadline += (now - deadline) / period * period + period;
      continue;
    }
    // One sleep to the deadline, as the game's pacer sleeps: the yardstick's CPU time is its
    // drawing, not a wait spun out on the processor.
    while ((now = SDL_GetPerformanceCounter()) < deadline) {
      timespec until{};
      clock_gettime(CLOCK_MONOTONIC, &until);
      const auto ns =
          static_cast<long long>(static_cast<double>(deadline - now) / freq * 1e9) + until.tv_nsec;
      until.tv_sec += static_cast<time_t>(ns / 1000000000);
      until.tv_nsec = static_cast<long>(ns % 1000000000);
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    }
    deadline += period;
  }
  if (!shot.empty() && !bare.Save(shot))
    std::fprintf(stderr, "bare_frame: cannot write %s\n", shot.c_str());
  const double cpu = counted ? (CpuSeconds() - cpuFrom) / static_cast<double>(counted) : 0;
  std::printf("bare frame: %zu recorded, %ld frames, late %ld, CPU per frame %.3f ms\n",
              bare.frames(), counted, late, cpu * 1000);
  return 0;
}
