/*
 * Three things are built from the name lists here: a struct with one typed function pointer per
 * listed name, the shared table g_sdl of that struct, and macros that turn plain SDL calls into
 * calls through it. SdlLibraries::Open has to succeed for a part before that part's functions are
 * called, since the pointers start out null. The order in the file matters: the SDL headers
 * declare the real functions first, the struct takes its types from them, and the macros come last
 * because they would rewrite both. A source that defines COALSIDE_SDL_LIBRARIES_TABLE before
 * including this keeps the bare names, which it needs to expand the lists itself.
 */
#pragma once
// The SDL libraries, opened when a part of the game first needs them (SdlLibraries::Open), so
// that a run without a window, an offscreen picture or sound maps none of them. In the backend's
// sources that include this file, each function named below is called through the table the
// loader fills; no header includes it, so code that links SDL itself (tests) calls SDL as usual.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

// clang-format off
#define COALSIDE_SDL_CORE(X) \
  X(SDL_AllocRW) \
  X(SDL_CloseAudioDevice) \
  X(SDL_ConvertSurfaceFormat) \
  X(SDL_CreateRGBSurfaceWithFormat) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateRenderer) \
  X(SDL_CreateSoftwareRenderer) \
  X(SDL_CreateTexture) \
  X(SDL_CreateTextureFromSurface) \
  X(SDL_CreateWindow) \
  X(SDL_Delay) \
  X(SDL_DestroyRenderer) \
  X(SDL_DestroyTexture) \
  X(SDL_DestroyWindow) \
  X(SDL_FillRect) \
  X(SDL_FreeRW) \
  X(SDL_FreeSurface) \
  X(SDL_GL_GetSwapInterval) \
  X(SDL_GetColorKey) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetError) \
  X(SDL_GetPerformanceCounter) \
  X(SDL_GetPerformanceFrequency) \
  X(SDL_GetRendererInfo) \
  X(SDL_GetRendererOutputSize) \
  X(SDL_GetRenderTarget) \
  X(SDL_GetSurfaceBlendMode) \
  X(SDL_GetTextureAlphaMod) \
  X(SDL_GetTextureBlendMode) \
  X(SDL_GetTextureColorMod) \
  X(SDL_GetTouchDeviceType) \
  X(SDL_GetWindowDisplayMode) \
  X(SDL_GetWindowFlags) \
  X(SDL_GetWindowSize) \
  X(SDL_HasColorKey) \
  X(SDL_InitSubSystem) \
  X(SDL_LockSurface) \
  X(SDL_LockTexture) \
  X(SDL_OpenAudioDevice) \
  X(SDL_PollEvent) \
  X(SDL_QueryTexture) \
  X(SDL_Quit) \
  X(SDL_QuitSubSystem) \
  X(SDL_RWFromConstMem) \
  X(SDL_RenderClear) \
  X(SDL_RenderCopy) \
  X(SDL_RenderCopyExF) \
  X(SDL_RenderCopyF) \
  X(SDL_RenderFillRect) \
  X(SDL_RenderGeometry) \
  X(SDL_RenderPresent) \
  X(SDL_RenderReadPixels) \
  X(SDL_RenderSetClipRect) \
  X(SDL_RenderSetVSync) \
  X(SDL_SetColorKey) \
  X(SDL_SetHint) \
  X(SDL_SetRenderTarget) \
  X(SDL_SetRenderDrawBlendMode) \
  X(SDL_SetRenderDrawColor) \
  X(SDL_SetSurfaceBlendMode) \
  X(SDL_SetSurfacePalette) \
  X(SDL_SetTextureAlphaMod) \
  X(SDL_SetTextureBlendMode) \
  X(SDL_SetTextureColorMod) \
  X(SDL_SetTextureScaleMode) \
  X(SDL_SetWindowFullscreen) \
  X(SDL_SetWindowIcon) \
  X(SDL_SetWindowMinimumSize) \
  X(SDL_SoftStretchLinear) \
  X(SDL_UnlockSurface) \
  X(SDL_UnlockTexture) \
  X(SDL_WasInit)

