#include "ads/load_image.hpp"

#include <cstdio>

#include "ads/game_manager.hpp"
#include "ads/promotion_server.hpp"
#include "platform/data/reflect.hpp"
#include "platform/net/http.hpp"
#include "platform/net/texture_download.hpp"
#include "platform/sys/log.hpp"

namespace coalside {

ENGINE_REGISTER(LoadImage) {}

// An answer as it arrives; the request's callback may outlive the routine waiting for it.
struct LoadImage::Reply {
  bool done = false;
  engine::HttpResponse response;
  std::shared_ptr<engine::Texture> texture;

  // A failed request logs its error text; what was stored before stays.
  bool Failed() const {
    if (!response.isNetworkError && !response.isHttpError) return false;
    engine::Log::Warning(response.error);
    return true;
  }
};

namespace {

// Server text in one log line: control characters are shown escaped, so "true\n" reads as
// such and cannot start a line of its own.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

void LoadImage::Start() {
  base_ = PromotionServer::BaseAddress();
  if (base_.empty()) {
    engine::Log::Info("No promotion server is set: the promotion is not fetched");
    return;
  }
  StartCoroutine(PictureRoutine());
  StartCoroutine(LinkRoutine());
  StartCoroutine(SwitchRoutine());
}

void LoadImage::OnDestroy() {
  for (int id : requests_) engine::Http::Cancel(id);
}

bool LoadImage::Reachable() const {
  return engine::Http::Reachability() != engine::NetworkReachability::NotReachable ||
         PromotionServer::IsOnThisMachine(base_);
}

engine::Routine LoadImage::PictureRoutine() {
  if (!Reachable()) co_return;
  WebUrl = base_ + PromotionServer::kImagePath;
  auto reply = std::make_shared<Reply>();
  Link = engine::TextureDownload::Get(
      WebUrl, [reply](const engine::HttpResponse& r, std::shared_ptr<engine::Texture> t) {
        reply->response = r;
        reply->texture = std::move(t);
        reply->done = true;
      });
  requests_.push_back(Link);
  while (!reply->done) co_await engine::NextFrame();
  // Only a picture that arrived and decoded counts; the download logged why otherwise.
  if (!reply->texture) co_return;
  tex = reply->texture;
  GameManager::Instance().texture = tex;
}

std::shared_ptr<LoadImage::Reply> LoadImage::GetText(const char* path) {
  auto reply = std::make_shared<Reply>();
  requests_.push_back(engine::Http::Get(base_ + path, engine::HttpKind::Text,
                                        [reply](const engine::HttpResponse& r) {
                                          reply->response = r;
                                          reply->done = true;
                                        }));
  return reply;
}

engine::Routine LoadImage::LinkRoutine() {
  if (!Reachable()) co_return;
  auto reply = GetText(PromotionServer::kLinkPath);
  while (!reply->done) co_await engine::NextFrame();
  if (reply->Failed()) co_return;
  const std::string& text = reply->response.body;
  GameManager::Instance().link = text;
  engine::Log::Info(Printable(text));
  engine::Log::Info("The Game Link is" + Printable(text));
}

engine::Routine LoadImage::SwitchRoutine() {
  if (!Reachable()) co_return;
  auto reply = GetText(PromotionServer::kStatusPath);
  while (!reply->done) co_await engine::NextFrame();
  if (reply->Failed()) co_return;
  engine::Log::Info(Printable(reply->response.body));
  GameManager::Instance().boolyesno = reply->response.body;
}

}  // namespace coalside
