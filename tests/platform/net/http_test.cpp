/*
 * Exercises the HTTP client against a real server on the loopback address, and against bare
 * sockets that take a connection and never answer. A test starts a request with Http::Get and then
 * pumps Http::Poll on its own thread, where the callback runs; the server answers from threads of
 * its own, so what it shares with a test is atomic or behind a mutex. The client's limits and the
 * log sinks are global: SetUp installs small, short ones and TearDown takes them away. Requests
 * still in flight must be dropped before the fixture goes, since their callbacks refer to a test's
 * locals.
 */
#include "platform/net/http.hpp"
#include "platform/data/temp_assets.hpp"
#include "platform/net/texture_download.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/sys/log.hpp"
#include "support/silent_listener.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Upper bound on frames a test will pump; every request here ends by its own time-out long
// before this, so reaching it means the callback never came.
constexpr int kMaxFrames = 20000;
// The caps are small so that tiny bodies cross them, and they differ so that a test can tell which
// one was applied: 1001 bytes are too many for text but fine for an image.
constexpr size_t kTextCap = 1000;
constexpr size_t kImageCap = 4000;
// Ends the endless-looking stream after 64 MiB, so a client that failed to cut it off would make
// the test fail and not run forever.
constexpr size_t kStreamLimit = 64u << 20;

// The 8-byte PNG signature and then all 256 byte values twice, 520 bytes in all. Zero bytes, line
// ends and high bytes would expose code that treats a body as a C string or as text. It stays
// below the image cap but is no picture that could be decoded.
std::string ImageBytes() {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  for (int i = 0; i < 512; ++i) bytes.push_back(static_cast<char>(i & 0xff));
  return bytes;
}

using testing_support::SilentListener;

// A port with nothing listening on it.
int ClosedPort() {
  // The probe takes a free port and gives it up when it goes out of scope on return, so a
  // connection to that number is then refused.
  SilentListener probe;
  return probe.port();
}

// `done` stays false when the pump gives up without a callback, which tells a lost answer from an
// empty one. `frames` counts the calls to Poll made while waiting.
struct Outcome {
  bool done = false;
  int frames = 0;
  HttpResponse response;
};

class HttpTest : public ::testing::Test {
 protected:
  // Writing to a closed socket raises SIGPIPE, which by default ends the whole process. Once it is
  // ignored the write just fails, and the handlers can react to that.
  static void SetUpTestSuite() {
    // The test server writes to sockets the client has dropped on purpose.
    std::signal(SIGPIPE, SIG_IGN);
  }

