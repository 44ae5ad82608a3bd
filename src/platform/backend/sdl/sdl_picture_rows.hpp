#pragma once
#include <SDL.h>

namespace engine {

// Converts a decoded picture (any format SDL_image gives, palettes and colour keys included) to
// ARGB8888 and scales it smoothly to out's size, writing into out. The texels are the same as
// converting the whole picture and then scaling it, but where that allows (the same size, or
// half the height) only a strip of rows is converted at a time: a whole converted copy of a
// backdrop is four times the size of the texture it becomes at half detail.
bool ConvertPictureInto(SDL_Surface* decoded, SDL_Surface* out);

// A surface over the texels of `part` of a decoded picture (no copy), with the picture's
// palette, colour key and blending, so that it converts to the same texels as that part of the
// whole. Null when SDL cannot make it; the picture must outlive it. Whole bytes per texel only.
SDL_Surface* PictureView(SDL_Surface* decoded, const SDL_Rect& part);

}  // namespace engine
