#pragma once
#include <string>

namespace engine {

// The structure of a PNG, GIF or JPEG file walked to its end, short of decoding the pixels:
// PNG chunks whole with good checksums, GIF blocks and sub-blocks up to the trailer, JPEG
// segments and scans up to the end-of-image marker. Both render devices ask it before they
// take a picture, so a file with a good header and a broken body is refused at load the same
// way headless and in the window. Fills the picture's size when it is whole.
bool PictureIsWhole(const std::string& bytes, int& width, int& height);

// Why downloaded bytes must not be decoded, or empty when they may: a whole PNG or JPEG with
// neither side larger than maxSide. A GIF's frames may be larger than its header says, so only
// the formats whose header is the decoder's own word are taken from a server. Fills the
// declared size either way.
std::string RefusedDownload(const std::string& bytes, int maxSide, int& width, int& height);

}  // namespace engine
