#include "platform/backend/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

#include "platform/backend/picture_check.hpp"
#include "platform/backend/sdl/sdl_libraries.hpp"
#include "platform/backend/sdl/sdl_picture_rows.hpp"
#include "platform/backend/sdl/sdl_scaled_copies.hpp"
#include "platform/backend/sdl/sdl_text_cache.hpp"
#include "platform/data/assets.hpp"
#include "platform/input/input.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/sys/whole_file.hpp"

namespace engine {

// What Texture::native points to. The texture belongs to the renderer; once the device that
// made it is gone the renderer frees it, so the handle only destroys it while its device lives.
struct TextureHandle {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // the picture's own size, in which sprites name their regions
  float scale = 1;            // texels kept per texel of the picture
  std::weak_ptr<int> owner;
  uint64_t lastDrawn = 0;   // the device's frame count when last drawn
  bool reloadable = false;  // its picture can be decoded again from its file or bytes
  bool evicted = false;     // let go while unused; decoded again when next drawn
  bool opaque = false;      // every texel covers fully: drawn at its own size, it is copied
  bool drawn = false;       // drawn at least once since it was made
  // Only these kept texels are held (w == 0: all of them): a backdrop wider than the window
  // keeps what the window shows.
  SDL_Rect part{0, 0, 0, 0};
  bool whole = false;  // asked for outside its part once: kept whole from then on
  // Decoded ahead and not yet a texture: it becomes one when first drawn, knowing its part.
  SDL_Surface* pending = nullptr;
  ~TextureHandle() {
    if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    if (pending) SDL_FreeSurface(pending);
  }
};

namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}
SDL_Color ToColor(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A coordinate within a rounding error of a pixel's edge, on it.
float SnapToPixel(float v) {
  const float whole = std::round(v);
  return std::fabs(v - whole) < 1e-3f ? whole : v;
}

// Where a quad's drawable corners put a rectangle: its box, turn and whether it is mirrored.
struct Placement {
  bool rectangle = false;  // the corners make a rectangle (else it is drawn as geometry)
  bool empty = false;      // too thin to see
  bool mirrored = false;
  double angle = 0;
  SDL_FRect dst{};
  bool Upright() const { return std::fabs(angle) < 1e-3 && !mirrored; }
  // An upright box cut to the pixel grid edge by edge, so neighbouring pieces share edges.
  SDL_FRect Edges() const {
    float x0 = std::floor(dst.x), y0 = std::floor(dst.y);
    return {x0, y0, std::max(1.f, std::floor(dst.x + dst.w) - x0),
            std::max(1.f, std::floor(dst.y + dst.h) - y0)};
  }
};

Placement Place(const Vec2 (&p)[4]) {
  Placement at;
  Vec2 ex = p[1] - p[0], ey = p[3] - p[0];
  Vec2 far = p[0] + ex + ey;
  float lx = ex.Length(), ly = ey.Length();
  if (lx < 1e-3f || ly < 1e-3f) {
    at.rectangle = at.empty = true;
    return at;
  }
  if ((far - p[2]).Length() > 0.05f || std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-3f * lx * ly)
    return at;
  at.rectangle = true;
  // Mirrored corners are the same rectangle turned the other way with the texture flipped.
  at.mirrored = ex.x * ey.y - ex.y * ey.x < 0;
  Vec2 axis = at.mirrored ? ex * -1.f : ex;
  at.angle = std::atan2(axis.y, axis.x) * 180.0 / 3.14159265358979;
  Vec2 centre = p[0] + (ex + ey) * 0.5f;
  at.dst = {centre.x - lx / 2, centre.y - ly / 2, lx, ly};
  return at;
}

SDL_Rect KeptRegion(const Rect& src, float scale) {
  return {static_cast<int>(std::lround(src.x * scale)),
          static_cast<int>(std::lround(src.y * scale)),
          std::max(1, static_cast<int>(std::lround(src.w * scale))),
          std::max(1, static_cast<int>(std::lround(src.h * scale)))};
}

// The overlap of two rectangles; false when they do not overlap.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, x1 - x0, y1 - y0};
  return x1 > x0 && y1 > y0;
}

// The drawn part of the window, in drawable pixels.
SDL_Rect ViewOf(const Letterbox& box) {
  return {box.viewX, box.viewY, box.viewW, box.viewH};
}

// A box already on whole pixels, as whole numbers.
SDL_Rect Whole(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
          static_cast<int>(r.h)};
}

// A quad that is an upright copy of its region at its own size (texels kept per texel `scale`):
// the region in kept texels and the pixels it is copied to.
bool AtOwnSize(const DrawCommand& c, const Vec2 (&p)[4], float scale, SDL_Rect& src,
               SDL_Rect& box) {
  if (c.src.w <= 0 || c.src.h <= 0 || ToColor(c.color).a != 255) return false;
  const Placement at = Place(p);
  if (at.empty || !at.rectangle || !at.Upright()) return false;
  const SDL_FRect edges = at.Edges();
  src = KeptRegion(c.src, scale);
  if (edges.w != static_cast<float>(src.w) || edges.h != static_cast<float>(src.h)) return false;
  box = Whole(edges);
  return true;
}

