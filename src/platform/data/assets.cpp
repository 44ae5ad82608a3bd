/*
 * Finds the game's content folder and loads sprites, textures, sounds and fonts from it, keeping
 * each loaded item under its name or file. Every path is built on Root(), so the first request may
 * trigger the folder search and throw. GetSprite goes through the manifest and then GetTexture,
 * which needs a picture reader installed beforehand. Sounds and fonts are read whole and checked
 * in memory before an object is made for them. Only successes enter the caches, so a failed
 * request is tried again next time. The caches are shared without a lock.
 */
#include "platform/data/assets.hpp"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"

namespace engine {
namespace {

const char* const kManifest = "art/sprites.json";
const char* const kBuildTreeNote = "coalside-content.txt";

struct Caches {      // NOLINT(bugprone-exception-escape): json's noexcept move
  std::string root;  // empty until set or found
  // Kept apart from `manifest`, which is null both before the first read and after ClearCache.
  bool manifestRead = false;
  nlohmann::json manifest;  // the "sprites" object
  std::unordered_map<std::string, Sprite> sprites;
  // Keyed by relative file, not by sprite name, so sprites cut from one picture share its texture.
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
  std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
};

Caches& State() {
  // Not reset: what content files hold, and no run changes them; whoever sets another root
  // puts the one before back.
  static Caches caches;
  return caches;
}

// The reference points into the cache, and ClearCache turns what it refers to into null, so don't
// hold it across a SetRoot. A throw leaves `manifestRead` false and the next call reads the file
// again.
const nlohmann::json& Manifest() {
  Caches& s = State();
  if (s.manifestRead) return s.manifest;
  std::string label = Assets::PathOf(kManifest);
  nlohmann::json doc = ParseContent(ReadContentFile(label, label), label);
  // contains() has to come before the later uses of operator[], which would insert a null under a
  // missing key of this non-const object.
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
    throw ContentError(label, "/sprites", "an object of sprites by name");
  s.manifest = std::move(doc["sprites"]);
  s.manifestRead = true;
  return s.manifest;
}

// Up to `count` numbers of a manifest entry into `out`; absent keys keep the defaults.
void ReadNumbers(const nlohmann::json& entry, const char* key, float* out, size_t count,
                 const std::string& label, const std::string& at, const char* expected) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  std::string path = at + "/" + key;
  // The length must match exactly: three numbers for a four-number "border" throw at
  // "/sprites/<name>/border", while a bad third element is blamed at "/sprites/<name>/border/2".
  if (!it->is_array() || it->size() != count) throw ContentError(label, path, expected);
  for (size_t i = 0; i < count; ++i) {
    if (!IsContentNumber((*it)[i]))
      throw ContentError(label, path + "/" + std::to_string(i), ContentNumberExpected());
    out[i] = (*it)[i].get<float>();
  }
}

// Each char passes through uint8_t first, since a signed 0xFF would widen to 0xFFFFFFFF and fill
// the upper bytes. Bytes 44 AC 00 00 give 0xAC44, or 44100. The caller makes sure that four bytes
// exist at `at`.
uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
         (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}
uint64_t Le64(const std::string& b, size_t at) {
  return uint64_t(Le32(b, at)) | (uint64_t(Le32(b, at + 4)) << 32);
}

// Ogg Vorbis: sample rate from the identification header on the first page, sample count
// from the granule position of the stream's last page. `tail` is the end of the file.
float OggLength(const std::string& head, const std::string& tail) {
  if (head.size() < 28 || head.compare(0, 4, "OggS") != 0) return 0;
  size_t segments = uint8_t(head[26]);
  // The first packet follows the 27 fixed header bytes and the segment table. With one segment it
  // starts at 28 and its sample rate is at 40; the `packet + 16` test covers that field's last
  // byte.
  size_t packet = 27 + segments;
  if (head.size() < packet + 16 || head[packet] != 1 || head.compare(packet + 1, 6, "vorbis") != 0)
    return 0;
  // Ties the last page to the same logical stream, as a file may carry several.
  uint32_t serial = Le32(head, 14);
  uint32_t rate = Le32(head, packet + 12);
  if (rate == 0) return 0;
  // Walks back from the last place where a 27-byte page header fits. `at` is unsigned, so the loop
  // ends by the break after offset 0 has been tried, not by a condition. The version byte and
  // serial tests weed out an "OggS" that merely occurs in sound data.
  for (size_t at = tail.size() >= 27 ? tail.size() - 27 : 0;; --at) {
    if (tail.size() >= at + 27 && tail.compare(at, 4, "OggS") == 0 && tail[at + 4] == 0 &&
        Le32(tail, at + 14) == serial) {
      // The granule position counts samples up to the end of the page: 441000 at a rate of 44100
      // is 10 seconds.
      uint64_t granule = Le64(tail, at + 6);
      // All ones: no packet ends on this page; an earlier one has the count.
      if (granule != ~uint64_t(0)) return static_cast<float>(double(granule) / rate);
    }
    if (at == 0) break;
  }
  return 0;
}

// WAV: the data chunk's size over the format chunk's byte rate.
float WavLength(const std::string& head) {
  if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
    return 0;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= head.size();) {
    uint32_t size = Le32(head, at + 4);
    // The byte rate sits 16 bytes in: 8 of chunk header, 2 of format tag, 2 of channel count and 4
    // of sample rate.
    if (head.compare(at, 4, "fmt ") == 0 && at + 20 <= head.size()) byteRate = Le32(head, at + 16);
    // The first data chunk settles it. 352800 bytes at 176400 a second are 2 seconds; with no
    // format chunk before it the length is 0.
    if (head.compare(at, 4, "data") == 0)
      return byteRate ? static_cast<float>(double(size) / byteRate) : 0.f;
    at += 8 + size + (size & 1);
  }
  return 0;
}

