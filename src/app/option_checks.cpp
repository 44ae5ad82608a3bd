/*
 * Judges option values before a run: a server address by cutting up its text, an input file by its
 * stat record and a scene by looking it up in the build list. Each check stops at the first reason
 * it finds and returns it as a phrase for the caller to put after the option's name. Nothing is
 * opened or contacted, so a pass does not mean that a server answers.
 */
#include "app/option_checks.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/data/content_limits.hpp"

namespace coalside {
namespace {

bool IsHostCharacter(char c) {
  // isalnum is undefined for negative values, which a plain char above 0x7f can have, hence the
  // cast.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// The number must fill the whole text: "80x" stops early at the x, "65536" parses but is out of
// range, and empty text fails.
bool IsPort(std::string_view text) {
  unsigned port = 0;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return !text.empty() && error == std::errc() && at == text.data() + text.size() && port >= 1 &&
         port <= 65535;
}

}  // namespace

std::string CheckPromoServer(std::string_view address) {
  if (address.empty()) return {};
  std::string_view rest;
  for (std::string_view scheme : {"http://", "https://"})
    if (address.substr(0, scheme.size()) == scheme) rest = address.substr(scheme.size());
  if (rest.data() == nullptr) return "needs an http:// or https:// address";
  if (std::any_of(address.begin(), address.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
    return "an address holds no spaces or control characters";
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = authority, port;
  // Brackets come first because an IPv6 host holds colons itself: "[::1]:80" gives inside "::1"
  // and after ":80", where the search for the last colon would rely on there being a port.
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return "the IPv6 host has no closing ']'";
    const std::string_view inside = host.substr(1, close - 1);
    if (inside.empty() || inside.find_first_not_of("0123456789abcdefABCDEF:.") != inside.npos)
      return "the IPv6 host is not an address";
    const std::string_view after = host.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "the host is followed by something else";
    if (!after.empty()) port = after.substr(1);
    if (!after.empty() && !IsPort(port)) return "the port is not a number from 1 to 65535";
    return {};
  }
  if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (!IsPort(port)) return "the port is not a number from 1 to 65535";
  }
  if (host.empty()) return "the address names no host";
  if (!std::all_of(host.begin(), host.end(), IsHostCharacter))
    return "the host holds characters no host name has";
  return {};
}

std::string CheckInputFile(const std::string& path) {
  // stat and not open: opening a FIFO with no writer waits for ever.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? "no such file" : std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  // Only a regular file's st_size is compared, which is why the type tests come before it.
  if (static_cast<unsigned long long>(info.st_size) > engine::limits::kInputBytes)
    return "larger than " + std::to_string(engine::limits::kInputBytes >> 20) + " MB";
  return {};
}

std::string CheckScene(const std::string& name, const std::vector<std::string>& buildList) {
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." ||
      name.find('\0') != std::string::npos)
    return "a scene is named, not a path";
  if (std::find(buildList.begin(), buildList.end(), name) != buildList.end()) return {};
  std::string names;
  for (const std::string& scene : buildList) names += (names.empty() ? "" : ", ") + scene;
  return "there is no such scene; the scenes are " + names;
}

}  // namespace coalside
