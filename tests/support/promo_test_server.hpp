#pragma once
// A promotion server on 127.0.0.1 for tests and benchmarks, good or hostile, answering the
// three promotion requests. The port is the system's choice.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testing_support {

class SilentListener;

class PromoTestServer {
 public:
  enum class Behaviour {
    Answers,       // the picture, link and status below
    NeverAnswers,  // takes every connection and request and says nothing
    Trickles,      // one byte a second, for ever
    Floods,        // 100 MB of undeclared length for every request
    RedirectLoop,  // every path redirects to itself
  };
  struct Answers {
    std::string picture;
    std::string link = "https://example.org/other-game";
    std::string status = "true";
  };

  explicit PromoTestServer(Behaviour behaviour, Answers answers = DefaultAnswers());
  ~PromoTestServer();
  PromoTestServer(const PromoTestServer&) = delete;
  PromoTestServer& operator=(const PromoTestServer&) = delete;

  std::string url() const;
  // Bytes written so far by the flooding and trickling answers.
  size_t sent() const { return sent_; }
  // A whole 60 x 40 PNG.
  static Answers DefaultAnswers();

  static constexpr size_t kFloodBytes = 100u << 20;

 private:
  Behaviour behaviour_;
  Answers answers_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::unique_ptr<SilentListener> silent_;  // for NeverAnswers
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> sent_{0};
};

}  // namespace testing_support