bool Inside(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

// Fully transparent pixels take the colour of their visible neighbours (alpha stays 0), two
// rings deep, so that smooth scaling does not pull a dark fringe in from around the art.
void BleedEdges(SDL_Surface* s) {
  const int w = s->w, h = s->h;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const int stride = s->pitch / 4;
  // A picture with nothing hidden needs no map of what is known, a byte per texel.
  bool anyHidden = false;
  for (int y = 0; y < h && !anyHidden; ++y)
    for (int x = 0; x < w && !anyHidden; ++x) anyHidden = (px[y * stride + x] >> 24) == 0;
  if (!anyHidden) return;
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      known[static_cast<size_t>(y) * w + x] = (px[y * stride + x] >> 24) != 0;
  std::vector<std::pair<int, uint32_t>> filled;
  for (int pass = 0; pass < 2; ++pass) {
    filled.clear();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (known[static_cast<size_t>(y) * w + x]) continue;
        uint32_t r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (!known[static_cast<size_t>(ny) * w + nx]) continue;
            uint32_t p = px[ny * stride + nx];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
          }
        if (n) filled.push_back({y * w + x, ((r / n) << 16) | ((g / n) << 8) | (b / n)});
      }
    if (filled.empty()) break;
    for (auto [i, rgb] : filled) {
      px[(i / w) * stride + i % w] = rgb;
      known[static_cast<size_t>(i)] = 1;
    }
  }
}

// Pictures decoded on workers while the window opens, waiting for the device to upload them.
struct Prefetched {
  std::string file;
  float detail = 1;
  int width = 0, height = 0;
  SDL_Surface* pixels = nullptr;  // prepared at `detail`; null when the file was refused
};
struct Prefetches {
  std::vector<std::future<void>> workers;
  std::mutex lock;
  std::vector<Prefetched> ready;  // under lock while the workers run
  // Waiting costs nothing the loader would not spend decoding the files itself.
  std::vector<Prefetched>& Finished() {
    for (auto& w : workers) w.get();
    workers.clear();
    return ready;
  }
};
Prefetches& Ahead() {
  static Prefetches ahead;
  // What a test decoded ahead and did not take is not left for the next one.
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("pictures decoded ahead", [] { SdlRenderDevice::DropPrefetched(); });
  return ahead;
}

// Whether every texel of a decoded picture fully covers, judged before converting it: a
// palette without see-through entries or colour key, or no alpha at all, or 32-bit texels
// whose alpha is all full. Unsure counts as not.
bool CoversFully(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (SDL_HasColorKey(s)) return false;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i)
      if (f->palette->colors[i].a != 255) return false;
    return true;
  }
  if (f->Amask == 0) return true;
  if (f->BytesPerPixel != 4) return false;
  SDL_LockSurface(s);
  bool full = true;
  for (int y = 0; y < s->h && full; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<Uint8*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w && full; ++x) full = (row[x] & f->Amask) == f->Amask;
  }
  SDL_UnlockSurface(s);
  return full;
}

