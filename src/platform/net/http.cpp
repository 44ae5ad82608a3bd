#include "platform/net/http.hpp"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/net/curl_library.hpp"
#include "platform/net/network_interfaces.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"

#ifndef COALSIDE_VERSION
#define COALSIDE_VERSION "dev"
#endif

namespace engine {
namespace {

// How long the worker sleeps in curl when nothing happens; any Get, Cancel or Shutdown wakes it
// at once, so this only bounds how stale curl's own timers may get.
constexpr int kIdleWaitMs = 1000;

struct Request {
  int id = 0;
  std::string url;
  size_t cap = 0;
  Http::Limits limits;
  Http::Prepare prepare;
};

struct Result {
  int id = 0;
  std::string url;
  HttpResponse response;
  Http::Prepare prepare;  // still to run on the preparing worker
};

// A transfer owned by the worker thread only.
struct Transfer {
  Request request;
  CURL* easy = nullptr;
  std::string body;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

struct State {
  std::mutex mutex;
  Http::Limits limits;
  int nextId = 1;
  std::map<int, Http::Callback> callbacks;  // a request is in flight while it is here
  std::vector<Request> pending;             // waiting for the worker to pick up
  std::vector<int> cancels;                 // ids the worker must abort
  std::deque<Result> preparing;             // answered, waiting for their Prepare
  std::deque<Result> results;               // finished, waiting for Poll
  bool stopping = false;
  CURLM* multi = nullptr;
  std::thread worker;
  std::thread preparer;
  std::condition_variable prepareWake;

  // Serialises starting and stopping the worker; never taken by the worker itself.
  std::mutex lifecycle;
};

// Leaked on purpose: a joinable thread in a static destructor would terminate the program if
// the game exits without Shutdown.
State& GetState() {
  // Not reset: the worker and its queue, which Http::Shutdown ends and empties.
  static State* state = new State;
  return *state;
}

bool AllowedScheme(const std::string& url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Stop receiving the moment the cap is passed rather than buffering a huge answer.
  if (t->body.size() + n > t->request.cap) {
    t->overCap = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

CURL* MakeEasy(Transfer& t) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return nullptr;
  const Http::Limits& l = t.request.limits;
  curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, l.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
  // A declared length over the cap is refused before the body starts.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.cap));
  // Error statuses end the transfer at the headers; their bodies are of no use to the game.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "CoalsideCounter/" COALSIDE_VERSION);
  return easy;
}

HttpResponse Finish(Transfer& t, CURLcode code) {
  HttpResponse r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (code == CURLE_OK && r.status < 400) {
    r.body = std::move(t.body);
    return r;
  }
  if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && r.status >= 400)) {
    r.isHttpError = true;
    r.error = "HTTP status " + std::to_string(r.status);
    return r;
  }
  r.isNetworkError = true;
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "response larger than " + std::to_string(t.request.cap) + " bytes";
  } else if (t.errorText[0] != '\0') {
    r.error = t.errorText;
  } else {
    r.error = curl_easy_strerror(code);
  }
  return r;
}

Result NetworkFailure(const Request& request, std::string reason) {
  Result out{request.id, request.url, {}};
  out.response.isNetworkError = true;
  out.response.error = std::move(reason);
  return out;
}

void RunWorker(State& s) {
  CURLM* multi = s.multi;
  std::map<int, std::unique_ptr<Transfer>> active;
  auto drop = [&](std::map<int, std::unique_ptr<Transfer>>::iterator it) {
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    return active.erase(it);
  };

  for (;;) {
    std::vector<Request> adds;
    std::vector<int> cancels;
    {
      std::lock_guard lock(s.mutex);
      if (s.stopping) break;
      adds.swap(s.pending);
      cancels.swap(s.cancels);
    }
    std::vector<Result> failed;
    for (auto& request : adds) {
      auto t = std::make_unique<Transfer>();
      t->request = std::move(request);
      t->easy = MakeEasy(*t);
      if (t->easy == nullptr || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        if (t->easy != nullptr) curl_easy_cleanup(t->easy);
        failed.push_back(NetworkFailure(t->request, "could not start the transfer"));
        continue;
      }
      int id = t->request.id;
      active.emplace(id, std::move(t));
    }
    // Added first so that a Cancel racing with the hand-over still finds its transfer.
    for (int id : cancels) {
      auto it = active.find(id);
      if (it != active.end()) drop(it);
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<Result> done = std::move(failed);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      CURLcode code = msg->data.result;
      auto it = active.find(t->request.id);
      done.push_back({t->request.id, t->request.url, Finish(*t, code), t->request.prepare});
      drop(it);
    }
    if (!done.empty()) {
      std::lock_guard lock(s.mutex);
      for (auto& r : done) {
        bool good = !r.response.isNetworkError && !r.response.isHttpError;
        if (r.prepare && good) {
          s.preparing.push_back(std::move(r));
        } else {
          r.prepare = nullptr;
          s.results.push_back(std::move(r));
        }
      }
      if (!s.preparing.empty()) s.prepareWake.notify_one();
    }
    curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
  }

  // Removing a handle closes its connection at once, whatever the server is doing.
  for (auto it = active.begin(); it != active.end();) it = drop(it);
}

void RunPreparer(State& s) {
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.prepareWake.wait(lock, [&] { return s.stopping || !s.preparing.empty(); });
    if (s.stopping) break;
    Result r = std::move(s.preparing.front());
    s.preparing.pop_front();
    // Cancelled meanwhile: nobody wants the work.
    if (!s.callbacks.contains(r.id)) continue;
    lock.unlock();
    // A Prepare that throws leaves its result unprepared, which its callback must expect anyway.
    try {
      r.prepare(r.response);
    } catch (...) {
    }
    r.prepare = nullptr;
    lock.lock();
    s.results.push_back(std::move(r));
  }
}

