/*
 * Answers promotion requests over HTTP from a background thread, or just holds a socket that never
 * replies. The constructor turns the chosen behaviour into handlers, binds a port and returns once
 * the server is running, so url() works straight away. Handlers run on server threads and share
 * the stop flag and the byte count with the owner, which is why both are atomic.
 */
#include "support/promo_test_server.hpp"

#include <httplib.h>

#include <chrono>
#include <csignal>

#include "platform/data/temp_assets.hpp"
#include "support/silent_listener.hpp"

namespace testing_support {

PromoTestServer::Answers PromoTestServer::DefaultAnswers() {
  Answers a;
  a.picture = engine::testing::TempAssets::Png(60, 40);
  return a;
}

PromoTestServer::PromoTestServer(Behaviour behaviour, Answers answers)
    : behaviour_(behaviour), answers_(std::move(answers)) {
  // The client drops hostile answers half-way on purpose.
  std::signal(SIGPIPE, SIG_IGN);
  // This mode leaves server_ and thread_ empty, so the destructor has to test both before using
  // them.
  if (behaviour_ == Behaviour::NeverAnswers) {
    silent_ = std::make_unique<SilentListener>();
    port_ = silent_->port();
    return;
  }
  server_ = std::make_unique<httplib::Server>();
  auto& s = *server_;
  // One request a connection, so that stopping never waits for an idle one.
  s.set_keep_alive_max_count(1);
  switch (behaviour_) {
    case Behaviour::Answers: {
      auto serve = [](std::string body, std::string type) {
        // The handler keeps its own copies of body and type, since it is called long after this
        // block has ended.
        return [body, type](const httplib::Request&, httplib::Response& res) {
          res.set_content(body, type);
        };
      };
      s.Get("/orvane-ads/api/getAdImg", serve(answers_.picture, "image/png"));
      s.Get("/orvane-ads/api/getAdPs", serve(answers_.link, "text/plain"));
      s.Get("/orvane-ads/api/getAdStatus", serve(answers_.status, "text/plain"));
      break;
    }
    case Behaviour::Trickles:
    case Behaviour::Floods: {
      const bool trickle = behaviour_ == Behaviour::Trickles;
      s.Get(".*", [this, trickle](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [this, trickle](size_t offset, httplib::DataSink& sink) {
              // The offset counts the bytes already sent, so a flood ends after 1600 chunks of 64
              // KiB.
              if (stopping_ || offset >= kFloodBytes) {
                sink.done();
                return true;
              }
              if (trickle) {
                // The one-second pause is cut into 10 ms sleeps, so that a stopping server need
                // not wait it out.
                for (int i = 0; i < 100 && !stopping_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              const std::string chunk(trickle ? 1 : 64 * 1024, 'x');
              if (!sink.write(chunk.data(), chunk.size())) return false;
              sent_ += chunk.size();
              return true;
            });
      });
      break;
    }
    case Behaviour::RedirectLoop:
      s.Get(".*", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.target);
      });
      break;
    case Behaviour::NeverAnswers:
      break;
  }
  port_ = s.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([&s] { s.listen_after_bind(); });
  while (!s.is_running()) std::this_thread::yield();
}

PromoTestServer::~PromoTestServer() {
  // Raised before stop() and join(), which would otherwise wait for a handler still producing its
  // body.
  stopping_ = true;
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string PromoTestServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace testing_support
