#pragma once
// The transfer library, opened with the first request (CurlLibrary::Open), so that a run that
// never fetches anything maps none of it and its own dependencies. In the file that includes
// this one, each function named below is called through the table the loader fills.
#include <curl/curl.h>

#include <string>

// clang-format off
#define COALSIDE_CURL(X) \
  X(curl_easy_cleanup) \
  X(curl_easy_getinfo) \
  X(curl_easy_init) \
  X(curl_easy_setopt) \
  X(curl_easy_strerror) \
  X(curl_global_init) \
  X(curl_multi_add_handle) \
  X(curl_multi_cleanup) \
  X(curl_multi_info_read) \
  X(curl_multi_init) \
  X(curl_multi_perform) \
  X(curl_multi_poll) \
  X(curl_multi_remove_handle) \
  X(curl_multi_wakeup)
// clang-format on

namespace engine {

struct CurlLibrary {
// The argument is a function's name, not an expression.
#define COALSIDE_CURL_SLOT(name) \
  decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  COALSIDE_CURL(COALSIDE_CURL_SLOT)
#undef COALSIDE_CURL_SLOT

  // Opens the library and binds the table the first time; false when it cannot, and why()
  // then names the library or the function missing. The answer stays the same for the run.
  static bool Open();
  static const std::string& why();
};

extern CurlLibrary g_curl;

}  // namespace engine

#ifndef COALSIDE_CURL_LIBRARY_TABLE
// The header's own checking macros give way to the table.
#undef curl_easy_setopt
#undef curl_easy_getinfo
// clang-format off
#define curl_easy_cleanup (::engine::g_curl.curl_easy_cleanup)
#define curl_easy_getinfo (::engine::g_curl.curl_easy_getinfo)
#define curl_easy_init (::engine::g_curl.curl_easy_init)
#define curl_easy_setopt (::engine::g_curl.curl_easy_setopt)
#define curl_easy_strerror (::engine::g_curl.curl_easy_strerror)
#define curl_global_init (::engine::g_curl.curl_global_init)
#define curl_multi_add_handle (::engine::g_curl.curl_multi_add_handle)
#define curl_multi_cleanup (::engine::g_curl.curl_multi_cleanup)
#define curl_multi_info_read (::engine::g_curl.curl_multi_info_read)
#define curl_multi_init (::engine::g_curl.curl_multi_init)
#define curl_multi_perform (::engine::g_curl.curl_multi_perform)
#define curl_multi_poll (::engine::g_curl.curl_multi_poll)
#define curl_multi_remove_handle (::engine::g_curl.curl_multi_remove_handle)
#define curl_multi_wakeup (::engine::g_curl.curl_multi_wakeup)
// clang-format on
#endif
