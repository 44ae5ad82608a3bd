// HTTP in a browser: the same asynchronous GET, run by the browser's fetch instead of a libcurl
// worker. Results wait in a queue until Poll(), as they do natively. The browser follows
// redirects itself and connects as it sees fit, so the redirect limit and the connect time-out
// do not apply here; the total time-out and the size caps do.
#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <string_view>

#include "platform/net/http.hpp"
#include "platform/sys/log.hpp"

extern "C" {
void web_fetch_start(int id, const char* url, int totalMs, int cap);
void web_fetch_cancel(int id);
int web_fetch_online();
}

namespace engine {
namespace {

struct Result {
  int id;
  std::string url;
  HttpResponse response;
};

struct Transfer {
  std::string url;
  Http::Prepare prepare;
};

struct State {
  int nextId = 1;
  Http::Limits limits;
  std::map<int, Http::Callback> callbacks;
  std::map<int, Transfer> transfers;  // in flight
  std::deque<Result> results;
  std::optional<NetworkReachability> reachability;
};

State& GetState() {
  // Not reset: the transfers in flight; the page runs the game once.
  static State state;
  return state;
}

bool AllowedScheme(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

int Http::Get(const std::string& url, HttpKind kind, Callback callback, Prepare prepare) {
  State& s = GetState();
  const int id = s.nextId++;
  s.callbacks.emplace(id, std::move(callback));
  if (!AllowedScheme(url)) {
    Result r{id, url, {}};
    r.response.isNetworkError = true;
    r.response.error = "unsupported URL scheme (http and https only)";
    s.results.push_back(std::move(r));
    return id;
  }
  Transfer& t = s.transfers[id];
  t.url = url;
  t.prepare = std::move(prepare);
  const size_t cap = kind == HttpKind::Image ? s.limits.imageCap : s.limits.textCap;
  web_fetch_start(id, url.c_str(), static_cast<int>(s.limits.totalTimeoutMs),
                  static_cast<int>(std::min<size_t>(cap, 0x7fffffff)));
  return id;
}

void Http::Cancel(int id) {
  State& s = GetState();
  if (s.callbacks.erase(id) == 0) return;
  if (s.transfers.erase(id)) web_fetch_cancel(id);
}

void Http::Poll() {
  State& s = GetState();
  std::deque<Result> ready;
  ready.swap(s.results);
  for (auto& r : ready) {
    auto it = s.callbacks.find(r.id);
    if (it == s.callbacks.end()) continue;
    Callback callback = std::move(it->second);
    s.callbacks.erase(it);
    if (r.response.isNetworkError || r.response.isHttpError)
      Log::Warning("HTTP GET " + r.url + " failed: " + r.response.error);
    if (callback) callback(r.response);
  }
}

void Http::Shutdown() {
  State& s = GetState();
  for (auto& [id, transfer] : s.transfers) web_fetch_cancel(id);
  s.transfers.clear();
  s.callbacks.clear();
  s.results.clear();
}

NetworkReachability Http::Reachability() {
  if (auto answer = GetState().reachability) return *answer;
  return web_fetch_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

void Http::OverrideReachability(std::optional<NetworkReachability> answer) {
  GetState().reachability = answer;
}

void Http::SetLimits(const Limits& limits) {
  GetState().limits = limits;
}
Http::Limits Http::GetLimits() {
  return GetState().limits;
}
size_t Http::InFlight() {
  return GetState().callbacks.size();
}

}  // namespace engine

// Called by web_fetch.js when a transfer ends; the bytes are copied before it returns.
extern "C" __attribute__((used)) void web_http_arrived(int id, int status, int networkError,
                                                       const char* bytes, int length,
                                                       const char* reason) {
  using namespace engine;
  State& s = GetState();
  auto transfer = s.transfers.find(id);
  if (transfer == s.transfers.end()) return;
  Transfer t = std::move(transfer->second);
  s.transfers.erase(transfer);
  Result r{id, t.url, {}};
  r.response.status = status;
  if (networkError) {
    r.response.isNetworkError = true;
    r.response.error = reason;
  } else if (status >= 400) {
    r.response.isHttpError = true;
    r.response.error = "HTTP status " + std::to_string(status);
  } else {
    r.response.body.assign(bytes, static_cast<size_t>(length));
    // The page has one thread: the work a worker would do runs as the answer comes in, before
    // the callback is queued. A Prepare that throws leaves the answer unprepared.
    if (t.prepare) {
      try {
        t.prepare(r.response);
      } catch (const std::exception& e) {
        Log::Warning("HTTP GET " + t.url + ": preparing the answer failed: " + e.what());
      }
    }
  }
  s.results.push_back(std::move(r));
}
