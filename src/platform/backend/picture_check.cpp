#include "platform/backend/picture_check.hpp"

#include <zlib.h>

#include <cstdint>

namespace engine {
namespace {

uint32_t Be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint16_t Be16(const std::string& b, size_t at) {
  return uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}
uint16_t Le16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint8_t Byte(const std::string& b, size_t at) {
  return uint8_t(b[at]);
}

uint32_t Crc32(const char* data, size_t size) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// Every chunk whole with a good checksum, the header first, pixel data, and the end chunk.
bool PngIsWhole(const std::string& b, int& width, int& height) {
  if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return false;
  width = static_cast<int>(Be32(b, 16));
  height = static_cast<int>(Be32(b, 20));
  if (width <= 0 || height <= 0) return false;
  size_t at = 8;
  bool first = true, pixels = false;
  while (at + 12 <= b.size()) {
    const uint32_t length = Be32(b, at);
    if (length > b.size() - at - 12) return false;
    const std::string type = b.substr(at + 4, 4);
    if (Crc32(b.data() + at + 4, length + 4) != Be32(b, at + 8 + length)) return false;
    if (first && type != "IHDR") return false;
    first = false;
    pixels |= type == "IDAT";
    if (type == "IEND") return pixels;
    at += 12 + length;
  }
  return false;
}

// Skips a run of GIF sub-blocks (a length byte, that many bytes) up to its empty block.
bool SkipGifSubBlocks(const std::string& b, size_t& at) {
  while (at < b.size()) {
    const size_t length = Byte(b, at++);
    if (length == 0) return true;
    if (length > b.size() - at) return false;
    at += length;
  }
  return false;
}

// The screen descriptor, the colour tables, every extension and image with its compressed
// data, and the trailer after at least one image.
bool GifIsWhole(const std::string& b, int& width, int& height) {
  if (b.size() < 13) return false;
  width = Le16(b, 6);
  height = Le16(b, 8);
  if (width <= 0 || height <= 0) return false;
  auto colourTable = [](uint8_t flags) -> size_t {
    return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0;
  };
  size_t at = 13 + colourTable(Byte(b, 10));
  bool image = false;
  while (at < b.size()) {
    const uint8_t block = Byte(b, at++);
    if (block == 0x3B) return image;
    if (block == 0x21) {
      if (at >= b.size()) return false;
      ++at;  // the extension's label
      if (!SkipGifSubBlocks(b, at)) return false;
    } else if (block == 0x2C) {
      if (b.size() - at < 10) return false;
      at += 9 + colourTable(Byte(b, at + 8));
      if (at >= b.size()) return false;
      const uint8_t codeSize = Byte(b, at++);
      if (codeSize < 2 || codeSize > 11) return false;
      if (!SkipGifSubBlocks(b, at)) return false;
      image = true;
    } else {
      return false;
    }
  }
  return false;
}

// Segments with their lengths, a frame header before the first scan, each scan's entropy-
// coded data up to the next marker, and the end-of-image marker.
bool JpegIsWhole(const std::string& b, int& width, int& height) {
  size_t at = 2;
  bool frame = false, scan = false;
  while (at + 1 < b.size()) {
    if (Byte(b, at) != 0xFF) return false;
    uint8_t marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0xD9) return frame && scan;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0x00 || marker == 0xD8 || at + 2 > b.size()) return false;
    const size_t length = Be16(b, at);
    if (length < 2 || length > b.size() - at) return false;
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (length < 8 || length != 8 + 3u * Byte(b, at + 7)) return false;
      height = Be16(b, at + 3);
      width = Be16(b, at + 5);
      if (width <= 0 || height <= 0) return false;
      frame = true;
    }
    if (marker == 0xDA) {
      if (!frame || length < 6 || length != 6 + 2u * Byte(b, at + 2)) return false;
      scan = true;
      at += length;
      // The compressed data ends at the first marker that is neither a stuffed zero nor a
      // restart.
      while (at + 1 < b.size()) {
        if (Byte(b, at) == 0xFF) {
          const uint8_t next = Byte(b, at + 1);
          if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7)) break;
        }
        ++at;
      }
      continue;
    }
    at += length;
  }
  return false;
}

}  // namespace

bool PictureIsWhole(const std::string& b, int& width, int& height) {
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
    return PngIsWhole(b, width, height);
  if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return GifIsWhole(b, width, height);
  if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8)
    return JpegIsWhole(b, width, height);
  return false;
}

std::string RefusedDownload(const std::string& b, int maxSide, int& width, int& height) {
  width = height = 0;
  const bool png = b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
  const bool jpeg = b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8;
  if (!png && !jpeg) return "not a PNG or JPEG picture";
  const bool whole = PictureIsWhole(b, width, height);
  if (width > maxSide || height > maxSide)
    return "declares " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
  if (!whole) return "not a whole PNG or JPEG picture";
  return {};
}

}  // namespace engine
