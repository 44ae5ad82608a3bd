#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace coalside {

struct Options {
  bool headless = false;
  int fps = 60;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<uint32_t> seed;
  std::optional<std::string> saveDir;
  std::vector<std::pair<std::string, int32_t>> sets;
  std::optional<std::string> assets;
  std::optional<std::string> input;
  std::optional<std::string> dump;
  std::optional<std::string> log;
  std::optional<std::string> promoServer;
  std::optional<std::string> screenshot;
  std::optional<double> screenshotAt;
  // The autoplay bot, and its seconds between two actions.
  bool autoplay = false;
  std::optional<double> botSpeed;
  // A person-paced hand for the bot: "casual", "practised" or "expert".
  std::optional<std::string> hand;
  // The window's size in screen points; none picks one that suits the desktop.
  std::optional<std::pair<int, int>> window;
  bool version = false;
  bool help = false;

  // Frames a headless run lasts; none means until the game quits.
  std::optional<int64_t> FrameLimit() const;

  // The longest run --seconds or --frames may ask for: a year of game time. No test, tool or
  // soak run comes near it, and even at the highest --fps (10000) its frame count stays far
  // inside the 64-bit frame counter, so S x fps can never overflow.
  static constexpr int64_t kMaxRunSeconds = 365LL * 24 * 60 * 60;
  // A year in frames at this run's --fps.
  int64_t MaxFrames() const;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace coalside
