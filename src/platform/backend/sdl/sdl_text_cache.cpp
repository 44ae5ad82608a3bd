/*
 * Turns strings into textures once and hands the same ones back while they stay in use. Get looks
 * a key up and, on a miss, has Render lay the text out, draw each line with SDL_ttf into a white
 * surface and upload the result; OpenFont supplies the faces from a second cache. Both caches pair
 * a list in order of use with a map of iterators into it, so a hit moves to the front by splice
 * and the map stays valid. EndFrame evicts from the back and advances the frame number that Get
 * stamps on blocks, so it belongs after the frame's draws.
 */
#include "platform/backend/sdl/sdl_text_cache.hpp"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/backend/sdl/sdl_libraries.hpp"
#include "platform/sys/log.hpp"

namespace engine {
namespace {

// Counts opens, not files: an outlined text takes two of these, one for the fill and one for the
// outline.
constexpr size_t kMaxFonts = 24;

// The shifted seed makes the result depend on the order of the calls, so equal values in two
// fields do not cancel out as they would with a plain xor.
size_t Mix(size_t seed, size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// A string that cannot be measured counts as width 0, so Layout leaves it unbroken and Render
// skips it.
int TextWidth(TTF_Font* font, const std::string& s) {
  int w = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, nullptr) != 0) return 0;
  return w;
}

// Paragraphs at '\n'; with a wrap width, each paragraph is broken at spaces so that no line is
// wider than the width unless a single word is.
std::vector<std::string> Layout(TTF_Font* font, const std::string& text, int wrapWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With `<=` a trailing newline still yields a last, empty line: "a\n" gives "a" and "". Even
  // empty text gives one line, so callers can rely on lines.size() - 1 not going below zero.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    start = end + 1;
    if (wrapWidth <= 0 || TextWidth(font, para) <= wrapWidth) {
      lines.push_back(std::move(para));
      continue;
    }
    std::string line;
    size_t w0 = 0;
    while (w0 <= para.size()) {
      size_t w1 = para.find(' ', w0);
      if (w1 == std::string::npos) w1 = para.size();
      std::string word = para.substr(w0, w1 - w0);
      w0 = w1 + 1;
      // Runs of spaces shrink to one here, but only in a paragraph that has to be broken; one that
      // fits was kept as written above.
      if (word.empty()) continue;
      std::string candidate = line.empty() ? word : line + ' ' + word;
      if (line.empty() || TextWidth(font, candidate) <= wrapWidth) {
        line = std::move(candidate);
      } else {
        lines.push_back(std::move(line));
        line = std::move(word);
      }
    }
    // A paragraph of spaces alone ends here with an empty line, which still takes up its row.
    lines.push_back(std::move(line));
  }
  return lines;
}

// Glyph coverage into a white block, keeping the stronger alpha where lines overlap (an
// outline's descenders reach into the next line's box).
void Stamp(SDL_Surface* dst, SDL_Surface* src, int atX, int atY) {
  SDL_Surface* s = src;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
  }
  SDL_LockSurface(s);
  SDL_LockSurface(dst);
  for (int y = 0; y < s->h; ++y) {
    int dy = atY + y;
    // Rows and columns outside the block are skipped, since an outline centred on its fill may
    // start at a negative position.
    if (dy < 0 || dy >= dst->h) continue;
    auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                   std::ptrdiff_t{y} * s->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                             std::ptrdiff_t{dy} * dst->pitch);
    for (int x = 0; x < s->w; ++x) {
      int dx = atX + x;
      if (dx < 0 || dx >= dst->w) continue;
      uint32_t a = srow[x] >> 24;
      uint32_t old = drow[dx] >> 24;
      // Taking the maximum instead of blending keeps overlaps from growing denser: 80 over 200
      // stays 200. The colour is white throughout, so coverage lives in the alpha alone.
      if (a > old) drow[dx] = (a << 24) | 0x00FFFFFFu;
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

SDL_Surface* NewBlockSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Transparent but white, so untouched pixels differ from stamped ones only in alpha.
  if (s) SDL_FillRect(s, nullptr, 0x00FFFFFFu);
  return s;
}

// The surface remains the caller's to free, whether or not this succeeds.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Drawn one to one on whole pixels; nearest keeps the glyph edges exactly as rendered.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

}  // namespace

size_t SdlTextCache::KeyHash::operator()(const Key& k) const {
  // Every field that operator== compares goes into the hash. Alignment takes values 0 to 2 and
  // fits under the wrap width times 4: width 100 with alignment 2 gives 402.
  size_t h = std::hash<std::string>()(k.text);
  h = Mix(h, std::hash<std::string>()(k.font));
  h = Mix(h, static_cast<size_t>(k.pixelSize));
  h = Mix(h, static_cast<size_t>(k.outline) * 2 + (k.bold ? 1 : 0));
  h = Mix(h, static_cast<size_t>(k.wrapWidth) * 4 + static_cast<size_t>(k.hAlign));
  return h;
}

