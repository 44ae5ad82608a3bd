#pragma once
#include <string>
#include <string_view>

#include "platform/sys/process_state.hpp"

namespace engine {

// The app as the system sees it: its identity, quitting, and handing links to the desktop.
class Application {
 public:
  static constexpr const char* kPackageName = "com.coalside.counter";
  static std::string identifier() { return kPackageName; }

  // Asks the main loop to stop after the current frame.
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ResetQuit() { quitRequested_ = false; }

  // Only http, https and market links are opened, through the opener in use. Returns false,
  // with a warning, for anything else.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  // Without an opener (headless runs, tests, bots) a link is only logged as "open <url>" and no
  // program starts; the window sets DesktopOpener.
  using Opener = bool (*)(const std::string& url);
  static void SetOpener(Opener opener) { opener_ = opener; }
  // Starts "xdg-open <url>" with an argument vector, never through a shell.
  static bool DesktopOpener(const std::string& url);

  // Keeps the screen from dimming and locking while on (a level under way), where the system
  // lets the app ask; elsewhere nothing happens.
  using AwakeKeeper = void (*)(bool on);
  static void SetAwakeKeeper(AwakeKeeper keeper) { keeper_ = keeper; }
  static void KeepScreenOn(bool on) {
    if (keeper_) keeper_(on);
  }
  // The language the system asks for ("de_DE.UTF-8", "pt-BR"), empty when it says none. On the
  // desktop it is the environment's LC_ALL, else LC_MESSAGES, else LANG; a browser installs
  // its own source.
  using LocaleSource = std::string (*)();
  static void SetLocaleSource(LocaleSource source) { localeSource_ = source; }
  static std::string SystemLocale();

 private:
  static inline bool quitRequested_ = false;
  static inline Opener opener_ = nullptr;
  static inline AwakeKeeper keeper_ = nullptr;
  static inline LocaleSource localeSource_ = nullptr;
  ENGINE_RESET_STATIC(quitRequested_);
  ENGINE_RESET_STATIC(opener_);
  ENGINE_RESET_STATIC(keeper_);
  ENGINE_RESET_STATIC(localeSource_);
};

}  // namespace engine
