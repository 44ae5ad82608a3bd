#include "platform/net/texture_download.hpp"

#include "platform/backend/backend.hpp"
#include "platform/sys/log.hpp"

namespace engine {

int TextureDownload::Get(const std::string& url, Callback callback) {
  return Http::Get(url, HttpKind::Image, [url, callback](const HttpResponse& r) {
    std::shared_ptr<Texture> texture;
    if (!r.isNetworkError && !r.isHttpError) {
      auto t = std::make_shared<Texture>();
      t->path = url;
      if (Devices::Render().LoadTextureFromMemory(*t, r.body))
        texture = std::move(t);
      else
        Log::Warning("Download of " + url + " is not a picture");
    }
    if (callback) callback(r, texture);
  });
}

}  // namespace engine
