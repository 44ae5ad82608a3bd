// The start-up yardstick: a bare SDL program that opens the game's window the way the game does
// on this kind of machine (960 x 640, resizable, the software renderer when there is no
// graphics device), clears it to the splash colour, presents once and ends. It prints the same
// line as the game, counted the same way (from the program's static set-up), so that
// bench/run_benchmarks.sh times both from launch to that line.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bare_sdl.hpp"

namespace {

const auto kProgramStart = std::chrono::steady_clock::now();

}  // namespace

int main(int argc, char** argv) {
  int w = 960, h = 640;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--size") std::sscanf(argv[++i], "%dx%d", &w, &h);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  const bool software = !bare::HasGraphicsDevice();
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Coalside Counter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1,
                                  software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  kProgramStart);
  std::printf("First frame presented after %lld ms\n", static_cast<long long>(ms.count()));
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
