#pragma once
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/quad_batch.hpp"
#include "platform/input/letterbox.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

struct TextureHandle;

class SdlTextCache;
class SdlScaledCopies;

// Draws frames with an SDL renderer at the drawable's real pixel size: the 960 x 640 picture
// is letterboxed and every vertex and string is placed in drawable pixels, so art is sampled
// once and text is rendered at the size it shows. Either draws into a window's renderer (which
// it does not own) and presents, or draws offscreen with the software renderer into a picture
// of its own, which needs no window and no video driver.
//
// Texture::native holds a handle made by an SdlRenderDevice and is only set by one. A texture
// loaded by another device (or by the headless one) is decoded again on first draw, from
// Texture::encoded or its file.
class SdlRenderDevice : public RenderDevice {
 public:
  static std::unique_ptr<SdlRenderDevice> ForRenderer(SDL_Renderer* renderer);
  static std::unique_ptr<SdlRenderDevice> Offscreen(int width = 960, int height = 640);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  // Starts decoding picture files on workers, at the detail a window of that drawable size
  // keeps, so that loading them later only uploads them. Call before the window opens; a
  // device takes each when LoadTexture asks for its file.
  static void PrefetchPictures(const std::vector<std::string>& files, int drawableW, int drawableH);
  // Frees whatever was decoded ahead and not taken.
  static void DropPrefetched();

  bool LoadTexture(Texture& texture, const std::string& file) override;
  bool LoadTextureFromMemory(Texture& texture, const std::string& bytes) override;
  PictureDecoder MakePictureDecoder() const override;
  bool AdoptPicture(Texture& texture, DecodedPicture& picture) override;
  void Draw(const DrawList& list) override;
  // The picture of the last frame (bars excluded), at its drawn size.
  bool SaveScreenshot(const std::string& pngPath) override;

  // The last frame as the screen shows it (the picture and the scene around it) as RGBA bytes,
  // rows from the top; false before the first frame.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  // Drops every texture this device made (a lost graphics context); they decode again on use.
  void ForgetTextures();
  // Pictures that hold a texture now (not let go, not failed).
  size_t picturesHeld() const;
  // Texels held by the pictures' textures (a picture kept in part counts only its part).
  size_t texelsHeld() const;
  const Letterbox& letterbox() const { return box_; }
  SdlTextCache& textCache() { return *text_; }
  bool offscreen() const { return surface_ != nullptr; }
  // Texels of the pictures kept stretched at the size they are drawn at (software renderer).
  size_t scaledTexels() const;
  // Texels of the picture that stretches past what is kept are made in each frame.
  size_t passingTexels() const;

 private:
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
  SDL_Texture* Resolve(Texture& texture, int& width, int& height, float& scale, bool& opaque);
  static float DetailFor(const Letterbox& box);
  void UpdateDetail();
  bool TakePrefetched(Texture& texture, const std::string& file);
  void PruneHandles();
  // Pictures not drawn for kIdleFrames, or those never drawn at all.
  void LetIdleTexturesGo(bool undrawnOnly = false);
  bool Adopt(Texture& texture, SDL_Surface* decoded);
  // The size a decoded picture is kept at for `detail`.
  static void KeptSize(const SDL_Surface* decoded, float detail, int& w, int& h);
  // Converts, scales to `detail` and bleeds the edges; touches no device state. Frees decoded.
  static SDL_Surface* Prepare(SDL_Surface* decoded, float detail);
  bool Upload(Texture& texture, SDL_Surface* prepared, int pictureW, int pictureH);
  bool Keep(Texture& texture, SDL_Texture* t, int keptW, int pictureW, int pictureH, bool opaque);
  // A new handle of this device for the texture, counted among its pictures, with no texture yet.
  TextureHandle& Hold(Texture& texture, int pictureW, int pictureH);
  // The texture has no usable texture of this device: not made, let go, or still a surface.
  bool NeedsDecode(const Texture& texture) const;
  // Checks the picture whole (picture_check.hpp), then decodes it.
  bool DecodeChecked(Texture& texture, const std::string& bytes);
  void Render(const DrawList& list);
  void DrawQuad(const DrawCommand& c);
  // Draws an upright or turned rectangle by copy; false when the corners make no rectangle.
  // A texture holding only part of its picture is drawn here only as CopiedAtOwnSize allows.
  bool CopyRectangle(SDL_Texture* texture, float scale, bool opaque, const SDL_Rect& part,
                     const DrawCommand& c, const Vec2 (&p)[4]);
  // The texels of src that the view shows when they are copied to box at their own size.
  SDL_Rect Shown(const SDL_Rect& src, const SDL_Rect& box) const;
  // The quad is an upright copy of its picture at full detail and its own size, showing `shown`.
  bool CopiedAtOwnSize(const DrawCommand& c, const Vec2 (&p)[4], SDL_Rect& shown) const;
  // The part of a large picture a draw shows, when that is all it needs kept (else empty).
  SDL_Rect PartToKeep(const DrawCommand& c, const Vec2 (&p)[4]) const;
  // What to copy in place of a stretched region, or null (software renderer only).
  SDL_Texture* ScaledCopy(const DrawCommand& c, SDL_Texture* texture, const SDL_Rect& src,
                          const SDL_Rect& dst);
  void DrawText(const DrawCommand& c);
  // Fills the view with the frame's clear colour, once, if nothing has covered it yet.
  void FillView();
  // The quad is copied opaque over the whole view, so nothing under it shows.
  bool CoversView(const DrawCommand& c, const Vec2 (&p)[4], float scale, bool opaque) const;
  // A window wider or taller than the backdrops are made for: a picture reaching the drawn
  // part's edge is carried on to the window's edge, its edge texels stretched over the rest.
  void NoteEdges(const DrawCommand& c, const Vec2 (&p)[4]);
  void DrawEdges();

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;   // owned in offscreen mode, with the renderer
  float detail_ = 1;       // texels kept per texel of the art, by window size
  bool software_ = false;  // the software renderer scales and turns rectangles better by copy
  std::vector<std::weak_ptr<TextureHandle>> handles_;  // pictures made by this device
  size_t liveHandles_ = 0;
  std::shared_ptr<int> token_;  // textures check it to know they are ours and still alive
  std::unique_ptr<SdlTextCache> text_;
  std::unique_ptr<SdlScaledCopies> scaled_;
  int outW_ = 0, outH_ = 0;  // what the renderer draws into, this frame
  // Pictures this large (kept bytes) copied whole at their own size keep only what the window
  // shows: the backdrops, and the counter strip as wide as they are.
  static constexpr int64_t kPartMinBytes = 2 << 20;
  SDL_Rect partWanted_{};  // what the picture being decoded for a draw needs kept
  Letterbox box_;
  SDL_Color clear_{};
  bool fillPending_ = false;  // the view's fill waits for the first draw that does not cover it
  bool drewFrame_ = false;
  // Frames drawn; a picture not drawn for kIdleFrames is let go until it is drawn again.
  static constexpr uint64_t kIdleFrames = 600;
  uint64_t frames_ = 0;
  // Consecutive quads on one texture, drawn in one call.
  QuadBatch<SDL_Texture*, SDL_Vertex> batch_;
  // Beyond the drawn part, in the order drawn: a picture's edge texels (in its own texels) and
  // the window pixels they are stretched over.
  struct EdgeStrip {
    std::shared_ptr<Texture> texture;
    Rect src;
    SDL_FRect dst;
    Color color;
  };
  std::vector<EdgeStrip> edges_;
  // A window's back buffer is undefined after presenting, so a read-back draws this again.
  DrawList last_;
};

}  // namespace engine