// Read once: the same bytes are checked and measured.
float SoundLength(const std::string& bytes) {
  // The leading bytes choose the format here, not the file's extension. The whole file serves as
  // both head and tail.
  return bytes.compare(0, 4, "OggS") == 0 ? OggLength(bytes, bytes) : WavLength(bytes);
}

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, from 0, over
// the page with its own checksum field zeroed.
uint32_t OggCrc(const std::string& b, size_t at, size_t size) {
  // Built once, on the first call. Entry n is what byte n leaves after eight shifts: for n = 1,
  // seven shifts bring the bit to the top and the eighth drops it and leaves 0x04C11DB7.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n << 24;
      for (int k = 0; k < 8; ++k) c = c & 0x80000000u ? (c << 1) ^ 0x04C11DB7u : c << 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0;
  for (size_t i = 0; i < size; ++i) {
    // Bytes 22 to 25 are the stored checksum; reading them as 0 avoids copying the page to blank
    // them.
    uint8_t byte = (i >= 22 && i < 26) ? 0 : uint8_t(b[at + i]);
    c = (c << 8) ^ table[((c >> 24) ^ byte) & 0xFF];
  }
  return c;
}

// Every page of an Ogg stream whole, with a good checksum, from the first byte to the last:
// what a decoder needs to play it to its end. A damaged or cut sound is refused at load.
bool OggPagesAreWhole(const std::string& b) {
  size_t at = 0;
  while (at < b.size()) {
    // `at` is below the size here, so the subtraction cannot wrap. The test must precede the read
    // of byte 26.
    if (b.size() - at < 27 || b.compare(at, 4, "OggS") != 0) return false;
    const size_t segments = uint8_t(b[at + 26]);
    if (b.size() - at < 27 + segments) return false;
    size_t body = 0;
    // The segment table lists the body's pieces: entries 255 and 45 make a body of 300 and a page
    // of 27 + 2 + 300 = 329 bytes.
    for (size_t i = 0; i < segments; ++i) body += uint8_t(b[at + 27 + i]);
    const size_t page = 27 + segments + body;
    // The size test comes first because OggCrc reads all `page` bytes without checking. Stray
    // bytes after the last page fail too, as the loop expects another header there.
    if (b.size() - at < page || OggCrc(b, at, page) != Le32(b, at + 22)) return false;
    at += page;
  }
  // An empty file never enters the loop and is refused here.
  return at > 0;
}

