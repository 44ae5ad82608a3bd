#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Pictures drawn smaller or larger than their texels, kept stretched at the size they show.
// SDL's software renderer stretches such a copy into a passing picture on every draw and then
// blends that; a sprite that keeps its size from frame to frame is stretched once here, the
// same way, and blended from the kept picture, which gives the same pixels for a third of the
// work. Only where SDL's own copy would be the same stretch followed by a plain blend: the
// picture has alpha and the region lies inside it, and the box lies wholly inside the clip or
// reaches past the drawing surface (where SDL also stretches first). A picture is kept from
// its second frame in a row at the same size, until it has gone unused for a second.
class SdlScaledCopies {
 public:
  explicit SdlScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlScaledCopies();
  SdlScaledCopies(const SdlScaledCopies&) = delete;
  SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;

  // What to copy at its own size into `dst` in place of `src` of `source` stretched to it, or
  // null to draw `source` as asked. `owner` holds the picture: a kept copy is dropped when it
  // goes. `clip` is the renderer's clip rectangle, `surfaceW` x `surfaceH` what it draws into.
  SDL_Texture* Get(const std::shared_ptr<void>& owner, SDL_Texture* source, const SDL_Rect& src,
                   const SDL_Rect& dst, const SDL_Rect& clip, int surfaceW, int surfaceH);
  // Lets go of what the frame did not use for a while; counts the frame.
  void EndFrame();
  void Clear();
  size_t kept() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }
  // Bytes of the one picture that stretches past the cap are made in, frame after frame.
  size_t passingBytes() const { return static_cast<size_t>(passingW_) * passingH_ * 4; }

 private:
  struct Entry {
    std::weak_ptr<void> owner;
    SDL_Texture* source = nullptr;
    SDL_Texture* scaled = nullptr;  // null until asked for a second frame in a row
    uint64_t lastUsed = 0;
  };
  using Key = std::tuple<const void*, int, int, int, int, int, int>;
  // Stretches src of source to w x h into a new picture, or into `region` of `into`.
  SDL_Texture* Stretch(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Texture* into,
                       const SDL_Rect* region = nullptr);
  // The stretch of a sprite past the cap, made this frame into the passing picture.
  SDL_Texture* Passing(SDL_Texture* source, const SDL_Rect& src, int w, int h);
  void DropPassing();
  void Drop(Entry& e);

  static constexpr uint64_t kIdleFrames = 60;
  static constexpr size_t kMaxBytes = 2u << 20;
  // The passing picture grows to the largest stretch it serves, up to this.
  static constexpr size_t kMaxPassingBytes = 1u << 20;
  SDL_Renderer* renderer_;
  SDL_Texture* passing_ = nullptr;
  int passingW_ = 0, passingH_ = 0;
  uint64_t passingUsed_ = 0;
  std::map<Key, Entry> entries_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
};

}  // namespace engine
