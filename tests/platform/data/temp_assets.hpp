#pragma once
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/assets.hpp"

namespace engine::testing {

// An asset folder in a temporary directory, made the asset root while it lives.
class TempAssets {
 public:
  TempAssets() : previous_(Assets::Root()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "coalside-assets-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    Assets::SetRoot(dir_);
  }
  ~TempAssets() {
    Assets::SetRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = Path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  // A valid PNG of the given size: one stored (uncompressed) deflate block of blank rows.
  static std::string Png(uint32_t width, uint32_t height) {
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) raw += std::string(1 + width * 4, '\0');
    std::string z = "\x78\x01";
    z += '\x01';
    uint16_t len = static_cast<uint16_t>(raw.size());
    z += char(len & 0xFF);
    z += char(len >> 8);
    z += char(~len & 0xFF);
    z += char((~len >> 8) & 0xFF);
    z += raw;
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    Be32(z, (b << 16) | a);
    std::string ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", z) +
           Chunk("IEND", "");
  }

  // A whole PNG whose header declares width x height but whose pixel data holds one blank
  // byte: every chunk and checksum is good, so only decoding would find it short.
  static std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    const std::string z("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01", 12);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", z) +
           Chunk("IEND", "");
  }

  // An Ogg Vorbis stream's bare bones: the identification header on the first page, then one
  // page per granule position given (the last one ends the stream).
  static std::string Ogg(uint32_t sampleRate, std::initializer_list<uint64_t> granules) {
    std::string id = "\x01vorbis";
    Le(id, 0, 4);           // version
    id += '\x01';           // channels
    Le(id, sampleRate, 4);  // rate
    Le(id, 0, 12);          // bitrates
    id += '\xB8';           // block sizes
    id += '\x01';           // framing
    std::string out = OggPage(0x02, 0, 0, id);
    uint32_t seq = 1;
    for (uint64_t g : granules) out += OggPage(0, g, seq++, std::string(40, 'x'));
    return out;
  }

  // The smallest whole TrueType font the loader accepts: its table directory with the tables a
  // font cannot do without, four bytes each.
  static std::string Ttf() {
    const char* tags[] = {"cmap", "head", "hhea", "hmtx", "maxp"};
    std::string out;
    Be32(out, 0x00010000u);
    out += std::string("\x00\x05\x00\x40\x00\x02\x00\x10", 8);
    uint32_t offset = 12 + 16 * 5;
    for (const char* tag : tags) {
      out += tag;
      Be32(out, 0);  // checksum
      Be32(out, offset);
      Be32(out, 4);
      offset += 4;
    }
    return out + std::string(size_t{4} * 5, '\0');
  }

  // PCM WAV header plus `dataBytes` of silence.
  static std::string Wav(uint32_t sampleRate, uint16_t channels, uint16_t bits,
                         uint32_t dataBytes) {
    std::string fmt;
    Le(fmt, 1, 2);
    Le(fmt, channels, 2);
    Le(fmt, sampleRate, 4);
    Le(fmt, sampleRate * channels * bits / 8, 4);
    Le(fmt, channels * bits / 8, 2);
    Le(fmt, bits, 2);
    std::string out = "RIFF";
    Le(out, 4 + 8 + fmt.size() + 8 + dataBytes, 4);
    out += "WAVEfmt ";
    Le(out, fmt.size(), 4);
    out += fmt + "data";
    Le(out, dataBytes, 4);
    return out + std::string(dataBytes, '\0');
  }

 private:
  static void Be32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
  }
  static void Le(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char(i < 8 ? (v >> (8 * i)) & 0xFF : 0);
  }
  static uint32_t Crc(const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  }
  static std::string Chunk(const char* type, const std::string& data) {
    std::string out;
    Be32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type) + data;
    Be32(body, Crc(body));
    return out + body;
  }
  static std::string OggPage(char headerType, uint64_t granule, uint32_t seq,
                             const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    p += headerType;
    Le(p, granule, 8);
    Le(p, 0x1234, 4);  // serial
    Le(p, seq, 4);
    Le(p, 0, 4);  // the checksum, filled in below
    p += '\x01';
    p += char(packet.size());
    p += packet;
    uint32_t c = 0;
    for (unsigned char ch : p) {
      c ^= uint32_t(ch) << 24;
      for (int k = 0; k < 8; ++k) c = c & 0x80000000u ? (c << 1) ^ 0x04C11DB7u : c << 1;
    }
    for (int i = 0; i < 4; ++i) p[22 + i] = char((c >> (8 * i)) & 0xFF);
    return p;
  }

  std::string previous_;
  std::string dir_;
};

}  // namespace engine::testing
