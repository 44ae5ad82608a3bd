#include "platform/backend/sdl/sdl_picture_rows.hpp"

#include <algorithm>
#include <cstring>

#include "platform/backend/sdl/sdl_libraries.hpp"

namespace engine {
namespace {

constexpr int kStripRows = 32;

// Rows of a decoded picture converted to ARGB exactly as the whole picture would be.
SDL_Surface* ConvertRows(SDL_Surface* s, int y, int rows) {
  SDL_Surface* view = PictureView(s, {0, y, s->w, rows});
  if (!view) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(view);
  return out;
}

}  // namespace

SDL_Surface* PictureView(SDL_Surface* s, const SDL_Rect& part) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<Uint8*>(s->pixels) + static_cast<size_t>(part.y) * s->pitch +
          static_cast<size_t>(part.x) * s->format->BytesPerPixel,
      part.w, part.h, s->format->BitsPerPixel, s->pitch, s->format->format);
  if (!view) return nullptr;
  if (s->format->palette) SDL_SetSurfacePalette(view, s->format->palette);
  // Asked first: a key asked of a picture without one sets SDL's error text, which on a
  // worker thread SDL did not start is never freed.
  Uint32 key = 0;
  if (SDL_HasColorKey(s) && SDL_GetColorKey(s, &key) == 0) SDL_SetColorKey(view, SDL_TRUE, key);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  if (SDL_GetSurfaceBlendMode(s, &blend) == 0) SDL_SetSurfaceBlendMode(view, blend);
  return view;
}

bool ConvertPictureInto(SDL_Surface* decoded, SDL_Surface* out) {
  if (out->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  // Strips give the same texels only where each strip's rows map onto whole rows of the result.
  const bool same = out->w == decoded->w && out->h == decoded->h;
  const bool half = !same && decoded->h == 2 * out->h;
  if (!same && !half) {
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    const bool ok = whole && SDL_SoftStretchLinear(whole, nullptr, out, nullptr) == 0;
    SDL_FreeSurface(whole);
    return ok;
  }
  const int step = half ? 2 * kStripRows : kStripRows;
  for (int y = 0; y < decoded->h; y += step) {
    const int rows = std::min(step, decoded->h - y);
    SDL_Surface* strip = ConvertRows(decoded, y, rows);
    if (!strip) return false;
    bool ok = true;
    if (same) {
      SDL_LockSurface(out);
      for (int r = 0; r < rows; ++r)
        std::memcpy(
            static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y + r) * out->pitch,
            static_cast<const Uint8*>(strip->pixels) + static_cast<size_t>(r) * strip->pitch,
            static_cast<size_t>(out->w) * 4);
      SDL_UnlockSurface(out);
    } else {
      SDL_Rect to{0, y / 2, out->w, rows / 2};
      ok = SDL_SoftStretchLinear(strip, nullptr, out, &to) == 0;
    }
    SDL_FreeSurface(strip);
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
