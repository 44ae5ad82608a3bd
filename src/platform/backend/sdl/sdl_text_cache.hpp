#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// Rendered strings for one SDL renderer. A font file is opened once for fills and once for
// outlines (each open holds its own copy of the font's tables and glyphs) and set to the size a
// text asks for; laid-out blocks of text are kept as textures, least recently used first out.
// Glyphs are rendered white and tinted when drawn, so a colour change or a fade costs no new
// texture.
class SdlTextCache {
 public:
  struct Key {
    std::string font;  // file
    int pixelSize = 0;
    bool bold = false;
    int outline = 0;    // outline thickness in pixels; 0 for none
    int wrapWidth = 0;  // wrap at words past this width in pixels; 0 for newlines only
    int hAlign = 0;     // 0 left, 1 centre, 2 right: where shorter lines sit in the block
    std::string text;
    bool operator==(const Key&) const = default;
  };
  // Fill and outline are the same size; the text itself sits `margin` pixels in from each side.
  struct Block {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int width = 0, height = 0;
    int margin = 0;
    int lines = 0;
  };

  // Blocks not drawn for `maxIdleFrames` go too: a counter or a timer leaves one behind at
  // every change, which would otherwise stay until the limits are reached. A panel zooming in
  // lays its texts out at a new size every frame (over 400 blocks, 8 MB at 1920 x 1280, in a
  // level's first seconds), so the bytes are held to a few frames' worth: what a frame draws
  // is never let go, so a frame that shows more than that still keeps all it shows.
  explicit SdlTextCache(SDL_Renderer* renderer, size_t maxBlocks = 512, size_t maxBytes = 2u << 20,
                        uint64_t maxIdleFrames = 300);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // Null when nothing can be drawn: empty text, or a font file that does not open.
  const Block* Get(const Key& key);
  // The size the key's text is laid out to, without its outline; false when the font does
  // not open. Needs no renderer.
  struct Extent {
    int width = 0, height = 0, lines = 0;
  };
  bool Measure(const Key& key, Extent& out);
  // Ends a frame: evicts the oldest blocks over the limits and those idle too long, never one
  // used in this frame.
  void EndFrame();
  void Clear();

  size_t blockCount() const { return blocks_.size(); }
  size_t bytes() const { return bytes_; }
  size_t fontCount() const { return fonts_.size(); }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    Block block;
    uint64_t lastFrame = 0;
  };
  struct FontKey {
    std::string file;
    bool syntheticBold;
    bool outlined;
    bool operator==(const FontKey&) const = default;
  };
  struct FontKeyHash {
    size_t operator()(const FontKey& k) const;
  };
  struct FontEntry {
    FontKey key;
    TTF_Font* font;
    int pixelSize;  // what the font is set to now
    int outline;
  };

  TTF_Font* OpenFont(const std::string& file, int pixelSize, bool bold, int outline);
  bool Render(const Key& key, Block& out);
  void Free(Entry& e);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  size_t maxBlocks_, maxBytes_;
  uint64_t maxIdle_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> blocks_;
  std::list<FontEntry> fontLru_;
  std::unordered_map<FontKey, std::list<FontEntry>::iterator, FontKeyHash> fonts_;
  std::unordered_map<std::string, std::string> boldFiles_;  // regular file -> bold sibling or ""
  std::unordered_set<std::string> badFonts_;
};

}  // namespace engine
