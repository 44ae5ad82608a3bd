#pragma once
// Pictures for tests and benchmarks, encoded by SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace testing_support {

// A PNG (or JPEG) of w x h pixels in opaque quarters: red, blue above; green, yellow below.
inline std::string QuartersPng(int w, int h, bool jpeg = false) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  const SDL_Rect q[4] = {{0, 0, w / 2, h / 2},
                         {w / 2, 0, w - w / 2, h / 2},
                         {0, h / 2, w / 2, h - h / 2},
                         {w / 2, h / 2, w - w / 2, h - h / 2}};
  const Uint8 rgb[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 0}};
  for (int i = 0; i < 4; ++i)
    SDL_FillRect(s, &q[i], SDL_MapRGBA(s->format, rgb[i][0], rgb[i][1], rgb[i][2], 255));
  std::string buffer(static_cast<size_t>(w) * h * 4 + 65536, '\0');
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (jpeg)
    IMG_SaveJPG_RW(s, rw, 0, 90);
  else
    IMG_SavePNG_RW(s, rw, 0);
  buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return buffer;
}

}  // namespace testing_support