size_t SdlTextCache::FontKeyHash::operator()(const FontKey& k) const {
  size_t h = std::hash<std::string>()(k.file);
  // Size and outline thickness are left out of the key because one open face is reset to whatever
  // is asked for.
  return Mix(h, (k.outlined ? 2u : 0u) + (k.syntheticBold ? 1u : 0u));
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, size_t maxBlocks, size_t maxBytes,
                           uint64_t maxIdleFrames)
    : renderer_(renderer), maxBlocks_(maxBlocks), maxBytes_(maxBytes), maxIdle_(maxIdleFrames) {
  // The library counts its users; each cache holds one until it has closed its fonts.
  if (!SdlLibraries::Open(SdlLibraries::Part::Drawing)) {
    Log::Error("Text: cannot start the font library: " + SdlLibraries::why());
    return;
  }
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
  // Fonts have to be closed before TTF_Quit, and the textures need their renderer, so the cache
  // must be destroyed before the renderer is.
  Clear();
  if (ttfReady_) TTF_Quit();
}

void SdlTextCache::Free(Entry& e) {
  if (e.block.fill) SDL_DestroyTexture(e.block.fill);
  if (e.block.outline) SDL_DestroyTexture(e.block.outline);
  // Must mirror the sum in Get and come before the block is reset: 100 x 20 with an outline is 100
  // * 20 * 4 * 2 = 16000 bytes.
  bytes_ -= static_cast<size_t>(e.block.width) * e.block.height * 4 * (e.block.outline ? 2 : 1);
  e.block = {};
}

void SdlTextCache::Clear() {
  // Every pointer handed out by Get dies here. The notes on bold siblings and on files that would
  // not open are kept, so those files are not tried again.
  for (Entry& e : lru_) Free(e);
  lru_.clear();
  blocks_.clear();
  for (FontEntry& f : fontLru_) TTF_CloseFont(f.font);
  fontLru_.clear();
  fonts_.clear();
  bytes_ = 0;
}

TTF_Font* SdlTextCache::OpenFont(const std::string& file, int pixelSize, bool bold, int outline) {
  std::string actual = file;
  bool synthetic = false;
  if (bold) {
    // A "-Bold" face beside the regular file draws far better than an emboldened regular.
    auto it = boldFiles_.find(file);
    // The disk is asked once per file and the answer kept, an empty string meaning no sibling.
    // "Sans.ttf" looks for "Sans-Bold.ttf" in the same directory.
    if (it == boldFiles_.end()) {
      std::filesystem::path p(file);
      std::filesystem::path sibling =
          p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
      std::error_code ec;
      it = boldFiles_.emplace(file, std::filesystem::exists(sibling, ec) ? sibling.string() : "")
               .first;
    }
    if (it->second.empty())
      synthetic = true;
    else
      actual = it->second;
  }
  FontKey key{actual, synthetic, outline > 0};
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    fontLru_.splice(fontLru_.begin(), fontLru_, it->second);
    FontEntry& f = *it->second;
    // A new size or outline lays the glyphs out again; the texts it has drawn stay as they are.
    if (f.pixelSize != pixelSize) {
      // On failure the recorded size stays the old one, so the next request for this size tries
      // again.
      if (TTF_SetFontSize(f.font, pixelSize) != 0) return nullptr;
      f.pixelSize = pixelSize;
    }
    if (f.outline != outline) {
      TTF_SetFontOutline(f.font, outline);
      f.outline = outline;
    }
    return f.font;
  }
  // A file that failed once is not opened again, which also keeps the warning to one per file.
  if (!ttfReady_ || badFonts_.count(actual)) return nullptr;
  TTF_Font* font = TTF_OpenFont(actual.c_str(), pixelSize);
  if (!font) {
    badFonts_.insert(actual);
    Log::Warning("Text: cannot open the font " + actual + " (" + TTF_GetError() + ")");
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fontLru_.push_front({key, font, pixelSize, outline});
  fonts_.emplace(key, fontLru_.begin());
  // The new face is at the front, so eviction closes the least recently used ones. A returned font
  // is therefore only good until later opens push it out.
  while (fontLru_.size() > kMaxFonts) {
    TTF_CloseFont(fontLru_.back().font);
    fonts_.erase(fontLru_.back().key);
    fontLru_.pop_back();
  }
  return font;
}

// Uses the same layout and height sum as Render, so the two agree apart from the outline margin.
// Three lines with a skip of 20 and a font height of 24 make 2 * 20 + 24 = 64.
bool SdlTextCache::Measure(const Key& key, Extent& out) {
  TTF_Font* fill = OpenFont(key.font, key.pixelSize, key.bold, 0);
  if (!fill) return false;
  std::vector<std::string> lines = Layout(fill, key.text, key.wrapWidth);
  out = {};
  for (const std::string& l : lines) out.width = std::max(out.width, TextWidth(fill, l));
  out.lines = static_cast<int>(lines.size());
  out.height = (out.lines - 1) * TTF_FontLineSkip(fill) + TTF_FontHeight(fill);
  return true;
}

