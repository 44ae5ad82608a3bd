/*
 * Downloads a picture through Http::Get with two closures that share one record: prepare decodes
 * into it on the second worker, then finish, run by Http::Poll, builds the texture from it.
 */
#include "platform/net/texture_download.hpp"

#include "platform/backend/backend.hpp"
#include "platform/sys/log.hpp"

namespace engine {

int TextureDownload::Get(const std::string& url, Callback callback) {
  // Filled off the main thread by the decoder; read by the callback after it.
  struct Decoded {
    DecodedPicture picture;
    // An empty text means success, so this default keeps a decoder that throws from passing as
    // one.
    std::string refused = "was not decoded";
  };
  auto decoded = std::make_shared<Decoded>();
  PictureDecoder decode = Devices::Render().MakePictureDecoder();
  const int maxSide = Http::GetLimits().maxPictureSide;
  auto prepare = [decoded, decode, maxSide](const HttpResponse& r) {
    decoded->refused = decode(r.body, maxSide, decoded->picture);
  };
  auto finish = [url, callback, decoded](const HttpResponse& r) {
    std::shared_ptr<Texture> texture;
    // After a failed download prepare never ran, so the record is left alone and the callback gets
    // a null texture.
    if (!r.isNetworkError && !r.isHttpError) {
      auto t = std::make_shared<Texture>();
      t->path = url;
      if (decoded->refused.empty() && Devices::Render().AdoptPicture(*t, decoded->picture))
        texture = std::move(t);
      else
        Log::Warning("Download of " + url + " is not a picture we take: " +
                     (decoded->refused.empty() ? "it cannot be shown" : decoded->refused));
    }
    if (callback) callback(r, texture);
  };
  return Http::Get(url, HttpKind::Image, std::move(finish), std::move(prepare));
}

}  // namespace engine
