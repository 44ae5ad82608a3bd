#include "platform/backend/sdl/sdl_scaled_copies.hpp"

#include <algorithm>

#include "platform/backend/sdl/sdl_libraries.hpp"

namespace engine {

SdlScaledCopies::~SdlScaledCopies() {
  Clear();
}

SDL_Texture* SdlScaledCopies::Get(const std::shared_ptr<void>& owner, SDL_Texture* source,
                                  const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& clip,
                                  int surfaceW, int surfaceH) {
  if (!owner || !source || dst.w <= 0 || dst.h <= 0 || (src.w == dst.w && src.h == dst.h))
    return nullptr;
  // A box that crosses the clip inside the surface is cut before SDL stretches it, with its
  // own rounding: that one is left to SDL.
  const bool inside = dst.x >= clip.x && dst.y >= clip.y && dst.x + dst.w <= clip.x + clip.w &&
                      dst.y + dst.h <= clip.y + clip.h;
  const bool pastSurface =
      dst.x < 0 || dst.y < 0 || dst.x + dst.w > surfaceW || dst.y + dst.h > surfaceH;
  if (!inside && !pastSurface) return nullptr;
  const Key key{owner.get(), src.x, src.y, src.w, src.h, dst.w, dst.h};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    Entry& e = it->second;
    // The same picture, still alive and not decoded again since.
    if (e.owner.expired() || e.source != source) {
      Drop(e);
      entries_.erase(it);
      it = entries_.end();
    }
  }
  if (it == entries_.end()) {
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(source, &format, nullptr, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
        src.y + src.h > th)
      return nullptr;
    Entry e;
    e.owner = owner;
    e.source = source;
    e.lastUsed = frame_;
    entries_.emplace(key, e);
    return nullptr;
  }
  Entry& e = it->second;
  const bool again = e.lastUsed + 1 >= frame_;
  e.lastUsed = frame_;
  if (!e.scaled && again) {
    const size_t size = static_cast<size_t>(dst.w) * static_cast<size_t>(dst.h) * 4;
    if (bytes_ + size > kMaxBytes) return Passing(source, src, dst.w, dst.h);
    e.scaled = Stretch(source, src, dst.w, dst.h, nullptr);
    if (e.scaled) bytes_ += size;
  }
  return e.scaled;
}

SDL_Texture* SdlScaledCopies::Passing(SDL_Texture* source, const SDL_Rect& src, int w, int h) {
  // Past the cap a sprite is still stretched each frame, as SDL would, but into one picture
  // kept for the purpose instead of one made, cleared and given back on every draw.
  const int pw = std::max(w, passingW_), ph = std::max(h, passingH_);
  if (static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4 > kMaxPassingBytes) return nullptr;
  if (pw != passingW_ || ph != passingH_) {
    DropPassing();
    passing_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!passing_) return nullptr;
    passingW_ = pw;
    passingH_ = ph;
  }
  passingUsed_ = frame_;
  const SDL_Rect into{0, 0, w, h};
  return Stretch(source, src, w, h, passing_, &into) ? passing_ : nullptr;
}

void SdlScaledCopies::DropPassing() {
  if (passing_) SDL_DestroyTexture(passing_);
  passing_ = nullptr;
  passingW_ = passingH_ = 0;
}

SDL_Texture* SdlScaledCopies::Stretch(SDL_Texture* source, const SDL_Rect& src, int w, int h,
                                      SDL_Texture* into, const SDL_Rect* region) {
  SDL_Texture* t =
      into ? into
           : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  // Stretched alone, with nothing blended or tinted: what SDL does into its passing picture.
  // The source's own settings come back after, for a draw that falls back on it.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  const bool ok = SDL_SetRenderTarget(renderer_, t) == 0 &&
                  SDL_RenderCopy(renderer_, source, &src, region) == 0;
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureBlendMode(source, mode);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetTextureBlendMode(t, mode);
  if (!ok) {
    if (!into) SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

void SdlScaledCopies::Drop(Entry& e) {
  if (!e.scaled) return;
  int w = 0, h = 0;
  SDL_QueryTexture(e.scaled, nullptr, nullptr, &w, &h);
  bytes_ -= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  SDL_DestroyTexture(e.scaled);
  e.scaled = nullptr;
}

void SdlScaledCopies::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + kIdleFrames < frame_ || it->second.owner.expired()) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  if (passing_ && passingUsed_ + kIdleFrames < frame_) DropPassing();
  ++frame_;
}

void SdlScaledCopies::Clear() {
  for (auto& [key, e] : entries_) Drop(e);
  entries_.clear();
  bytes_ = 0;
  DropPassing();
}

}  // namespace engine