  void SetUp() override {
    Http::Limits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 8000;
    limits.textCap = kTextCap;
    limits.imageCap = kImageCap;
    Http::SetLimits(limits);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      std::lock_guard lock(logMutex_);
      if (level == LogLevel::Warning) warnings_.push_back(line);
    });
    AddRoutes();
    // Bound here and not on the server's thread, so that port_ is known before a test builds its
    // first Url.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The loop below waits until the server is running, so neither a request nor StopServer can
    // get ahead of it.
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    // Comes first: a test may leave a request in flight whose callback refers to locals that no
    // longer exist, and Shutdown drops it without running it. The sink goes before the fixture
    // because it captures `this`.
    Http::Shutdown();
    Http::SetLimits({});
    Log::RemoveSink(sink_);
    StopServer();
  }

  void StopServer() {
    // A test may stop the server itself and TearDown then calls this again. After the join the
    // thread is no longer joinable, which makes the second call do nothing.
    if (!serverThread_.joinable()) return;
    server_.stop();
    serverThread_.join();
  }

  void AddRoutes() {
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello from the grill", "text/plain");
    });
    server_.Get("/image", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ImageBytes(), "image/png");
    });
    // A real picture: a whole 3 x 2 PNG.
    server_.Get("/png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(testing::TempAssets::Png(3, 2), "image/png");
    });
    server_.Get("/empty",
                [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/plain");
    });
    // /r/N redirects N more times before answering.
    server_.Get(R"(/r/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // /r/3 leads to /r/2, /r/1 and /r/0, so the number in the path is exactly the number of
      // redirects the client has to follow.
      int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("end of chain", "text/plain");
      } else {
        res.set_redirect("/r/" + std::to_string(n - 1));
      }
    });
    server_.Get("/go", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("to"));
    });
    // /big?n=N&chunked=1: N bytes, with or without a declared length.
    server_.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
      size_t n = std::stoul(req.get_param_value("n"));
      if (req.get_param_value("chunked") != "1") {
        res.set_content(std::string(n, 'x'), "application/octet-stream");
        return;
      }
      // Chunked answers carry no Content-Length, so the client cannot refuse them from the header
      // and has to count what arrives.
      res.set_chunked_content_provider("application/octet-stream",
                                       [n](size_t offset, httplib::DataSink& sink) {
                                         // At most 300 bytes at a time, the last piece being the
                                         // remainder: 1001 bytes go out as 300, 300, 300 and 101.
                                         // A cap of 1000 is thus crossed in the middle of a
                                         // transfer.
                                         std::string chunk(std::min<size_t>(300, n - offset), 'x');
                                         // The write fails once the client has hung up, and
                                         // returning false ends the response.
                                         if (!sink.write(chunk.data(), chunk.size())) return false;
                                         if (offset + chunk.size() >= n) sink.done();
                                         return true;
                                       });
    });
    // /served/NAME: bytes a test put in served_.
    server_.Get(R"(/served/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while tests fill the map from theirs. A name nobody
      // stored answers with an empty body, because operator[] adds an empty string.
      std::lock_guard lock(servedMutex_);
      res.set_content(served_[req.matches[1]], "application/octet-stream");
    });
    // An undeclared stream far larger than any cap; counts what it managed to send.
    server_.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](size_t offset, httplib::DataSink& sink) {
                                         std::string chunk(size_t{16} * 1024, 'x');
                                         if (!sink.write(chunk.data(), chunk.size())) return false;
                                         // Counts bytes handed to the socket, which may include
                                         // some still in the system's buffers that the client
                                         // never read.
                                         streamed_ += chunk.size();
                                         if (offset + chunk.size() >= kStreamLimit) sink.done();
                                         return true;
                                       });
    });
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Runs "frames" (Poll and a short sleep) until the callback arrives.
  static Outcome Fetch(const std::string& url, HttpKind kind = HttpKind::Text) {
    Outcome out;
    Http::Get(url, kind, [&out](const HttpResponse& r) {
      out.done = true;
      out.response = r;
    });
    PumpUntil([&] { return out.done; }, &out.frames);
    return out;
  }

  static void PumpUntil(const std::function<bool()>& finished, int* frames = nullptr) {
    // The condition is tested before each Poll, so nothing is pumped once the answer is there.
    // With at least 1 ms of sleep a frame, the limit of 20000 frames lasts 20 seconds or more,
    // well beyond the 8 second total time-out from SetUp.
    for (int i = 0; i < kMaxFrames && !finished(); ++i) {
      Http::Poll();
      if (frames != nullptr) ++*frames;
      std::this_thread::sleep_for(1ms);
    }
  }

  bool WarnedAbout(const std::string& url) {
    std::lock_guard lock(logMutex_);
    for (const auto& line : warnings_) {
      if (line.find(url) != std::string::npos) return true;
    }
    return false;
  }

  httplib::Server server_;
  // Must be joined before the fixture is destroyed, as destroying a joinable std::thread ends the
  // program. TearDown sees to that through StopServer.
  std::thread serverThread_;
  int port_ = 0;
  std::atomic<size_t> streamed_{0};
  std::mutex servedMutex_;
  std::map<std::string, std::string> served_;
  int sink_ = 0;
  std::mutex logMutex_;
  std::vector<std::string> warnings_;
};

