/*
 * Sends each log line to stderr, to an optional file and to the registered sinks. Info, Warning
 * and Error all go through Write, which does the console and file output under the state's mutex
 * and then calls the sinks from a copy. The setters take the same mutex, so a change falls between
 * two lines.
 */
#include "platform/sys/log.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  std::ofstream file;
  bool console = true;
};

LogState& State() {
  // Not reset: each sink and the log file belong to whoever added or opened them.
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

char Log::LevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return 'I';
    case LogLevel::Warning:
      return 'W';
    case LogLevel::Error:
      return 'E';
  }
  return '?';
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  // A view need not end in a zero, which %s needs.
  std::string text(message);
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.console) std::fprintf(stderr, "%c %s\n", LevelLetter(level), text.c_str());
    if (s.file.is_open()) {
      s.file << LevelLetter(level) << '\t' << text << '\n';
      s.file.flush();
    }
    // A sink removed by another thread after this copy can still get this line, so what it refers
    // to must outlive that call.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

bool Log::OpenFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // An ofstream that is already open refuses a second open. If the new path fails, the old file
  // stays closed.
  s.file.close();
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
}

void Log::SetConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

}  // namespace engine
