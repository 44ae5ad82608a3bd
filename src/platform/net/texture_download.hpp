#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/data/texture.hpp"
#include "platform/net/http.hpp"

namespace engine {

// A picture fetched over HTTP, checked and decoded off the main thread (a header that declares
// more than Limits::maxPictureSide on a side is refused before anything is decoded) and made
// into a texture on the main thread. The texture is null unless the download succeeded and the
// bytes decoded as a picture, so a failed download never counts as one. Cancel with Http::Cancel.
class TextureDownload {
 public:
  using Callback = std::function<void(const HttpResponse&, std::shared_ptr<Texture>)>;
  static int Get(const std::string& url, Callback callback);
};

}  // namespace engine