TEST_F(HttpTest, DeliversBodiesByteForByte) {
  struct Case {
    const char* path;
    HttpKind kind;
    long status;
    std::string body;
  };
  // A 204 has no body and is still a success: neither error flag may be set for it.
  const Case cases[] = {
      {"/text", HttpKind::Text, 200, "hello from the grill"},
      {"/image", HttpKind::Image, 200, ImageBytes()},
      {"/empty", HttpKind::Text, 204, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome out = Fetch(Url(c.path), c.kind);
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.response.isNetworkError) << out.response.error;
    EXPECT_FALSE(out.response.isHttpError);
    EXPECT_EQ(out.response.status, c.status);
    EXPECT_EQ(out.response.body, c.body);
  }
  // A request counts as in flight until its callback has been delivered, so the count must be back
  // at zero here.
  EXPECT_EQ(Http::InFlight(), 0u);
}

// A picture becomes a texture only when it downloaded and decoded.
TEST_F(HttpTest, TextureDownloadGivesATextureOnlyForAPicture) {
  struct Case {
    const char* path;
    bool texture;
  };
  // /text downloads without an error but does not decode, and the 404 is an HTTP error. In both
  // cases the callback still runs, with a null texture, which is why `done` is kept apart from
  // `got`.
  const Case cases[] = {{"/png", true}, {"/text", false}, {"/status/404", false}};
  for (const Case& c : cases) {
    bool done = false;
    std::shared_ptr<Texture> got;
    TextureDownload::Get(Url(c.path), [&](const HttpResponse&, std::shared_ptr<Texture> t) {
      done = true;
      got = std::move(t);
    });
    PumpUntil([&] { return done; });
    ASSERT_TRUE(done) << c.path;
    EXPECT_EQ(got != nullptr, c.texture) << c.path;
    if (got) {
      EXPECT_EQ(got->width, 3);
      EXPECT_EQ(got->height, 2);
    }
  }
}