// Each list takes a macro X and applies it to every name, so one list can produce declarations in
// one place and other per-function code in another. Every line but the last ends in a backslash; a
// new last entry needs one added to the line before it.
#define COALSIDE_SDL_IMAGE(X) \
  X(IMG_Init) \
  X(IMG_Load) \
  X(IMG_LoadTyped_RW) \
  X(IMG_Load_RW) \
  X(IMG_Quit) \
  X(IMG_SavePNG_RW)

// A name can be listed only if the included SDL_ttf header declares it, because the struct takes
// the function's address type; an older header stops the build there.
#define COALSIDE_SDL_TTF(X) \
  X(TTF_CloseFont) \
  X(TTF_FontHeight) \
  X(TTF_FontLineSkip) \
  X(TTF_Init) \
  X(TTF_OpenFont) \
  X(TTF_Quit) \
  X(TTF_RenderUTF8_Blended) \
  X(TTF_SetFontHinting) \
  X(TTF_SetFontOutline) \
  X(TTF_SetFontSize) \
  X(TTF_SetFontStyle) \
  X(TTF_SizeUTF8)

// Mix_LoadWAV and Mix_PlayChannel must be real functions in the included header. Where a header
// offers them as macros with arguments, there is no global function of that name for the slot to
// take its type from.
#define COALSIDE_SDL_MIXER(X) \
  X(Mix_AllocateChannels) \
  X(Mix_CloseAudio) \
  X(Mix_FreeChunk) \
  X(Mix_FreeMusic) \
  X(Mix_HaltChannel) \
  X(Mix_HaltMusic) \
  X(Mix_Init) \
  X(Mix_LoadMUS) \
  X(Mix_LoadWAV) \
  X(Mix_OpenAudio) \
  X(Mix_PlayChannel) \
  X(Mix_PlayMusic) \
  X(Mix_Playing) \
  X(Mix_PlayingMusic) \
  X(Mix_QuerySpec) \
  X(Mix_Quit) \
  X(Mix_RegisterEffect) \
  X(Mix_SetPostMix) \
  X(Mix_UnregisterEffect) \
  X(Mix_Volume) \
  X(Mix_VolumeMusic)
// clang-format on

namespace engine {

// One pointer per listed function, null until filled. The type comes from the header's own
// declaration, so arguments and calling convention cannot drift from the library's. The leading ::
// is needed because the member has the same name as the function it is typed after.
struct SdlLibraries {
// The argument is a function's name, not an expression.
#define COALSIDE_SDL_SLOT(name) \
  decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  // X(SDL_Delay) becomes "decltype(&::SDL_Delay) SDL_Delay = nullptr;", a member that is called
  // like the function.
  COALSIDE_SDL_CORE(COALSIDE_SDL_SLOT)
  COALSIDE_SDL_IMAGE(COALSIDE_SDL_SLOT)
  COALSIDE_SDL_TTF(COALSIDE_SDL_SLOT)
  COALSIDE_SDL_MIXER(COALSIDE_SDL_SLOT)
#undef COALSIDE_SDL_SLOT

  // SDL itself; the pictures and fonts beside it; the mixer beside it.
  enum class Part { Core, Drawing, Mixer };
  // Opens what the part needs, the first time it is asked for; false when it cannot, and why()
  // then names the library or the function missing, for the caller's one line. What was opened
  // stays open.
  static bool Open(Part part);
  // Meant to be read straight after Open returns false, as SdlRenderDevice::Offscreen does for its
  // log line. It returns a reference, so a caller that wants to keep the text copies it.
  static const std::string& why();
};

// Worker threads read this table too: the prefetch workers and the picture decoder call SDL_image
// through it. The drawing slots must therefore be filled before such work starts; PrefetchPictures
// itself already calls IMG_Init through the table.
extern SdlLibraries g_sdl;

}  // namespace engine