bool Opaque(SDL_Surface* s) {
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<Uint8*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForRenderer(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, nullptr));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height) {
  if (!SdlLibraries::Open(SdlLibraries::Part::Drawing)) {
    Log::Error("Display: cannot make an offscreen picture: " + SdlLibraries::why());
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error(std::string("Display: cannot make an offscreen picture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::Error(std::string("Display: cannot start the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      token_(std::make_shared<int>(0)),
      batch_(nullptr, [this](SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
      }) {
  // Loaded here on the main thread, so that a decoder on another thread never loads them.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (surface_) software_ = true;
  text_ = std::make_unique<SdlTextCache>(renderer_);
  if (software_) scaled_ = std::make_unique<SdlScaledCopies>(renderer_);
  // Decide the detail before the first picture loads, so that nothing is decoded twice.
  int w = 0, h = 0;
  if (!surface_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
    box_ = Letterbox::Fit(w, h);
    UpdateDetail();
  }
}

void SdlRenderDevice::PrefetchPictures(const std::vector<std::string>& files, int drawableW,
                                       int drawableH) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  const float detail = DetailFor(Letterbox::Fit(drawableW, drawableH));
  // Two workers: enough to finish while the window opens, and few memory pools left behind.
  auto queue = std::make_shared<std::vector<std::string>>(files);
  auto next = std::make_shared<std::atomic<size_t>>(0);
  for (int worker = 0; worker < 2; ++worker)
    Ahead().workers.push_back(std::async(std::launch::async, [queue, next, detail] {
      for (size_t i = (*next)++; i < queue->size(); i = (*next)++) {
        Prefetched p;
        p.file = (*queue)[i];
        p.detail = detail;
        std::ifstream in(p.file, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (PictureIsWhole(bytes, p.width, p.height)) {
          SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
          if (SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr) {
            p.width = decoded->w;
            p.height = decoded->h;
            p.pixels = Prepare(decoded, detail);
          }
        }
        std::lock_guard<std::mutex> hold(Ahead().lock);
        Ahead().ready.push_back(std::move(p));
      }
    }));
}

void SdlRenderDevice::DropPrefetched() {
  for (Prefetched& p : Ahead().Finished()) SDL_FreeSurface(p.pixels);
  Ahead().ready.clear();
}

bool SdlRenderDevice::TakePrefetched(Texture& texture, const std::string& file) {
  if (Ahead().workers.empty() && Ahead().ready.empty()) return false;
  auto& ready = Ahead().Finished();
  auto it =
      std::find_if(ready.begin(), ready.end(), [&](const Prefetched& p) { return p.file == file; });
  if (it == ready.end()) return false;
  Prefetched p = *it;
  ready.erase(it);
  // Named before it is kept, so that it can be let go and decoded again from its file.
  if (texture.path.empty()) texture.path = file;
  // A window that opened at another size than planned decodes the picture again.
  if (!p.pixels || p.detail != detail_) {
    if (p.pixels) SDL_FreeSurface(p.pixels);
    return false;
  }
  // A large picture at full detail becomes a texture when first drawn, when it is known how
  // much of it the window shows.
  if (software_ && detail_ >= 0.99f &&
      static_cast<int64_t>(p.pixels->w) * p.pixels->h * 4 >= kPartMinBytes) {
    Hold(texture, p.width, p.height).pending = p.pixels;
    return true;
  }
  const bool ok = Upload(texture, p.pixels, p.width, p.height);
  SDL_FreeSurface(p.pixels);
  return ok;
}

SdlRenderDevice::~SdlRenderDevice() {
  DropPrefetched();
  // Textures only this copy holds are freed while the device still counts as their owner.
  last_.commands.clear();
  text_.reset();
  scaled_.reset();
  token_.reset();
  if (surface_) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
}

void SdlRenderDevice::KeptSize(const SDL_Surface* decoded, float detail, int& w, int& h) {
  w = decoded->w;
  h = decoded->h;
  // The art is made for twice the picture's size; a small window keeps only what it can show.
  if (detail < 0.99f && w >= 64 && h >= 64) {
    w = std::max(1, static_cast<int>(std::lround(w * detail)));
    h = std::max(1, static_cast<int>(std::lround(h * detail)));
  }
}

SDL_Surface* SdlRenderDevice::Prepare(SDL_Surface* decoded, float detail) {
  int w = 0, h = 0;
  KeptSize(decoded, detail, w, h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s && !ConvertPictureInto(decoded, s)) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  SDL_FreeSurface(decoded);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  BleedEdges(s);
  SDL_UnlockSurface(s);
  return s;
}

bool SdlRenderDevice::Upload(Texture& texture, SDL_Surface* s, int pictureW, int pictureH) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  return t && Keep(texture, t, s->w, pictureW, pictureH, Opaque(s));
}

bool SdlRenderDevice::Keep(Texture& texture, SDL_Texture* t, int keptW, int pictureW, int pictureH,
                           bool opaque) {
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  TextureHandle& handle = Hold(texture, pictureW, pictureH);
  handle.texture = t;
  handle.scale = static_cast<float>(keptW) / static_cast<float>(pictureW);
  handle.opaque = opaque;
  return true;
}

TextureHandle& SdlRenderDevice::Hold(Texture& texture, int pictureW, int pictureH) {
  auto handle = std::make_shared<TextureHandle>();
  handle->width = pictureW;
  handle->height = pictureH;
  handle->owner = token_;
  handle->lastDrawn = frames_;
  handle->reloadable = !texture.path.empty() || !texture.encoded.empty();
  if (handles_.size() > 64 && handles_.size() > 2 * liveHandles_) PruneHandles();
  handles_.push_back(handle);
  ++liveHandles_;
  texture.width = pictureW;
  texture.height = pictureH;
  texture.native = handle;
  return *handle;
}

bool SdlRenderDevice::NeedsDecode(const Texture& texture) const {
  auto* h = static_cast<const TextureHandle*>(texture.native.get());
  return !h || h->owner.lock() != token_ || h->evicted || h->pending;
}

bool SdlRenderDevice::Adopt(Texture& texture, SDL_Surface* decoded) {
  const int pictureW = decoded->w, pictureH = decoded->h;
  if (!software_) {
    SDL_Surface* s = Prepare(decoded, detail_);
    if (!s) return false;
    bool ok = Upload(texture, s, pictureW, pictureH);
    SDL_FreeSurface(s);
    return ok;
  }
  // The software renderer's texture is a picture in memory: the rows go straight into it,
  // with no copy of the whole picture on the way.
  int w = 0, h = 0;
  KeptSize(decoded, detail_, w, h);
  // A picture that covers fully is kept in the window's own layout (the same bytes, the alpha
  // byte unused), so that drawing it at its own size is a plain copy of rows.
  const bool covers = CoversFully(decoded);
  // A backdrop copied at its own size keeps only what the window shows of it. Copied one texel
  // to one pixel, a texel nothing shows through adds nothing, whatever its colour, so the
  // edges bled into the part alone draw the same.
  SDL_Rect part{};
  SDL_Surface* from = decoded;
  const int bytes = decoded->format->BytesPerPixel;
  if (w == decoded->w && h == decoded->h && partWanted_.w > 0 &&
      decoded->format->BitsPerPixel == 8 * bytes &&
      Inside(partWanted_, SDL_Rect{0, 0, decoded->w, decoded->h})) {
    part = partWanted_;
    from = PictureView(decoded, part);
    if (!from) {
      from = decoded;
      part = {};
    }
  }
  const int tw = part.w > 0 ? part.w : w, th = part.w > 0 ? part.h : h;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, covers ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                        SDL_TEXTUREACCESS_STREAMING, tw, th);
  void* pixels = nullptr;
  int pitch = 0;
  SDL_Surface* into = nullptr;
  if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0)
    into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  bool ok = into && ConvertPictureInto(from, into);
  if (from != decoded) SDL_FreeSurface(from);
  const bool opaque = ok && (covers || Opaque(into));
  // Nothing to bleed into where every texel covers.
  if (ok && !opaque) BleedEdges(into);
  SDL_FreeSurface(into);
  SDL_FreeSurface(decoded);
  if (t && pixels) SDL_UnlockTexture(t);
  if (!ok) {
    if (t) SDL_DestroyTexture(t);
    return false;
  }
  if (!Keep(texture, t, w, pictureW, pictureH, opaque)) return false;
  static_cast<TextureHandle*>(texture.native.get())->part = part;
  return true;
}

PictureDecoder SdlRenderDevice::MakePictureDecoder() const {
  // Decoded, scaled to this window's detail and edge-bled off the main thread; only the
  // upload is left for it.
  const float detail = detail_;
  return [detail](const std::string& bytes, int maxSide, DecodedPicture& out) -> std::string {
    std::string refused = RefusedDownload(bytes, maxSide, out.width, out.height);
    if (!refused.empty()) return refused;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decoded as the format its header was checked as, never as whatever else it might be.
    const char* type = bytes[0] == '\x89' ? "PNG" : "JPG";
    SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!decoded) return "cannot be decoded";
    // The pixels must be what the header promised, or the check above meant nothing.
    if (decoded->w != out.width || decoded->h != out.height) {
      SDL_FreeSurface(decoded);
      return "decodes to another size than its header declares";
    }
    SDL_Surface* prepared = Prepare(decoded, detail);
    if (!prepared) return "cannot be converted";
    out.pixels = std::shared_ptr<SDL_Surface>(prepared, SDL_FreeSurface);
    out.encoded = bytes;
    return {};
  };
}