// A TrueType or OpenType font's table directory: every table inside the file, and the tables
// a font cannot draw without. A cut or damaged font is refused at load.
bool FontTablesAreWhole(const std::string& b) {
  // Font files store numbers high byte first, unlike the Ogg and WAV fields read by Le32.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
  };
  if (b.size() < 12) return false;
  const uint32_t version = be32(0);
  if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ && version != 0x74727565u)
    return false;
  const size_t tables = (size_t(uint8_t(b[4])) << 8) | uint8_t(b[5]);
  // A 12-byte header is followed by 16 bytes per table, so 10 tables need at least 172 bytes.
  if (tables == 0 || b.size() < 12 + 16 * tables) return false;
  int needed = 0;
  for (size_t i = 0; i < tables; ++i) {
    const size_t at = 12 + 16 * i;
    const std::string tag = b.substr(at, 4);
    // Held in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits and
    // pass the test.
    const uint64_t offset = be32(at + 8), length = be32(at + 12);
    if (offset + length > b.size()) return false;
    for (const char* required : {"cmap", "head", "hhea", "hmtx", "maxp"}) needed += tag == required;
  }
  // Must equal the number of tags in the list above; change both together.
  return needed == 5;
}

// A WAV file's chunks inside the file, with its format and its data.
bool WavIsWhole(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint64_t size = Le32(b, at + 4);
    if (at + 8 + size > b.size()) return false;
    format |= b.compare(at, 4, "fmt ") == 0 && size >= 16;
    // The format chunk has to come before the data, which is also the order WavLength needs to
    // know the byte rate in time.
    if (b.compare(at, 4, "data") == 0) return format;
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

// Returns the first match, so an .ogg wins over a .wav of the same name; empty when neither
// exists.
std::string ClipFile(const std::string& name) {
  for (const char* ext : {".ogg", ".wav"}) {
    std::string path = Assets::PathOf("audio/" + name + ext);
    if (std::filesystem::is_regular_file(path)) return path;
  }
  return {};
}

}  // namespace

// Trailing slashes go, though a lone "/" stays, and an empty name means the current folder. The
// caches are emptied because their keys don't include the root and would go on answering from the
// folder before.
void Assets::SetRoot(const std::string& dir) {
  std::string root = dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  ClearCache();
  State().root = root.empty() ? "." : root;
}

// Searches once and remembers the answer. A failed search is not remembered, so each later call
// looks again and throws again.
const std::string& Assets::Root() {
  Caches& s = State();
  if (s.root.empty()) {
    ContentLookup found = FindRoot(ExecutablePath());
    if (found.root.empty()) {
      std::string where;
      for (const std::string& place : found.tried) where += (where.empty() ? "" : " or ") + place;
      // FindRoot records at least one place unless the executable's path is empty, so this is the
      // case of an unknown path.
      if (where.empty()) where = "the game's own path (unknown)";
      throw ContentError(where, "", "the game's content folder (give it with --assets DIR)");
    }
    s.root = found.root;
  }
  return s.root;
}

ContentLookup Assets::FindRoot(const std::string& executable) {
  namespace fs = std::filesystem;
  ContentLookup out;
  if (executable.empty()) return out;
  std::error_code ec;
  fs::path bin = fs::path(executable).parent_path();
  // Notes every candidate in `tried`, found or not, which gives Root() its error text. With `ec`
  // passed, is_directory answers false instead of throwing.
  auto accept = [&](const fs::path& dir, const std::string& why) {
    std::string name = dir.string();
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (fs::is_directory(dir, ec)) out.root = name;
    out.tried.push_back(name + why);
    return !out.root.empty();
  };
  // For /usr/bin/game this is /usr/share/coalside; the ".." is resolved on the text alone.
  if (accept((bin / ".." / "share" / "coalside").lexically_normal(), "")) return out;

  fs::path note = bin / kBuildTreeNote;
  std::ifstream in(note);
  std::string line;
  // A file that cannot be opened leaves `line` empty, and the trim below brings a blank line to
  // the same state. It also removes the carriage return of a Windows line ending.
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  if (line.empty()) {
    out.tried.push_back(note.string() + " (missing or empty)");
    return out;
  }
  // With the binary in /build/bin, a line "../content" becomes /build/content after normalising.
  fs::path named = fs::path(line).is_absolute() ? fs::path(line) : bin / line;
  accept(named.lexically_normal(), " (named in " + note.string() + ")");
  return out;
}

