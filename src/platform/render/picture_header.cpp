#include "platform/render/picture_header.hpp"

#include <array>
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

uint32_t Crc32(const char* data, size_t size) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Every chunk whole with a good checksum, the header first, pixel data, and the end chunk:
// what the window's decoder would take, short of inflating the pixels. A picture with a good
// header and a broken body is refused here as it is there.
bool PngChunksAreWhole(const std::string& b) {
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

}  // namespace

PictureHeader::Format PictureHeader::Read(const std::string& b, int& width, int& height) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
      b.compare(12, 4, "IHDR") == 0) {
    width = static_cast<int>(Be32(b, 16));
    height = static_cast<int>(Be32(b, 20));
    return width > 0 && height > 0 && PngChunksAreWhole(b) ? Format::Png : Format::None;
  }
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
    width = uint8_t(b[6]) | (uint8_t(b[7]) << 8);
    height = uint8_t(b[8]) | (uint8_t(b[9]) << 8);
    return width > 0 && height > 0 ? Format::Gif : Format::None;
  }
  if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
    // Walk the JPEG segments to the first start-of-frame marker.
    size_t i = 2;
    while (i + 9 < b.size()) {
      if (uint8_t(b[i]) != 0xFF) return Format::None;
      uint8_t marker = uint8_t(b[i + 1]);
      uint16_t length = Be16(b, i + 2);
      bool sof =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        height = Be16(b, i + 5);
        width = Be16(b, i + 7);
        return width > 0 && height > 0 ? Format::Jpeg : Format::None;
      }
      i += 2 + length;
    }
  }
  return Format::None;
}

std::string PictureHeader::CheckDownload(const std::string& bytes, int maxSide, int& width,
                                         int& height) {
  width = height = 0;
  const Format format = Read(bytes, width, height);
  // A GIF's frames may be larger than the size its header declares, so only the formats whose
  // header is the decoder's own word are taken from a server.
  if (format != Format::Png && format != Format::Jpeg) return "not a PNG or JPEG picture";
  if (width > maxSide || height > maxSide)
    return "declares " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
  return {};
}

}  // namespace engine