#ifndef COALSIDE_SDL_LIBRARIES_TABLE
// clang-format off
#define IMG_Init (::engine::g_sdl.IMG_Init)
// IMG_Load(path) becomes (::engine::g_sdl.IMG_Load)(path). The preprocessor does not expand a
// macro's name again inside its own expansion, which is why the member can share the name.
#define IMG_Load (::engine::g_sdl.IMG_Load)
#define IMG_LoadTyped_RW (::engine::g_sdl.IMG_LoadTyped_RW)
#define IMG_Load_RW (::engine::g_sdl.IMG_Load_RW)
#define IMG_Quit (::engine::g_sdl.IMG_Quit)
#define IMG_SavePNG_RW (::engine::g_sdl.IMG_SavePNG_RW)
#define Mix_AllocateChannels (::engine::g_sdl.Mix_AllocateChannels)
#define Mix_CloseAudio (::engine::g_sdl.Mix_CloseAudio)
#define Mix_FreeChunk (::engine::g_sdl.Mix_FreeChunk)
#define Mix_FreeMusic (::engine::g_sdl.Mix_FreeMusic)
#define Mix_HaltChannel (::engine::g_sdl.Mix_HaltChannel)
#define Mix_HaltMusic (::engine::g_sdl.Mix_HaltMusic)
#define Mix_Init (::engine::g_sdl.Mix_Init)
#define Mix_LoadMUS (::engine::g_sdl.Mix_LoadMUS)
#define Mix_LoadWAV (::engine::g_sdl.Mix_LoadWAV)
#define Mix_OpenAudio (::engine::g_sdl.Mix_OpenAudio)
#define Mix_PlayChannel (::engine::g_sdl.Mix_PlayChannel)
#define Mix_PlayMusic (::engine::g_sdl.Mix_PlayMusic)
#define Mix_Playing (::engine::g_sdl.Mix_Playing)
#define Mix_PlayingMusic (::engine::g_sdl.Mix_PlayingMusic)
#define Mix_QuerySpec (::engine::g_sdl.Mix_QuerySpec)
#define Mix_Quit (::engine::g_sdl.Mix_Quit)
#define Mix_RegisterEffect (::engine::g_sdl.Mix_RegisterEffect)
#define Mix_SetPostMix (::engine::g_sdl.Mix_SetPostMix)
#define Mix_UnregisterEffect (::engine::g_sdl.Mix_UnregisterEffect)
#define Mix_Volume (::engine::g_sdl.Mix_Volume)
#define Mix_VolumeMusic (::engine::g_sdl.Mix_VolumeMusic)
#define SDL_AllocRW (::engine::g_sdl.SDL_AllocRW)
#define SDL_CloseAudioDevice (::engine::g_sdl.SDL_CloseAudioDevice)
#define SDL_ConvertSurfaceFormat (::engine::g_sdl.SDL_ConvertSurfaceFormat)
#define SDL_CreateRGBSurfaceWithFormat (::engine::g_sdl.SDL_CreateRGBSurfaceWithFormat)
#define SDL_CreateRGBSurfaceWithFormatFrom (::engine::g_sdl.SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateRenderer (::engine::g_sdl.SDL_CreateRenderer)
#define SDL_CreateSoftwareRenderer (::engine::g_sdl.SDL_CreateSoftwareRenderer)
#define SDL_CreateTexture (::engine::g_sdl.SDL_CreateTexture)
#define SDL_CreateTextureFromSurface (::engine::g_sdl.SDL_CreateTextureFromSurface)
#define SDL_CreateWindow (::engine::g_sdl.SDL_CreateWindow)
#define SDL_Delay (::engine::g_sdl.SDL_Delay)
#define SDL_DestroyRenderer (::engine::g_sdl.SDL_DestroyRenderer)
#define SDL_DestroyTexture (::engine::g_sdl.SDL_DestroyTexture)
#define SDL_DestroyWindow (::engine::g_sdl.SDL_DestroyWindow)
#define SDL_FillRect (::engine::g_sdl.SDL_FillRect)
#define SDL_FreeRW (::engine::g_sdl.SDL_FreeRW)
// Having no parameters, the macro also works where the function is passed as a value.
// MakePictureDecoder hands it to a shared_ptr as the deleter, which copies the pointer held at
// that moment, so the slot must be filled by then and the library must stay mapped while the
// picture lives.
#define SDL_FreeSurface (::engine::g_sdl.SDL_FreeSurface)
#define SDL_GL_GetSwapInterval (::engine::g_sdl.SDL_GL_GetSwapInterval)
#define SDL_GetColorKey (::engine::g_sdl.SDL_GetColorKey)
#define SDL_GetDisplayUsableBounds (::engine::g_sdl.SDL_GetDisplayUsableBounds)
// This goes through the table as well, so a failed Open is reported with why(), not with this.
#define SDL_GetError (::engine::g_sdl.SDL_GetError)
#define SDL_GetPerformanceCounter (::engine::g_sdl.SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (::engine::g_sdl.SDL_GetPerformanceFrequency)
#define SDL_GetRendererInfo (::engine::g_sdl.SDL_GetRendererInfo)
#define SDL_GetRendererOutputSize (::engine::g_sdl.SDL_GetRendererOutputSize)
#define SDL_GetRenderTarget (::engine::g_sdl.SDL_GetRenderTarget)
#define SDL_GetSurfaceBlendMode (::engine::g_sdl.SDL_GetSurfaceBlendMode)
#define SDL_GetTextureAlphaMod (::engine::g_sdl.SDL_GetTextureAlphaMod)
#define SDL_GetTextureBlendMode (::engine::g_sdl.SDL_GetTextureBlendMode)
#define SDL_GetTextureColorMod (::engine::g_sdl.SDL_GetTextureColorMod)
#define SDL_GetTouchDeviceType (::engine::g_sdl.SDL_GetTouchDeviceType)
#define SDL_GetWindowDisplayMode (::engine::g_sdl.SDL_GetWindowDisplayMode)
#define SDL_GetWindowFlags (::engine::g_sdl.SDL_GetWindowFlags)
#define SDL_GetWindowSize (::engine::g_sdl.SDL_GetWindowSize)
#define SDL_HasColorKey (::engine::g_sdl.SDL_HasColorKey)
#define SDL_InitSubSystem (::engine::g_sdl.SDL_InitSubSystem)
#define SDL_LockSurface (::engine::g_sdl.SDL_LockSurface)
#define SDL_LockTexture (::engine::g_sdl.SDL_LockTexture)
#define SDL_OpenAudioDevice (::engine::g_sdl.SDL_OpenAudioDevice)
#define SDL_PollEvent (::engine::g_sdl.SDL_PollEvent)
#define SDL_QueryTexture (::engine::g_sdl.SDL_QueryTexture)
#define SDL_Quit (::engine::g_sdl.SDL_Quit)
#define SDL_QuitSubSystem (::engine::g_sdl.SDL_QuitSubSystem)
// The stream reads the caller's bytes in place, so they must outlive the decoding. The loaders are
// passed 1 to close the stream for them, even when decoding fails.
#define SDL_RWFromConstMem (::engine::g_sdl.SDL_RWFromConstMem)
#define SDL_RenderClear (::engine::g_sdl.SDL_RenderClear)
#define SDL_RenderCopy (::engine::g_sdl.SDL_RenderCopy)
#define SDL_RenderCopyExF (::engine::g_sdl.SDL_RenderCopyExF)
#define SDL_RenderCopyF (::engine::g_sdl.SDL_RenderCopyF)
#define SDL_RenderFillRect (::engine::g_sdl.SDL_RenderFillRect)
#define SDL_RenderGeometry (::engine::g_sdl.SDL_RenderGeometry)
#define SDL_RenderPresent (::engine::g_sdl.SDL_RenderPresent)
#define SDL_RenderReadPixels (::engine::g_sdl.SDL_RenderReadPixels)
#define SDL_RenderSetClipRect (::engine::g_sdl.SDL_RenderSetClipRect)
#define SDL_RenderSetVSync (::engine::g_sdl.SDL_RenderSetVSync)
#define SDL_SetColorKey (::engine::g_sdl.SDL_SetColorKey)
#define SDL_SetHint (::engine::g_sdl.SDL_SetHint)
#define SDL_SetRenderTarget (::engine::g_sdl.SDL_SetRenderTarget)
#define SDL_SetRenderDrawBlendMode (::engine::g_sdl.SDL_SetRenderDrawBlendMode)
#define SDL_SetRenderDrawColor (::engine::g_sdl.SDL_SetRenderDrawColor)
#define SDL_SetSurfaceBlendMode (::engine::g_sdl.SDL_SetSurfaceBlendMode)
#define SDL_SetSurfacePalette (::engine::g_sdl.SDL_SetSurfacePalette)
// The alpha and colour factors stay on the texture after a draw, so CopyRectangle and DrawEdges
// set them back to 255 for the next user of the same texture.
#define SDL_SetTextureAlphaMod (::engine::g_sdl.SDL_SetTextureAlphaMod)
#define SDL_SetTextureBlendMode (::engine::g_sdl.SDL_SetTextureBlendMode)
#define SDL_SetTextureColorMod (::engine::g_sdl.SDL_SetTextureColorMod)
#define SDL_SetTextureScaleMode (::engine::g_sdl.SDL_SetTextureScaleMode)
#define SDL_SetWindowFullscreen (::engine::g_sdl.SDL_SetWindowFullscreen)
#define SDL_SetWindowIcon (::engine::g_sdl.SDL_SetWindowIcon)
#define SDL_SetWindowMinimumSize (::engine::g_sdl.SDL_SetWindowMinimumSize)
// Both surfaces must be 32-bit and of one format, which is why ConvertPictureInto converts each
// strip to ARGB8888 first. At half height a 150-row picture goes in strips of 64, 64 and 22 rows,
// written as 32, 32 and 11 rows.
#define SDL_SoftStretchLinear (::engine::g_sdl.SDL_SoftStretchLinear)
#define SDL_UnlockSurface (::engine::g_sdl.SDL_UnlockSurface)
#define SDL_UnlockTexture (::engine::g_sdl.SDL_UnlockTexture)
#define SDL_WasInit (::engine::g_sdl.SDL_WasInit)
// A new function needs an entry in its list and a macro here. With only the list entry, calls
// still compile but refer to the library's own symbol at link time; with only the macro, the build
// fails for want of a member.
#define TTF_CloseFont (::engine::g_sdl.TTF_CloseFont)
#define TTF_FontHeight (::engine::g_sdl.TTF_FontHeight)
#define TTF_FontLineSkip (::engine::g_sdl.TTF_FontLineSkip)
#define TTF_Init (::engine::g_sdl.TTF_Init)
#define TTF_OpenFont (::engine::g_sdl.TTF_OpenFont)
#define TTF_Quit (::engine::g_sdl.TTF_Quit)
#define TTF_RenderUTF8_Blended (::engine::g_sdl.TTF_RenderUTF8_Blended)
#define TTF_SetFontHinting (::engine::g_sdl.TTF_SetFontHinting)
#define TTF_SetFontOutline (::engine::g_sdl.TTF_SetFontOutline)
#define TTF_SetFontSize (::engine::g_sdl.TTF_SetFontSize)
#define TTF_SetFontStyle (::engine::g_sdl.TTF_SetFontStyle)
#define TTF_SizeUTF8 (::engine::g_sdl.TTF_SizeUTF8)
// clang-format on
#endif