bool SdlTextCache::Render(const Key& key, Block& out) {
  TTF_Font* fill = OpenFont(key.font, key.pixelSize, key.bold, 0);
  if (!fill) return false;
  TTF_Font* rim =
      key.outline > 0 ? OpenFont(key.font, key.pixelSize, key.bold, key.outline) : nullptr;
  // Fill and outline are two opens of the file: setting one does not change the other, and
  // opening the outline may not push the fill out of the font cache (limit > 2).
  std::vector<std::string> lines = Layout(fill, key.text, key.wrapWidth);
  std::vector<int> widths;
  int contentW = 0;
  for (const std::string& l : lines) {
    widths.push_back(TextWidth(fill, l));
    contentW = std::max(contentW, widths.back());
  }
  // Nothing has any width, as with text made only of newlines, so there is no surface to make.
  if (contentW <= 0) return false;
  int lineSkip = TTF_FontLineSkip(fill);
  int contentH = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(fill);
  // If the outline face did not open, the block is made as fill alone, without a margin. Otherwise
  // content of 100 x 64 with an outline of 2 becomes 104 x 68.
  int m = rim ? key.outline : 0;
  out.width = contentW + 2 * m;
  out.height = contentH + 2 * m;
  out.margin = m;
  out.lines = static_cast<int>(lines.size());

  SDL_Surface* fillSurface = NewBlockSurface(out.width, out.height);
  SDL_Surface* rimSurface = rim ? NewBlockSurface(out.width, out.height) : nullptr;
  if (!fillSurface || (rim && !rimSurface)) {
    SDL_FreeSurface(fillSurface);
    SDL_FreeSurface(rimSurface);
    return false;
  }
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but keeps its row, as y comes from the index.
    if (widths[i] <= 0) continue;
    // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
    int lx = key.hAlign == 0   ? 0
             : key.hAlign == 1 ? (contentW - widths[i]) / 2
                               : contentW - widths[i];
    int x = m + lx, y = m + static_cast<int>(i) * lineSkip;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fill, lines[i].c_str(), white);
    if (!glyphs) continue;
    Stamp(fillSurface, glyphs, x, y);
    if (rim) {
      // The outline face draws the same line grown on every side; centre it on the fill.
      if (SDL_Surface* ring = TTF_RenderUTF8_Blended(rim, lines[i].c_str(), white)) {
        // A ring 64 wide around glyphs 60 wide starts 2 pixels further left.
        Stamp(rimSurface, ring, x - (ring->w - glyphs->w) / 2, y - (ring->h - glyphs->h) / 2);
        SDL_FreeSurface(ring);
      }
    }
    SDL_FreeSurface(glyphs);
  }
  out.fill = ToTexture(renderer_, fillSurface);
  out.outline = rimSurface ? ToTexture(renderer_, rimSurface) : nullptr;
  SDL_FreeSurface(fillSurface);
  SDL_FreeSurface(rimSurface);
  // The fill is essential; a block whose outline alone failed to upload is still returned.
  if (!out.fill) {
    if (out.outline) SDL_DestroyTexture(out.outline);
    out = {};
    return false;
  }
  return true;
}

// The pointer leads into a list node, which neither splicing nor later insertions move; it holds
// until EndFrame evicts the block or Clear runs. Failures are not stored, so the next call renders
// again.
const SdlTextCache::Block* SdlTextCache::Get(const Key& key) {
  if (key.text.empty() || key.font.empty() || key.pixelSize <= 0) return nullptr;
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    it->second->lastFrame = frame_;
    return &it->second->block;
  }
  Block block;
  if (!Render(key, block)) return nullptr;
  lru_.push_front({key, block, frame_});
  blocks_.emplace(key, lru_.begin());
  bytes_ += static_cast<size_t>(block.width) * block.height * 4 * (block.outline ? 2 : 1);
  return &lru_.front().block;
}

void SdlTextCache::EndFrame() {
  // The list is ordered by last use, so the first block worth keeping ends the loop, and a back
  // entry used this frame means all the others were too. With an idle limit of 300, a block last
  // used in frame 10 goes at the end of frame 311.
  while (!lru_.empty() && lru_.back().lastFrame != frame_ &&
         (blocks_.size() > maxBlocks_ || bytes_ > maxBytes_ ||
          lru_.back().lastFrame + maxIdle_ < frame_)) {
    Free(lru_.back());
    blocks_.erase(lru_.back().key);
    lru_.pop_back();
  }
  ++frame_;
}

}  // namespace engine
