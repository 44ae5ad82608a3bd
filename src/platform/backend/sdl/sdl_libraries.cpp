#define COALSIDE_SDL_LIBRARIES_TABLE
#include "platform/backend/sdl/sdl_libraries.hpp"

#include "platform/sys/shared_library.hpp"

namespace engine {

// Not reset: the libraries stay open for the process, and so do their functions.
SdlLibraries g_sdl;

namespace {

std::string& Why() {
  // Not reset: said again by each failed Open.
  static std::string why;
  return why;
}

// One library with its part of the table, bound the first time it is asked for. A library
// that failed is not tried again: the answer (and why) stays the same for the whole run.
class Opened {
 public:
  template <typename BindAll>
  bool Get(std::initializer_list<const char*> names, BindAll bindAll) {
    if (!tried_) {
      tried_ = true;
      bound_ = library_.Open(names) && bindAll(library_);
    }
    if (!bound_) Why() = library_.why();
    return bound_;
  }

 private:
  SharedLibrary library_;
  bool tried_ = false;
  bool bound_ = false;
};

#define COALSIDE_SDL_BIND(name) ok = library.Bind(#name, g_sdl.name) && ok;
#define COALSIDE_SDL_BINDER(LIST) \
  [](SharedLibrary& library) {    \
    bool ok = true;               \
    LIST(COALSIDE_SDL_BIND)       \
    return ok;                    \
  }

// What was opened stays open for the process, and what was not found is not there for a later
// run either.
bool OpenCore() {
  // Not reset: open for the process.
  static Opened core;
  return core.Get({"libSDL2-2.0.so.0", "libSDL2.so"}, COALSIDE_SDL_BINDER(COALSIDE_SDL_CORE));
}

bool OpenDrawing() {
  // Not reset: open for the process.
  static Opened image;
  // Not reset: open for the process.
  static Opened fonts;
  return image.Get({"libSDL2_image-2.0.so.0", "libSDL2_image.so"},
                   COALSIDE_SDL_BINDER(COALSIDE_SDL_IMAGE)) &&
         fonts.Get({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"},
                   COALSIDE_SDL_BINDER(COALSIDE_SDL_TTF));
}

bool OpenMixer() {
  // Not reset: open for the process.
  static Opened mixer;
  return mixer.Get({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"},
                   COALSIDE_SDL_BINDER(COALSIDE_SDL_MIXER));
}

}  // namespace

bool SdlLibraries::Open(Part part) {
  if (!OpenCore()) return false;
  switch (part) {
    case Part::Core:
      return true;
    case Part::Drawing:
      return OpenDrawing();
    case Part::Mixer:
      return OpenMixer();
  }
  return false;
}

const std::string& SdlLibraries::why() {
  return Why();
}

}  // namespace engine