std::string Assets::ExecutablePath() {
  std::string buffer(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a completely filled buffer is treated as
  // unknown.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

// Only joins text; the file need not exist. It can still throw, through Root().
std::string Assets::PathOf(const std::string& relative) {
  return Root() + "/" + relative;
}

// Tells only that the manifest has the key; GetSprite may still refuse the entry or its picture.
// An unreadable manifest throws.
bool Assets::HasSprite(const std::string& name) {
  return Manifest().contains(name);
}

// A malformed entry gives an empty string here, where GetSprite throws.
std::string Assets::SpriteFile(const std::string& name) {
  const nlohmann::json& sprites = Manifest();
  auto found = sprites.find(name);
  if (found == sprites.end() || !found->is_object()) return {};
  auto file = found->find("file");
  if (file == found->end() || !file->is_string()) return {};
  return PathOf("art/" + file->get<std::string>());
}

Sprite Assets::GetSprite(const std::string& name) {
  Caches& s = State();
  if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
  const nlohmann::json& sprites = Manifest();
  std::string label = PathOf(kManifest);
  std::string at = "/sprites/" + PointerStep(name);
  auto found = sprites.find(name);
  if (found == sprites.end()) throw ContentError(label, at, "a sprite named \"" + name + "\"");
  const nlohmann::json& entry = *found;
  if (!entry.is_object()) throw ContentError(label, at, "an object with a \"file\"");
  auto file = entry.find("file");
  if (file == entry.end() || !file->is_string())
    throw ContentError(label, at + "/file", "an image file name");

  Sprite sprite;
  sprite.name = name;
  try {
    // Loaded before any numbers are read, since the picture's size is the default rect.
    sprite.texture = GetTexture("art/" + file->get<std::string>());
  } catch (const ContentError&) {
    // Replaces the picture's own error, so that the message points to the manifest entry that
    // named the file.
    throw ContentError(label, at + "/file",
                       "a readable image (" + PathOf("art/" + file->get<std::string>()) + ")");
  }
  sprite.rect = {0, 0, static_cast<float>(sprite.texture->width),
                 static_cast<float>(sprite.texture->height)};
  // ReadNumbers writes two floats from here, so the pivot's y must directly follow its x.
  ReadNumbers(entry, "pivot", &sprite.pivot.x, 2, label, at, "[x, y]");
  ReadNumbers(entry, "border", sprite.border, 4, label, at, "[left, top, right, bottom]");
  float rect[4] = {sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
  ReadNumbers(entry, "rect", rect, 4, label, at, "[x, y, width, height]");
  // Widths and borders are sizes: a negative one turns the picture inside out.
  for (int i = 0; i < 4; ++i)
    if (sprite.border[i] < 0)
      throw ContentError(label, at + "/border/" + std::to_string(i), "a border of 0 or more");
  // Starts at 2: only width and height are checked, x and y may be negative.
  for (int i = 2; i < 4; ++i)
    if (rect[i] < 0)
      throw ContentError(label, at + "/rect/" + std::to_string(i), "a size of 0 or more");
  sprite.rect = {rect[0], rect[1], rect[2], rect[3]};
  if (auto ppu = entry.find("ppu"); ppu != entry.end()) {
    if (!IsContentNumber(*ppu) || ppu->get<float>() <= 0)
      throw ContentError(label, at + "/ppu", "a positive number");
    sprite.pixelsPerUnit = ppu->get<float>();
  }
  // Stored only after all checks have passed.
  s.sprites.emplace(name, sprite);
  return sprite;
}

namespace {
// Not reset: the device layer installs it once, at start-up.
Assets::PictureReader g_pictureReader = nullptr;
}  // namespace

// Without a reader, or with null, each texture not yet cached fails to load.
void Assets::SetPictureReader(PictureReader reader) {
  g_pictureReader = reader;
}

std::shared_ptr<Texture> Assets::GetTexture(const std::string& relativeFile) {
  Caches& s = State();
  if (auto it = s.textures.find(relativeFile); it != s.textures.end()) return it->second;
  auto texture = std::make_shared<Texture>();
  std::string path = PathOf(relativeFile);
  texture->path = path;
  // A folder in its place (a name such as "../..") fails only while it is read.
  std::error_code ec;
  // No reader, no regular file, a reader that returns false and one that throws a std::exception
  // all end in the same error below.
  bool loaded = false;
  if (g_pictureReader && std::filesystem::is_regular_file(path, ec)) {
    try {
      loaded = g_pictureReader(*texture, path);
    } catch (const std::exception&) {
    }
  }
  if (!loaded) throw ContentError(path, "", "a readable image");
  s.textures.emplace(relativeFile, texture);
  return texture;
}

// A cached name is answered without touching the disk. Otherwise only the file's presence counts,
// so GetClip may still throw for a damaged one.
bool Assets::HasClip(const std::string& name) {
  return State().clips.count(name) || !ClipFile(name).empty();
}

std::shared_ptr<AudioClip> Assets::GetClip(const std::string& name) {
  Caches& s = State();
  if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
  std::string path = ClipFile(name);
  if (path.empty()) throw ContentError(PathOf("audio/" + name + ".ogg"), "", "a sound file");
  // Checked as a decoder would, so that a headless run refuses what the window cannot play.
  const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  const std::string bytes = ReadContentFile(path, path, limits::kMediaBytes);
  if (ogg ? !OggPagesAreWhole(bytes) : !WavIsWhole(bytes))
    throw ContentError(path, "",
                       ogg ? "a whole Ogg sound (a page is cut or damaged)"
                           : "a whole WAV sound (its format or data is cut or missing)");
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->path = path;
  // Can be 0 for an accepted sound: the page check doesn't look at the codec, while OggLength
  // measures Vorbis only.
  clip->length = SoundLength(bytes);
  s.clips.emplace(name, clip);
  return clip;
}

bool Assets::HasFont(const std::string& name) {
  return State().fonts.count(name) ||
         std::filesystem::is_regular_file(PathOf("fonts/" + name + ".ttf"));
}

std::shared_ptr<Font> Assets::GetFont(const std::string& name) {
  Caches& s = State();
  if (auto it = s.fonts.find(name); it != s.fonts.end()) return it->second;
  std::string path = PathOf("fonts/" + name + ".ttf");
  if (!std::filesystem::is_regular_file(path)) throw ContentError(path, "", "a font file");
  // The bytes serve the check alone and are dropped; the Font keeps just its name and path.
  if (!FontTablesAreWhole(ReadContentFile(path, path, limits::kMediaBytes)))
    throw ContentError(path, "", "a whole TrueType font (its tables are cut or missing)");
  auto font = std::make_shared<Font>();
  font->name = name;
  font->path = path;
  s.fonts.emplace(name, font);
  return font;
}

// Throws like any other font when fonts/DejaVuSans.ttf is not in the content folder.
std::shared_ptr<Font> Assets::DefaultFont() {
  return GetFont("DejaVuSans");
}

// Leaves the root as it is. Textures, clips and fonts already handed out live on through their
// shared pointers, but the next request for the same name makes a new object.
void Assets::ClearCache() {
  Caches& s = State();
  s.manifestRead = false;
  s.manifest = nullptr;
  s.sprites.clear();
  s.textures.clear();
  s.clips.clear();
  s.fonts.clear();
}

}  // namespace engine