// A downloaded picture is refused from its header alone when it claims too many pixels, so a
// few bytes can never make the game decode gigabytes; GIFs are refused because their frames
// may be larger than their header says.
TEST_F(HttpTest, DownloadedPictureIsCheckedBeforeAnythingIsDecoded) {
  Http::Limits limits = Http::GetLimits();
  // Raised from 4000 bytes so that a test picture is judged by its header and not turned away by
  // the size cap first.
  limits.imageCap = size_t{64} * 1024;
  Http::SetLimits(limits);
  struct Case {
    const char* name;
    std::string bytes;
    bool texture;
    const char* why;  // in the warning when refused
  };
  // The limit holds for each side and not for the area: 2049 x 16 is just 32784 pixels, far fewer
  // than the 4194304 of the accepted 2048 x 2048, and is refused all the same. The GIF is given
  // its length of 14 because it contains zero bytes, at which a plain C string would end.
  const Case cases[] = {
      {"small", testing::TempAssets::Png(3, 2), true, ""},
      {"largest", testing::TempAssets::PngClaiming(2048, 2048), true, ""},
      {"wide", testing::TempAssets::PngClaiming(2049, 16), false, "more than 2048 x 2048"},
      {"tall", testing::TempAssets::PngClaiming(16, 2049), false, "more than 2048 x 2048"},
      {"bomb", testing::TempAssets::PngClaiming(65535, 65535), false, "65535 x 65535"},
      {"gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), false, "not a PNG"},
      {"text", "<html>not here</html>", false, "not a PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The lock ends with this block, before the request starts. The handler takes the same
      // mutex, and holding it through the pump would leave both sides waiting.
      std::lock_guard lock(servedMutex_);
      served_[c.name] = c.bytes;
    }
    bool done = false;
    std::shared_ptr<Texture> got;
    std::string url = Url(std::string("/served/") + c.name);
    TextureDownload::Get(url, [&](const HttpResponse&, std::shared_ptr<Texture> t) {
      done = true;
      got = std::move(t);
    });
    PumpUntil([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_EQ(got != nullptr, c.texture);
    if (!c.texture) {
      std::lock_guard lock(logMutex_);
      ASSERT_FALSE(warnings_.empty());
      // The newest warning must name this case's own address, so a warning left by an earlier case
      // cannot satisfy the check.
      EXPECT_NE(warnings_.back().find(url), std::string::npos) << warnings_.back();
      EXPECT_NE(warnings_.back().find(c.why), std::string::npos) << warnings_.back();
    }
  }
}

// The work on an answer runs off the main thread, and transfers go on while it does; its
// callback still runs on the main thread, inside Poll.
TEST_F(HttpTest, PrepareRunsOffTheMainThreadWithoutHoldingUpOthers) {
  const std::thread::id main = std::this_thread::get_id();
  // Keeps the first request's Prepare blocked until the test lets go. If preparing held up
  // transfers or ran inside Poll, the second request could never finish and the pump below would
  // not see it.
  std::atomic<bool> prepareMayFinish{false};
  std::thread::id preparedOn, calledOn;
  bool slowDone = false, quickDone = false;
  Http::Get(
      Url("/text"), HttpKind::Text,
      [&](const HttpResponse& r) {
        calledOn = std::this_thread::get_id();
        slowDone = r.body == "hello from the grill";
      },
      [&](const HttpResponse&) {
        preparedOn = std::this_thread::get_id();
        while (!prepareMayFinish) std::this_thread::sleep_for(1ms);
      });
  Http::Get(Url("/text"), HttpKind::Text, [&](const HttpResponse&) { quickDone = true; });
  PumpUntil([&] { return quickDone; });
  EXPECT_TRUE(quickDone);
  EXPECT_FALSE(slowDone) << "its callback waits for its Prepare";
  // Has to be set before pumping again, as the callback cannot come while its Prepare is still
  // waiting. The thread ids are read after that callback, when both have been written.
  prepareMayFinish = true;
  PumpUntil([&] { return slowDone; });
  EXPECT_TRUE(slowDone);
  EXPECT_NE(preparedOn, main);
  EXPECT_EQ(calledOn, main);
}

// Every world delivers answers at the start of its frames: no loop has to remember Poll.
TEST_F(HttpTest, WorldFramesDeliverAnswers) {
  World world;
  bool done = false;
  Http::Get(Url("/text"), HttpKind::Text, [&](const HttpResponse&) { done = true; });
  // Written out without PumpUntil, which calls Poll itself and would hide a Step that does not.
  for (int i = 0; i < kMaxFrames && !done; ++i) {
    world.Step(1.0 / 60);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(done);
}

// The server does send "error page" with these statuses, so the empty body shows that the client
// discards it. The caller gets the status and an error text, and the log gets a warning with the
// address.
TEST_F(HttpTest, ErrorStatusIsHttpErrorWithoutBodyAndIsLogged) {
  for (long status : {404L, 500L}) {
    SCOPED_TRACE(status);
    std::string url = Url("/status/" + std::to_string(status));
    Outcome out = Fetch(url);
    ASSERT_TRUE(out.done);
    EXPECT_TRUE(out.response.isHttpError);
    EXPECT_FALSE(out.response.isNetworkError);
    EXPECT_EQ(out.response.status, status);
    EXPECT_TRUE(out.response.body.empty());
    EXPECT_FALSE(out.response.error.empty());
    EXPECT_TRUE(WarnedAbout(url));
  }
}

TEST_F(HttpTest, ConnectionRefusedIsNetworkError) {
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/text";
  Outcome out = Fetch(url);
  ASSERT_TRUE(out.done);
  EXPECT_TRUE(out.response.isNetworkError);
  EXPECT_FALSE(out.response.isHttpError);
  EXPECT_FALSE(out.response.error.empty());
  EXPECT_TRUE(WarnedAbout(url));
}

// The game keeps drawing frames while a server sits on the request until the time-out.
TEST_F(HttpTest, SilentServerTimesOutWhileFramesKeepComing) {
  SilentListener silent;
  Http::Limits limits = Http::GetLimits();
  // The connection itself succeeds, so the connect time-out does not apply. The total time-out of
  // 300 ms is what ends this request.
  limits.totalTimeoutMs = 300;
  Http::SetLimits(limits);
  Outcome out = Fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/text");
  ASSERT_TRUE(out.done);
  EXPECT_TRUE(out.response.isNetworkError);
  EXPECT_TRUE(out.response.body.empty());
  EXPECT_NE(out.response.error.find("timed out"), std::string::npos) << out.response.error;
  // A Get or Poll that waited for the server would use up the whole 300 ms within a single frame.
  // More than one frame means both returned while the request was pending.
  EXPECT_GT(out.frames, 1);
}

TEST_F(HttpTest, SizeCapDependsOnKindAndDeclaredOrStreamedLength) {
  struct Case {
    HttpKind kind;
    size_t size;
    bool ok;
  };
  // The cap is inclusive: exactly 1000 bytes of text pass and 1001 do not. The loop below sends
  // each size with and without a declared length, and both ways must agree. A refused body arrives
  // empty, not cut to the cap.
  const Case cases[] = {
      {HttpKind::Text, kTextCap, true},        {HttpKind::Text, kTextCap + 1, false},
      {HttpKind::Image, kTextCap + 1, true},   {HttpKind::Image, kImageCap, true},
      {HttpKind::Image, kImageCap + 1, false},
  };
  for (const auto& c : cases) {
    for (const char* chunked : {"0", "1"}) {
      SCOPED_TRACE(std::to_string(c.size) + (c.kind == HttpKind::Image ? " image" : " text") +
                   " chunked=" + chunked);
      Outcome out = Fetch(Url("/big?n=" + std::to_string(c.size) + "&chunked=" + chunked), c.kind);
      ASSERT_TRUE(out.done);
      EXPECT_EQ(out.response.isNetworkError, !c.ok) << out.response.error;
      EXPECT_EQ(out.response.body.size(), c.ok ? c.size : 0u);
      if (!c.ok) {
        EXPECT_NE(out.response.error.find("larger than"), std::string::npos);
      }
    }
  }
}

// The transfer stops at the cap; the server does not get to push the whole stream.
TEST_F(HttpTest, OversizedStreamIsCutOffEarly) {
  Outcome out = Fetch(Url("/stream"));
  ASSERT_TRUE(out.done);
  EXPECT_TRUE(out.response.isNetworkError);
  EXPECT_NE(out.response.error.find("larger than"), std::string::npos) << out.response.error;
  // Both sides must have stopped before the counter is read, or it could still be growing. A
  // quarter of the limit, 16 MiB, leaves ample room for socket buffers above the cap of 1000
  // bytes.
  Http::Shutdown();
  StopServer();
  EXPECT_LT(streamed_.load(), kStreamLimit / 4);
}

TEST_F(HttpTest, RedirectsAreLimitedInCountAndScheme) {
  SilentListener silent;
  struct Case {
    std::string path;
    bool ok;
  };
  // Three redirects are followed and a fourth is an error. A redirect that changes to file or ftp
  // fails at once, although the first address was plain http.
  const Case cases[] = {
      {"/r/2", true},
      {"/r/3", true},
      {"/r/4", false},
      {"/go?to=file:///etc/passwd", false},
      {"/go?to=ftp://127.0.0.1:" + std::to_string(silent.port()) + "/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome out = Fetch(Url(c.path));
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.response.isNetworkError, !c.ok) << out.response.error;
    EXPECT_EQ(out.response.body, c.ok ? "end of chain" : "");
  }
  EXPECT_FALSE(silent.HasConnection(0)) << "a redirect to ftp must not be followed";
}

TEST_F(HttpTest, OtherSchemesFailWithoutTouchingTheNetwork) {
  SilentListener silent;
  std::string hostPort = "127.0.0.1:" + std::to_string(silent.port());
  // Besides foreign schemes the list has addresses that are merely malformed: no scheme, a single
  // slash, and an empty string. They are reported as network errors like the rest, with no
  // exception and no callback left out.
  const std::string urls[] = {
      "file:///etc/passwd",
      "ftp://" + hostPort + "/",
      "gopher://" + hostPort + "/",
      hostPort + "/text",  // no scheme at all
      "http:/" + hostPort + "/text",
      "",
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    bool ran = false;
    HttpResponse got;
    Http::Get(url, HttpKind::Text, [&](const HttpResponse& r) {
      ran = true;
      got = r;
    });
    // Even a request refused straight away is reported later, from Poll. A caller can thus store
    // the id that Get returns before its callback can possibly run.
    EXPECT_FALSE(ran) << "callbacks only run inside Poll";
    PumpUntil([&] { return ran; });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(got.isNetworkError);
    EXPECT_TRUE(got.body.empty());
    EXPECT_FALSE(got.error.empty());
  }
  EXPECT_FALSE(silent.HasConnection(0));
}

// Transfers run side by side: a stuck one does not hold up the next.
TEST_F(HttpTest, StuckRequestDoesNotBlockOthers) {
  SilentListener silent;
  bool stuckRan = false;
  Http::Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", HttpKind::Text,
            [&](const HttpResponse&) { stuckRan = true; });
  Outcome out = Fetch(Url("/text"));
  ASSERT_TRUE(out.done);
  EXPECT_EQ(out.response.body, "hello from the grill");
  EXPECT_FALSE(stuckRan);
  // The stuck request is still waiting, and its callback refers to a local of this test. The
  // Shutdown in TearDown drops it after that local has gone, which works because Shutdown runs no
  // callbacks.
  EXPECT_EQ(Http::InFlight(), 1u);
}

TEST_F(HttpTest, CancelledCallbackNeverRuns) {
  bool ran = false;
  int id = Http::Get(Url("/text"), HttpKind::Text, [&](const HttpResponse&) { ran = true; });
  // Without a Poll nothing is delivered, so the request stays in flight through the sleep below
  // even when its answer has already come in.
  EXPECT_EQ(Http::InFlight(), 1u);
  // Give the answer time to arrive and be queued before cancelling.
  std::this_thread::sleep_for(50ms);
  Http::Cancel(id);
  EXPECT_EQ(Http::InFlight(), 0u);
  // A complete later request and ten more polls give the cancelled answer plenty of chances to
  // surface if it were still queued.
  Outcome later = Fetch(Url("/text"));
  ASSERT_TRUE(later.done);
  for (int i = 0; i < 10; ++i) Http::Poll();
  EXPECT_FALSE(ran);
}

// Cancel and Shutdown both drop a live connection at once, long before its own time-out.
TEST_F(HttpTest, CancelAndShutdownAbortLiveTransfer) {
  struct Case {
    const char* name;
    std::function<void(int id)> action;
  };
  // Shutdown stands last, so the request after the loop directly follows it and shows that the
  // client can start again.
  const Case cases[] = {
      {"cancel", [](int id) { Http::Cancel(id); }},
      {"shutdown", [](int) { Http::Shutdown(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Http::Limits limits = Http::GetLimits();
    // Ten minutes for both, so that within the test nothing but the action itself can end the
    // connection.
    limits.connectTimeoutMs = limits.totalTimeoutMs = 10L * 60 * 1000;
    Http::SetLimits(limits);
    SilentListener silent;
    bool ran = false;
    int id = Http::Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", HttpKind::Text,
                       [&](const HttpResponse&) { ran = true; });
    ASSERT_TRUE(silent.HasConnection(30000));
    int conn = silent.Accept();
    ASSERT_GE(conn, 0);
    timeval guard{30, 0};  // turns a hang into a failure
    // With this a recv that gets nothing returns -1 after 30 seconds instead of blocking for good.
    setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    std::string request;
    char buf[512];
    // Reads up to the blank line that ends the request's headers, in pieces, since TCP may split
    // them. Bytes left unread would be returned by the recv after the action and be mistaken for
    // an open connection.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(conn, buf, sizeof buf, 0);
      ASSERT_GT(n, 0);
      request.append(buf, static_cast<size_t>(n));
    }
    c.action(id);
    // recv returns 0 when the other side has closed the connection in an orderly way; a time-out
    // would give -1.
    EXPECT_EQ(recv(conn, buf, sizeof buf, 0), 0) << "client should have closed the connection";
    close(conn);
    // A callback wrongly kept would run here, while `ran` still exists.
    Http::Poll();
    EXPECT_FALSE(ran);
    EXPECT_EQ(Http::InFlight(), 0u);
  }
  // The worker comes back for the next request after Shutdown.
  Outcome out = Fetch(Url("/text"));
  ASSERT_TRUE(out.done);
  EXPECT_EQ(out.response.body, "hello from the grill");
}

}  // namespace
}  // namespace engine
