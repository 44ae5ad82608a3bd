/*
 * Compares ConvertPictureInto with a plain reference built from SDL calls: convert the whole
 * picture to ARGB8888, then stretch it linearly. Source pictures are generated noise in palette,
 * RGBA and RGB formats, and the two results must match byte for byte. A last check covers the
 * refusal of a destination in another pixel format.
 */
#include "platform/backend/sdl/sdl_picture_rows.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "platform/backend/backend.hpp"

using namespace engine;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The surface is paired with SDL_FreeSurface, so it is released on any way out of a test.
SurfacePtr Make(int w, int h, Uint32 format) {
  return {SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format),
          &SDL_FreeSurface};
}

// Noise, with a transparent border where the format has a way to say it, as art has.
SurfacePtr Decoded(int w, int h, Uint32 format, bool colourKey) {
  SurfacePtr s = Make(w, h, format);
  // A fixed seed gives the same noise on each run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  // Palette entries 0, 3, 6 and so on get a random alpha and the rest are opaque, which mixes
  // see-through and solid colours in one picture.
  if (SDL_Palette* palette = s->format->palette) {
    for (int i = 0; i < palette->ncolors; ++i)
      palette->colors[i] = {Uint8(random()), Uint8(random()), Uint8(random()),
                            Uint8(i % 3 ? 255 : random())};
  }
  auto* bytes = static_cast<Uint8*>(s->pixels);
  // Runs over the full pitch, so any padding after a row holds noise too; code that read padding
  // as pixels would show up as a difference.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < s->pitch; ++x)
      bytes[static_cast<size_t>(y) * s->pitch + x] = Uint8(random());
  // Index 5 becomes the transparent colour, the same value the border below is filled with.
  if (colourKey) SDL_SetColorKey(s.get(), SDL_TRUE, 5);
  // Overwrites a frame three pixels wide, so it has to come after the noise. With a colour key
  // each border byte is 5; otherwise it is 0, which in RGBA means fully transparent.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3)
        std::memset(bytes + static_cast<size_t>(y) * s->pitch +
                        static_cast<size_t>(x) * s->format->BytesPerPixel,
                    colourKey ? 5 : 0, s->format->BytesPerPixel);
  return s;
}

}  // namespace

// The strips must give exactly the texels of converting the whole picture and then scaling it,
// or a player would see the art change.
TEST(ConvertPictureInto, GivesTheTexelsOfTheWholePictureConvertedThenScaled) {
  // The game's SDL is opened by its first drawing device.
  ASSERT_NE(MakeOffscreenRenderDevice(), nullptr);
  struct Case {
    const char* name;
    Uint32 format;
    bool colourKey;
    int w, h, outW, outH;
  };
  // Odd sizes are included because halves then round up: 301 becomes 151 and 131 becomes 66, so
  // the scale is not exactly one half.
  const Case cases[] = {
      {"palette with a colour key, same size", SDL_PIXELFORMAT_INDEX8, true, 301, 200, 301, 200},
      {"palette with a colour key, half", SDL_PIXELFORMAT_INDEX8, true, 301, 200, 151, 100},
      {"palette with see-through entries, half", SDL_PIXELFORMAT_INDEX8, false, 300, 262, 150, 131},
      {"RGBA, same size", SDL_PIXELFORMAT_ABGR8888, false, 190, 150, 190, 150},
      {"RGBA, half", SDL_PIXELFORMAT_ABGR8888, false, 190, 150, 95, 75},
      {"RGBA, three quarters", SDL_PIXELFORMAT_ABGR8888, false, 200, 160, 150, 120},
      {"RGB, odd height to about half", SDL_PIXELFORMAT_RGB24, false, 160, 131, 80, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfacePtr decoded = Decoded(c.w, c.h, c.format, c.colourKey);
    SurfacePtr want = Make(c.outW, c.outH, SDL_PIXELFORMAT_ARGB8888);
    SurfacePtr whole(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                     &SDL_FreeSurface);
    ASSERT_NE(whole, nullptr);
    // At equal size the converted picture is itself the reference, and no stretch is run. The move
    // leaves `whole` empty, so it must not be used after this.
    if (c.outW == c.w && c.outH == c.h)
      want = std::move(whole);
    else
      ASSERT_EQ(SDL_SoftStretchLinear(whole.get(), nullptr, want.get(), nullptr), 0);

    SurfacePtr got = Make(c.outW, c.outH, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(ConvertPictureInto(decoded.get(), got.get()));
    // Stops at the first differing row, so a failure names where the picture goes wrong. Only outW
    // * 4 bytes of each row are compared, as padding beyond them is not part of the picture.
    int firstBadRow = -1;
    for (int y = 0; y < c.outH && firstBadRow < 0; ++y)
      if (std::memcmp(static_cast<Uint8*>(got->pixels) + static_cast<size_t>(y) * got->pitch,
                      static_cast<Uint8*>(want->pixels) + static_cast<size_t>(y) * want->pitch,
                      static_cast<size_t>(c.outW) * 4) != 0)
        firstBadRow = y;
    EXPECT_EQ(firstBadRow, -1);
  }
  // Only into the format textures are made in.
  SurfacePtr decoded = Decoded(64, 64, SDL_PIXELFORMAT_ABGR8888, false);
  // Same size as the source, so the pixel format is the only reason left to refuse.
  SurfacePtr other = Make(64, 64, SDL_PIXELFORMAT_ABGR8888);
  EXPECT_FALSE(ConvertPictureInto(decoded.get(), other.get()));
}