void EnsureWorker(State& s) {
  // Not reset: the HTTP library is set up once in a process.
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::lock_guard life(s.lifecycle);
  std::lock_guard lock(s.mutex);
  if (s.worker.joinable()) return;
  s.multi = curl_multi_init();
  s.stopping = false;
  s.worker = std::thread([&s] { RunWorker(s); });
  s.preparer = std::thread([&s] { RunPreparer(s); });
}

void Wake(State& s) {
  std::lock_guard lock(s.mutex);
  if (s.multi != nullptr) curl_multi_wakeup(s.multi);
}

}  // namespace

int Http::Get(const std::string& url, HttpKind kind, Callback callback, Prepare prepare) {
  State& s = GetState();
  Request request;
  {
    std::lock_guard lock(s.mutex);
    request.id = s.nextId++;
    request.url = url;
    request.limits = s.limits;
    request.cap = kind == HttpKind::Image ? s.limits.imageCap : s.limits.textCap;
    request.prepare = std::move(prepare);
    s.callbacks.emplace(request.id, std::move(callback));
    if (!AllowedScheme(url)) {
      s.results.push_back(NetworkFailure(request, "unsupported URL scheme (http and https only)"));
      return request.id;
    }
    // Without the transfer library the game plays on offline, each request failing as if the
    // network were down.
    if (!CurlLibrary::Open()) {
      s.results.push_back(
          NetworkFailure(request, "no network library (" + CurlLibrary::why() + ")"));
      return request.id;
    }
  }
  EnsureWorker(s);
  {
    std::lock_guard lock(s.mutex);
    s.pending.push_back(request);
  }
  Wake(s);
  return request.id;
}

void Http::Cancel(int id) {
  State& s = GetState();
  {
    std::lock_guard lock(s.mutex);
    if (s.callbacks.erase(id) == 0) return;
    auto it = std::find_if(s.pending.begin(), s.pending.end(),
                           [id](const Request& r) { return r.id == id; });
    if (it != s.pending.end()) {
      s.pending.erase(it);
      return;
    }
    s.cancels.push_back(id);
  }
  Wake(s);
}

void Http::Poll() {
  State& s = GetState();
  // Called every frame: most have nothing to deliver, and an empty queue costs no allocation.
  std::unique_lock take(s.mutex);
  if (s.results.empty()) return;
  std::deque<Result> ready;
  ready.swap(s.results);
  take.unlock();
  for (auto& r : ready) {
    Callback callback;
    {
      std::lock_guard lock(s.mutex);
      auto it = s.callbacks.find(r.id);
      // Cancelled (or dropped by Shutdown) after the result was queued.
      if (it == s.callbacks.end()) continue;
      callback = std::move(it->second);
      s.callbacks.erase(it);
    }
    if (r.response.isNetworkError || r.response.isHttpError) {
      Log::Warning("HTTP GET " + r.url + " failed: " + r.response.error);
    }
    // Runs without the lock so the callback may start or cancel requests.
    if (callback) callback(r.response);
  }
}

void Http::Shutdown() {
  State& s = GetState();
  std::lock_guard life(s.lifecycle);
  std::thread worker, preparer;
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
    worker = std::move(s.worker);
    preparer = std::move(s.preparer);
    multi = s.multi;
    if (multi != nullptr) curl_multi_wakeup(multi);
    s.prepareWake.notify_all();
  }
  if (worker.joinable()) worker.join();
  // Waits for a Prepare under way; it is bounded by the caps it was given.
  if (preparer.joinable()) preparer.join();
  std::lock_guard lock(s.mutex);
  if (multi != nullptr) curl_multi_cleanup(multi);
  s.multi = nullptr;
  s.stopping = false;
  s.callbacks.clear();
  s.pending.clear();
  s.cancels.clear();
  s.preparing.clear();
  s.results.clear();
}

namespace {
std::optional<NetworkReachability>& ReachabilityOverride() {
  static std::optional<NetworkReachability> answer;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("Http answer", [] { answer.reset(); });
  return answer;
}
}  // namespace

void Http::OverrideReachability(std::optional<NetworkReachability> answer) {
  ReachabilityOverride() = answer;
}

NetworkReachability Http::Reachability() {
  if (ReachabilityOverride()) return *ReachabilityOverride();
  return NetworkInterfaces::AnyRoutable(NetworkInterfaces::List())
             ? NetworkReachability::ReachableViaLocalAreaNetwork
             : NetworkReachability::NotReachable;
}

void Http::SetLimits(const Limits& limits) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.limits = limits;
}

Http::Limits Http::GetLimits() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.limits;
}

size_t Http::InFlight() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.callbacks.size();
}

// Results reach the game at the start of every frame, whichever loop drives the world.
class HttpDelivery : public WorldService {
 public:
  void OnPhase(Phase phase, World&) override {
    if (phase == Phase::BeginFrame) Http::Poll();
  }
  uint32_t Phases() const override { return PhaseBit(Phase::BeginFrame); }
};
[[maybe_unused]] static const bool registered = (World::RegisterService<HttpDelivery>(-150), true);

}  // namespace engine
