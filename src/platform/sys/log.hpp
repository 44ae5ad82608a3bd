#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One process-wide log. Sinks receive every line; the headless runner adds one that prints
// "<frame>\t<I|W|E>\t<message>", tests add one that records.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Appends every line to a file as well; false when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Mirror lines to stderr (the default for the windowed game) or not.
  static void SetConsole(bool on);

  static char LevelLetter(LogLevel level);
};

}  // namespace engine