bool SdlRenderDevice::AdoptPicture(Texture& texture, DecodedPicture& picture) {
  if (!picture.pixels) return RenderDevice::AdoptPicture(texture, picture);
  auto* s = static_cast<SDL_Surface*>(picture.pixels.get());
  if (!Upload(texture, s, picture.width, picture.height)) return false;
  texture.encoded = std::move(picture.encoded);
  picture.pixels.reset();
  return true;
}

bool SdlRenderDevice::LoadTexture(Texture& texture, const std::string& file) {
  if (TakePrefetched(texture, file)) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // Checked whole now, so that a bad file is refused as the scene loads; decoded when first
  // drawn, so that what a scene never shows (another customer, a popup) takes no memory.
  int width = 0, height = 0;
  if (!PictureIsWhole(std::string(std::istreambuf_iterator<char>(in), {}), width, height))
    return false;
  if (texture.path.empty()) texture.path = file;
  texture.width = width;
  texture.height = height;
  texture.native.reset();
  return true;
}

bool SdlRenderDevice::DecodeChecked(Texture& texture, const std::string& bytes) {
  // The decoder makes do with a cut or damaged body (a grey band, a missing frame); the
  // structural check refuses it, as the headless device does.
  int width = 0, height = 0;
  if (!PictureIsWhole(bytes, width, height)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  return s && Adopt(texture, s);
}

bool SdlRenderDevice::LoadTextureFromMemory(Texture& texture, const std::string& bytes) {
  if (!DecodeChecked(texture, bytes)) return false;
  texture.encoded = bytes;
  return true;
}

float SdlRenderDevice::DetailFor(const Letterbox& box) {
  const float wanted = static_cast<float>(box.w) / (2 * Screen::width);
  return wanted <= 0.5f ? 0.5f : wanted <= 0.75f ? 0.75f : 1.0f;
}

void SdlRenderDevice::UpdateDetail() {
  // Pictures drawn into a window (not the fixed offscreen one) keep the texels the window can
  // show: half at the picture's own size, all of them at twice that. In steps, so that a
  // window being resized does not decode everything again on every frame.
  if (surface_ || box_.empty()) return;
  const float step = DetailFor(box_);
  if (step == detail_) return;
  detail_ = step;
  // The pictures decode again at the new detail when next drawn; the old ones go now.
  for (auto& weak : handles_)
    if (auto h = weak.lock()) {
      if (h->texture && h->owner.lock() == token_) SDL_DestroyTexture(h->texture);
      h->texture = nullptr;
      if (h->pending) SDL_FreeSurface(h->pending);
      h->pending = nullptr;
    }
  handles_.clear();
  liveHandles_ = 0;
  token_ = std::make_shared<int>(0);
  if (scaled_) scaled_->Clear();
}

void SdlRenderDevice::PruneHandles() {
  std::erase_if(handles_, [](const std::weak_ptr<TextureHandle>& w) { return w.expired(); });
  liveHandles_ = handles_.size();
}

void SdlRenderDevice::LetIdleTexturesGo(bool undrawnOnly) {
  for (auto& weak : handles_) {
    auto h = weak.lock();
    if (!h || (!h->texture && !h->pending) || !h->reloadable || h->owner.lock() != token_) continue;
    if (undrawnOnly ? h->drawn : frames_ - h->lastDrawn < kIdleFrames) continue;
    if (h->texture) SDL_DestroyTexture(h->texture);
    h->texture = nullptr;
    if (h->pending) SDL_FreeSurface(h->pending);
    h->pending = nullptr;
    h->evicted = true;
  }
}

size_t SdlRenderDevice::picturesHeld() const {
  size_t n = 0;
  for (const auto& weak : handles_)
    if (auto h = weak.lock(); h && (h->texture || h->pending) && h->owner.lock() == token_) ++n;
  return n;
}

size_t SdlRenderDevice::texelsHeld() const {
  size_t n = 0;
  for (const auto& weak : handles_) {
    auto h = weak.lock();
    int w = 0, hgt = 0;
    if (h && h->texture && h->owner.lock() == token_ &&
        SDL_QueryTexture(h->texture, nullptr, nullptr, &w, &hgt) == 0)
      n += static_cast<size_t>(w) * hgt;
  }
  return n;
}

void SdlRenderDevice::ForgetTextures() {
  token_ = std::make_shared<int>(0);
  text_->Clear();
  if (scaled_) scaled_->Clear();
}

SDL_Texture* SdlRenderDevice::Resolve(Texture& texture, int& width, int& height, float& scale,
                                      bool& opaque) {
  auto* h = static_cast<TextureHandle*>(texture.native.get());
  if (NeedsDecode(texture)) {
    const bool ours = h && h->owner.lock() == token_;
    const bool whole = ours && h->whole;
    if (whole) partWanted_ = {};
    SDL_Surface* s = nullptr;
    if (ours && h->pending) {
      s = h->pending;
      h->pending = nullptr;
    } else if (!texture.encoded.empty()) {
      SDL_RWops* rw =
          SDL_RWFromConstMem(texture.encoded.data(), static_cast<int>(texture.encoded.size()));
      if (rw) s = IMG_Load_RW(rw, 1);
    } else if (!texture.path.empty()) {
      s = IMG_Load(texture.path.c_str());
      if (!s) s = IMG_Load(Assets::PathOf(texture.path).c_str());
    }
    if (!s || !Adopt(texture, s)) {
      // Remember the failure so the file is not read again every frame.
      auto failed = std::make_shared<TextureHandle>();
      failed->owner = token_;
      texture.native = failed;
      if (!texture.path.empty() || !texture.encoded.empty())
        Log::Warning("Display: cannot decode the texture " +
                     (texture.path.empty() ? std::string("from memory") : texture.path));
      return nullptr;
    }
    h = static_cast<TextureHandle*>(texture.native.get());
    h->whole = whole;
  }
  h->lastDrawn = frames_;
  h->drawn = true;
  width = h->width;
  height = h->height;
  scale = h->scale;
  opaque = h->opaque;
  return h->texture;
}

bool SdlRenderDevice::CopyRectangle(SDL_Texture* texture, float scale, bool opaque,
                                    const SDL_Rect& part, const DrawCommand& c,
                                    const Vec2 (&p)[4]) {
  if (c.src.w <= 0 || c.src.h <= 0) return false;
  const Placement at = Place(p);
  if (at.empty) return true;  // nothing to see
  if (!at.rectangle) return false;
  SDL_Rect src = KeptRegion(c.src, scale);
  SDL_Color col = ToColor(c.color);
  SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(texture, col.a);
  if (at.Upright()) {
    // The software renderer cuts the origin and the size to whole pixels apart, which leaves a
    // one-pixel seam between the pieces of a sliced panel at most window sizes; cutting each
    // edge instead makes neighbouring pieces share theirs.
    SDL_FRect edges = at.Edges();
    // An opaque picture at its own size (a backdrop) covers what is under it: copying it
    // gives the same pixels as blending it, at a fraction of the cost.
    const bool copy = opaque && col.a == 255 && edges.w == static_cast<float>(src.w) &&
                      edges.h == static_cast<float>(src.h);
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect box = Whole(edges);
    if (part.w > 0) {
      // Only part of the picture is held: the clip would cut the rest anyway.
      SDL_Rect shown = Shown(src, box);
      shown.x -= part.x;
      shown.y -= part.y;
      const SDL_Rect view = ViewOf(box_);
      SDL_Rect into{};
      if (Overlap(box, view, into)) SDL_RenderCopy(renderer_, texture, &shown, &into);
    } else if (SDL_Texture* kept = copy ? nullptr : ScaledCopy(c, texture, src, box)) {
      const SDL_Rect whole{0, 0, box.w, box.h};
      SDL_SetTextureColorMod(kept, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(kept, col.a);
      SDL_RenderCopy(renderer_, kept, &whole, &box);
    } else {
      SDL_RenderCopyF(renderer_, texture, &src, &edges);
    }
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else
    SDL_RenderCopyExF(renderer_, texture, &src, &at.dst, at.angle, nullptr,
                      at.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

SDL_Rect SdlRenderDevice::Shown(const SDL_Rect& src, const SDL_Rect& box) const {
  const SDL_Rect view = ViewOf(box_);
  SDL_Rect into{};
  if (!Overlap(box, view, into)) return {src.x, src.y, 0, 0};
  return {src.x + into.x - box.x, src.y + into.y - box.y, into.w, into.h};
}

bool SdlRenderDevice::CopiedAtOwnSize(const DrawCommand& c, const Vec2 (&p)[4],
                                      SDL_Rect& shown) const {
  // Only at full detail, where a texel is a pixel and the picture is copied at its own size.
  SDL_Rect src{}, box{};
  if (!software_ || detail_ < 0.99f || !AtOwnSize(c, p, 1, src, box)) return false;
  shown = Shown(src, box);
  return true;
}

SDL_Rect SdlRenderDevice::PartToKeep(const DrawCommand& c, const Vec2 (&p)[4]) const {
  if (!c.texture) return {};
  const int w = c.texture->width, h = c.texture->height;
  SDL_Rect shown{};
  if (static_cast<int64_t>(w) * h * 4 < kPartMinBytes || !CopiedAtOwnSize(c, p, shown)) return {};
  const SDL_Rect picture{0, 0, w, h};
  // A sprite that shows one region of a picture (a panel's slice) would soon ask for another.
  const SDL_Rect region = KeptRegion(c.src, 1);
  if (region.x != 0 || region.y != 0 || region.w != w || region.h != h) return {};
  // Worth a part only when a good share of the picture is out of sight.
  if (shown.w <= 0 || shown.h <= 0 || !Inside(shown, picture) ||
      static_cast<int64_t>(shown.w) * shown.h * 4 > static_cast<int64_t>(w) * h * 3)
    return {};
  return shown;
}

size_t SdlRenderDevice::scaledTexels() const {
  return scaled_ ? scaled_->bytes() / 4 : 0;
}

size_t SdlRenderDevice::passingTexels() const {
  return scaled_ ? scaled_->passingBytes() / 4 : 0;
}

SDL_Texture* SdlRenderDevice::ScaledCopy(const DrawCommand& c, SDL_Texture* texture,
                                         const SDL_Rect& src, const SDL_Rect& dst) {
  if (!scaled_ || !c.texture) return nullptr;
  const SDL_Rect clip = ViewOf(box_);
  return scaled_->Get(c.texture->native, texture, src, dst, clip, outW_, outH_);
}

void SdlRenderDevice::DrawQuad(const DrawCommand& c) {
  if (c.color.a <= 0) return;
  SDL_Texture* texture = nullptr;
  int tw = 1, th = 1;
  float scale = 1;
  bool opaque = false;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = box_.ToDrawable(c.corners[i]);
  // A flat colour's edge a rounding error short of a pixel's edge (266.9999) would leave that
  // pixel column out of the triangles (a page's dimmer one column short of the window's edge).
  if (!c.texture)
    for (Vec2& q : p) q = {SnapToPixel(q.x), SnapToPixel(q.y)};
  SDL_Rect part{};
  if (c.texture) {
    // Only a picture about to be decoded asks how much of it to keep.
    if (NeedsDecode(*c.texture)) partWanted_ = PartToKeep(c, p);
    texture = Resolve(*c.texture, tw, th, scale, opaque);
    partWanted_ = {};
    if (!texture) return;
    auto* h = static_cast<TextureHandle*>(c.texture->native.get());
    part = h->part;
    SDL_Rect shown{};
    if (part.w > 0 && !(CopiedAtOwnSize(c, p, shown) && (shown.w <= 0 || Inside(shown, part)))) {
      // Asked for texels the part does not hold (another region, a turn, a larger window):
      // the picture is decoded again whole, and stays whole.
      SDL_DestroyTexture(h->texture);
      h->texture = nullptr;
      h->evicted = true;
      h->whole = true;
      texture = Resolve(*c.texture, tw, th, scale, opaque);
      if (!texture) return;
      part = {};
    }
  }
  // A backdrop that covers the whole view is copied over it, so the view's fill can go.
  if (fillPending_ && texture && CoversView(c, p, scale, opaque))
    fillPending_ = false;
  else
    FillView();
  if (box_.viewW < outW_ || box_.viewH < outH_) NoteEdges(c, p);
  if (software_ && texture) {
    batch_.Flush();
    if (CopyRectangle(texture, scale, opaque, part, c, p)) return;
  }
  Rect src = c.src;
  if (src.w == 0 && src.h == 0) src = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
  float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Color col = ToColor(c.color);
  const SDL_Vertex corners[4] = {{{p[0].x, p[0].y}, col, uv[0]},
                                 {{p[1].x, p[1].y}, col, uv[1]},
                                 {{p[2].x, p[2].y}, col, uv[2]},
                                 {{p[3].x, p[3].y}, col, uv[3]}};
  batch_.Add(texture, corners);
}

void SdlRenderDevice::NoteEdges(const DrawCommand& c, const Vec2 (&p)[4]) {
  if (c.texture && (c.src.w <= 0 || c.src.h <= 0)) return;
  const Placement at = Place(p);
  if (at.empty || !at.rectangle || !at.Upright()) return;
  const SDL_FRect e = at.Edges();
  const float left = static_cast<float>(box_.viewX), right = left + static_cast<float>(box_.viewW);
  const float top = static_cast<float>(box_.viewY), bottom = top + static_cast<float>(box_.viewH);
  // A pixel's slack: the backdrops end on the drawn part's edge, rounded.
  constexpr float kSlack = 1.5f;
  const float w = static_cast<float>(outW_), h = static_cast<float>(outH_);
  // The picture's column (row) at a window x (y), kept inside its region.
  auto column = [&](float x) {
    const float u = c.src.x + (x - e.x) / e.w * c.src.w;
    return std::clamp(std::floor(u), c.src.x, c.src.x + c.src.w - 1);
  };
  auto row = [&](float y) {
    const float v = c.src.y + (y - e.y) / e.h * c.src.h;
    return std::clamp(std::floor(v), c.src.y, c.src.y + c.src.h - 1);
  };
  // A strip starts where the picture ends, which may be a pixel inside the drawn part.
  if (box_.viewW < outW_ && e.x <= left + kSlack && e.x + e.w >= right - kSlack) {
    const float l = std::max(e.x, left), r = std::min(e.x + e.w, right);
    edges_.push_back({c.texture, {column(l), c.src.y, 1, c.src.h}, {0, e.y, l, e.h}, c.color});
    edges_.push_back(
        {c.texture, {column(r - 1), c.src.y, 1, c.src.h}, {r, e.y, w - r, e.h}, c.color});
  }
  if (box_.viewH < outH_ && e.y <= top + kSlack && e.y + e.h >= bottom - kSlack) {
    const float t = std::max(e.y, top), b = std::min(e.y + e.h, bottom);
    edges_.push_back({c.texture, {c.src.x, row(t), c.src.w, 1}, {e.x, 0, e.w, t}, c.color});
    edges_.push_back({c.texture, {c.src.x, row(b - 1), c.src.w, 1}, {e.x, b, e.w, h - b}, c.color});
  }
}

void SdlRenderDevice::DrawEdges() {
  for (const EdgeStrip& s : edges_) {
    const SDL_Color col = ToColor(s.color);
    if (!s.texture) {
      // A flat colour (a page's dimmer) reaches as far as the pictures under it.
      const SDL_Rect box = Whole(s.dst);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRect(renderer_, &box);
      continue;
    }
    int tw = 0, th = 0;
    float scale = 1;
    bool opaque = false;
    SDL_Texture* texture = Resolve(*s.texture, tw, th, scale, opaque);
    if (!texture) continue;
    SDL_Rect src = KeptRegion(s.src, scale);
    // A picture holding part of itself holds the texels at the drawn part's edge.
    const SDL_Rect& part = static_cast<TextureHandle*>(s.texture->native.get())->part;
    if (part.w > 0) {
      src.x = std::clamp(src.x - part.x, 0, part.w - src.w);
      src.y = std::clamp(src.y - part.y, 0, part.h - src.h);
    }
    SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(texture, col.a);
    SDL_RenderCopyF(renderer_, texture, &src, &s.dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  edges_.clear();
}

void SdlRenderDevice::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0) return;
  std::string fontFile = FontFileOf(c);
  if (fontFile.empty()) return;
  SdlTextCache::Key key;
  key.font = std::move(fontFile);
  key.pixelSize = box_.PixelSize(c.fontSize);
  key.bold = c.bold;
  // The outline grows with the text so it reads the same at every window size.
  key.outline =
      c.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(key.pixelSize * 0.07f))) : 0;
  key.wrapWidth = c.box.w > 0 ? static_cast<int>(c.box.w * box_.sx) + 1 : 0;
  key.hAlign = std::clamp(c.hAlign, 0, 2);
  key.text = c.text;
  const SdlTextCache::Block* block = text_->Get(key);
  if (!block) return;
  int m = block->margin;
  float cw = static_cast<float>(block->width - 2 * m),
        ch = static_cast<float>(block->height - 2 * m);
  Vec2 at = box_.ToDrawable({c.box.x, c.box.y});
  float bw = c.box.w * box_.sx, bh = c.box.h * box_.sy;
  float x = at.x + (key.hAlign == 0 ? 0 : key.hAlign == 1 ? (bw - cw) / 2 : bw - cw);
  float y = at.y + (c.vAlign <= 0 ? 0 : c.vAlign == 1 ? (bh - ch) / 2 : bh - ch);
  // Whole pixels: the block is drawn exactly as rendered.
  SDL_Rect dst{static_cast<int>(std::lround(x)) - m, static_cast<int>(std::lround(y)) - m,
               block->width, block->height};
  SDL_Color fill = ToColor(c.color);
  if (block->outline) {
    SDL_Color rim = ToColor(c.outline);
    SDL_SetTextureColorMod(block->outline, rim.r, rim.g, rim.b);
    SDL_SetTextureAlphaMod(block->outline, Byte(c.outline.a * c.color.a));
    SDL_RenderCopy(renderer_, block->outline, nullptr, &dst);
  }
  SDL_SetTextureColorMod(block->fill, fill.r, fill.g, fill.b);
  SDL_SetTextureAlphaMod(block->fill, fill.a);
  SDL_RenderCopy(renderer_, block->fill, nullptr, &dst);
}

void SdlRenderDevice::Render(const DrawList& list) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  outW_ = w;
  outH_ = h;
  box_ = Letterbox::Fit(w, h);
  UpdateDetail();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The scene reaches past the picture as far as its backdrops are made for.
  const SDL_Rect view = ViewOf(box_);
  // Only the bars beside the view are black; a view that fills the window leaves none.
  if (box_.empty() || view.x > 0 || view.y > 0 || view.x + view.w < w || view.y + view.h < h) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (box_.empty()) return;
  clear_ = ToColor(list.clearColor);
  fillPending_ = true;
  SDL_RenderSetClipRect(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  batch_.Begin();
  for (const DrawCommand& c : list.commands) {
    if (c.type == DrawCommand::Type::Quad) {
      DrawQuad(c);
    } else {
      batch_.Flush();
      FillView();
      DrawText(c);
    }
  }
  batch_.Flush();
  FillView();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!edges_.empty()) DrawEdges();
}

void SdlRenderDevice::FillView() {
  if (!fillPending_) return;
  fillPending_ = false;
  const SDL_Rect view = ViewOf(box_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
  SDL_RenderFillRect(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderDevice::CoversView(const DrawCommand& c, const Vec2 (&p)[4], float scale,
                                 bool opaque) const {
  // What CopyRectangle copies without blending: an upright opaque picture at its own size.
  SDL_Rect src{}, box{};
  return software_ && opaque && AtOwnSize(c, p, scale, src, box) && Inside(ViewOf(box_), box);
}

void SdlRenderDevice::Draw(const DrawList& list) {
  Render(list);
  if (!surface_) {
    last_.clearColor = list.clearColor;
    last_.commands = list.commands;
    SDL_RenderPresent(renderer_);
  }
  text_->EndFrame();
  if (scaled_) scaled_->EndFrame();
  drewFrame_ = true;
  // Pictures a scene has stopped showing (the menus' backdrops, once a level runs) give their
  // memory back, a few at a time rather than every frame.
  if (++frames_ % 60 == 0) LetIdleTexturesGo();
  // The first scene's pictures were decoded ahead whether shown or not; those its first frame
  // did not draw (a popup, the result panel's buttons) decode again when they are.
  if (frames_ == 1) LetIdleTexturesGo(true);
}

bool SdlRenderDevice::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!drewFrame_) return false;
  if (!surface_) Render(last_);  // into the back buffer, not presented
  if (box_.empty()) return false;
  // What the screen shows: the picture, the scene around it and the edges carried beyond.
  width = outW_;
  height = outH_;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) ==
         0;
}

bool SdlRenderDevice::SaveScreenshot(const std::string& pngPath) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadFrame(rgba, w, h)) {
    Log::Warning("Display: no frame to save as " + pngPath);
    return false;
  }
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  // Encoded in memory and written by one checked write: the encoder does not check its writes,
  // so a full device would otherwise leave a cut-off picture that counts as saved.
  std::string png;
  SDL_RWops* sink = SDL_AllocRW();
  if (sink) {
    sink->hidden.unknown.data1 = &png;
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
      static_cast<std::string*>(rw->hidden.unknown.data1)
          ->append(static_cast<const char*>(data), size * count);
      return count;
    };
    sink->close = [](SDL_RWops* rw) {
      SDL_FreeRW(rw);
      return 0;
    };
  }
  const bool encoded = s && sink && IMG_SavePNG_RW(s, sink, 1) == 0;
  SDL_FreeSurface(s);
  if (!encoded) {
    Log::Error("Display: cannot encode a picture for " + pngPath + " (" + SDL_GetError() + ")");
    return false;
  }
  if (std::string why = WriteWholeFile(pngPath, png); !why.empty()) {
    Log::Error("Display: cannot write the picture to " + pngPath + " (" + why + ")");
    return false;
  }
  return true;
}

}  // namespace engine
