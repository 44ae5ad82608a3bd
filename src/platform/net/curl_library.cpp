#define COALSIDE_CURL_LIBRARY_TABLE
#include "platform/net/curl_library.hpp"

#include <mutex>

#include "platform/sys/shared_library.hpp"

namespace engine {

// Not reset: the library stays open for the process, and so do its functions.
CurlLibrary g_curl;

namespace {
struct Opened {
  SharedLibrary library;
  bool bound = false;
};
Opened& State() {
  // Not reset: opened once in a process, as the library's own set-up.
  static Opened opened;
  return opened;
}
}  // namespace

bool CurlLibrary::Open() {
  // Requests may start on any thread.
  // Not reset: opened once in a process, as the library's own set-up.
  static std::once_flag once;
  std::call_once(once, [] {
    SharedLibrary& library = State().library;
    bool ok = library.Open({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
#define COALSIDE_CURL_BIND(name) ok = ok && library.Bind(#name, g_curl.name);
    COALSIDE_CURL(COALSIDE_CURL_BIND)
#undef COALSIDE_CURL_BIND
    State().bound = ok;
  });
  return State().bound;
}

const std::string& CurlLibrary::why() {
  return State().library.why();
}

}  // namespace engine
