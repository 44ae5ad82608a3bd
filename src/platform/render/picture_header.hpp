#pragma once
#include <string>

namespace engine {

// What a picture file says about itself before anything is decoded.
class PictureHeader {
 public:
  enum class Format { None, Png, Jpeg, Gif };
  // The format and size the header declares; None when the bytes are not a picture of these
  // formats. A PNG is checked whole (every chunk with a good checksum, pixel data, the end),
  // as the decoder would find it.
  static Format Read(const std::string& bytes, int& width, int& height);
  // Why downloaded bytes must not be decoded, or empty when they may: only PNG and JPEG, and
  // neither side larger than maxSide. Fills the declared size either way.
  static std::string CheckDownload(const std::string& bytes, int maxSide, int& width, int& height);
};

}  // namespace engine
