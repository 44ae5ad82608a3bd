#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/sys/process_state.hpp"

namespace engine {

// Marks a text of the code that players read, so that the check of the tables finds it; the
// text itself is shown through the table like any other.
constexpr const char* PlayerText(const char* english) {
  return english;
}

// The texts of one language, keyed by the text as written in the content and the code (the
// game's own language). Texts are looked up as they are shown, so content and code keep their
// own texts and a change of language reaches every text on the next frame. A text that a
// number or a name completes is an entry with placeholders, "{0}" to "{9}":
// "Coins: {0}" -> "Monedas: {0}" shows "Coins: 120" as "Monedas: 120". A text the table lacks
// is shown as written, with one warning naming it.
class StringTable {
 public:
  using Entries = std::map<std::string, std::string>;

  // Reads strings/<name>.json of the content: { "texts": { "Next": "Siguiente", ... } }.
  // A missing or bad table logs one error line and leaves every text as written; false then.
  static bool Load(const std::string& name);
  static void Use(std::string name, Entries entries);
  // Every text as written.
  static void Clear();
  static const std::string& name() { return name_; }

  // The text as shown; valid until the next call.
  static const std::string& Translate(const std::string& text);

  // One table file; empty with `error` set when it cannot be used.
  static Entries ReadFile(const std::string& fullPath, std::string& error);
  // Does a text with placeholders match `text`? Fills what each placeholder stands for.
  static bool Match(const std::string& pattern, const std::string& text,
                    std::vector<std::string>& values);
  // A text with placeholders filled.
  static std::string Fill(const std::string& pattern, const std::vector<std::string>& values);
  static bool HasPlaceholder(const std::string& text);
  // Texts a player reads have a letter in them; numbers and times need no table.
  static bool NeedsTable(const std::string& text);

 private:
  static std::string Lookup(const std::string& text);

  static inline std::string name_;
  static inline Entries entries_;
  static inline std::vector<std::string> patterns_;
  static inline std::map<std::string, std::string> shown_;
  ENGINE_RESET_STATIC(name_);
  ENGINE_RESET_STATIC(entries_);
  ENGINE_RESET_STATIC(patterns_);
  ENGINE_RESET_STATIC(shown_);
};

}  // namespace engine
