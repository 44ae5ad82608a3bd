#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct HttpResponse {
  bool isNetworkError = false;  // could not connect, timed out, too big, bad scheme, ...
  bool isHttpError = false;     // got a status >= 400
  long status = 0;
  std::string error;  // human-readable reason when one of the flags is set
  std::string body;   // bytes as received (empty on error)
};

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

// Picks the size cap: text answers are small, images may be larger.
enum class HttpKind { Text, Image };

// Asynchronous HTTP GET. One worker thread runs every transfer; finished results wait in a
// queue until Poll(), which every world runs at the start of each frame, so callbacks always
// run on the main thread between frames and the caller never waits for the network.
class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  // Work on a good answer that must not hold up a frame (decoding a picture). It runs on a
  // second worker, so transfers go on meanwhile, and its callback is queued when it is done.
  using Prepare = std::function<void(const HttpResponse&)>;

  // Starts a GET and returns its id. Only http:// and https:// are accepted; anything else
  // fails without touching the network (still reported through Poll, never synchronously).
  static int Get(const std::string& url, HttpKind kind, Callback callback, Prepare prepare = {});
  // Aborts the transfer; the callback will not run. Unknown or finished ids are ignored.
  static void Cancel(int id);
  // Runs the callbacks of every result that has arrived since the last call.
  static void Poll();
  // Aborts all transfers, joins the worker and drops every pending callback. A later Get
  // starts a fresh worker.
  static void Shutdown();
  static NetworkReachability Reachability();
  // Tests decide what Reachability answers; nullopt goes back to the interface list.
  static void OverrideReachability(std::optional<NetworkReachability> answer);

  // Every cap on what a server can make the game do, in one place. A request ends, at the
  // latest, when the total time-out has passed since it started.
  struct Limits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 3;
    size_t textCap = size_t{64} * 1024;
    size_t imageCap = size_t{2} * 1024 * 1024;
    // A downloaded picture whose header declares a wider or taller one is never decoded.
    int maxPictureSide = 2048;
  };
  // Applies to requests started afterwards.
  static void SetLimits(const Limits& limits);
  static Limits GetLimits();
  // Requests whose callback is still due (started, not delivered, not cancelled).
  static size_t InFlight();
};

}  // namespace engine
