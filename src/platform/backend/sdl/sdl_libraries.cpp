#define COALSIDE_SDL_LIBRARIES_TABLE
#include "platform/backend/sdl/sdl_libraries.hpp"

#include "platform/sys/shared_library.hpp"

namespace engine {

SdlLibraries g_sdl;

namespace {

std::string& Why() {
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

bool OpenCore() {
  static Opened core;
  return core.Get({"libSDL2-2.0.so.0", "libSDL2.so"}, COALSIDE_SDL_BINDER(COALSIDE_SDL_CORE));
}

bool OpenDrawing() {
  static Opened image, fonts;
  return image.Get({"libSDL2_image-2.0.so.0", "libSDL2_image.so"},
                   COALSIDE_SDL_BINDER(COALSIDE_SDL_IMAGE)) &&
         fonts.Get({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"},
                   COALSIDE_SDL_BINDER(COALSIDE_SDL_TTF));
}

bool OpenMixer() {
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
