#include "platform/sys/application.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sys/log.hpp"

extern char** environ;

namespace engine {

bool Application::DesktopOpener(const std::string& url) {
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  // The opener hands over to the browser and returns; reap it off the main thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

std::string Application::SystemLocale() {
  if (localeSource_) return localeSource_();
  // POSIX order: the first of these that is set and not empty names the messages' language.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "";
}

bool Application::IsOpenableUrl(std::string_view url) {
  std::string lower(url.substr(0, 10));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto starts = [&](std::string_view p) { return lower.rfind(p, 0) == 0 && url.size() > p.size(); };
  // Control characters and spaces have no place in a link handed to another program.
  bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  return clean && (starts("http://") || starts("https://") || starts("market://"));
}

bool Application::OpenURL(std::string_view url) {
  std::string text(url);
  if (!IsOpenableUrl(text)) {
    Log::Warning("Not opening a link that is not http, https or market: " + text);
    return false;
  }
  if (!opener_) {
    Log::Info("open " + text);
    return true;
  }
  bool ok = opener_(text);
  if (!ok) Log::Warning("Could not open " + text);
  return ok;
}

}  // namespace engine
