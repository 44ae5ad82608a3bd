/*
 * Translates English texts through a table read from a JSON file. Translate answers from the
 * `shown_` cache where it can; otherwise Lookup tries an exact entry, then the entries with
 * placeholders, where Match captures the values and Fill puts them into the translation. A text
 * without a match comes back as written. Load and Clear both go through Use, which replaces the
 * table and everything derived from it together.
 */
#include "platform/data/string_table.hpp"

#include <exception>
#include <set>

#include "platform/data/assets.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"
#include "platform/sys/log.hpp"

namespace engine {
namespace {

// Shown texts remembered per language; numbers that change every second (coins, percents)
// would grow it without end, so it starts again past this many.
constexpr size_t kMaxShown = 4096;

// The placeholder at `at` ("{0}".."{9}"), or -1.
int PlaceholderAt(const std::string& s, size_t at) {
  if (at + 2 >= s.size() || s[at] != '{' || s[at + 2] != '}') return -1;
  char d = s[at + 1];
  return d >= '0' && d <= '9' ? d - '0' : -1;
}

}  // namespace

bool StringTable::HasPlaceholder(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (PlaceholderAt(text, i) >= 0) return true;
  return false;
}

// Only ASCII letters count: "12:30" is shown as it is, "x2" is looked up.
bool StringTable::NeedsTable(const std::string& text) {
  for (unsigned char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

// "Level {0} of {1}" against "Level 3 of 12" gives values "3" and "12". With "{0} {1}" and "a b
// c", slot 0 takes "a"; slot 1 first tries "b", fails because text is left over, and ends as "b
// c". After a false result `values` may hold leftovers.
bool StringTable::Match(const std::string& pattern, const std::string& text,
                        std::vector<std::string>& values) {
  // Literal parts match exactly; a placeholder takes the shortest non-empty run that lets the
  // rest match.
  auto go = [&](auto& self, size_t p, size_t t) -> bool {
    if (p == pattern.size()) return t == text.size();
    int slot = PlaceholderAt(pattern, p);
    if (slot < 0) return t < text.size() && pattern[p] == text[t] && self(self, p + 1, t + 1);
    for (size_t end = t + 1; end <= text.size(); ++end) {
      // Slots may appear in any order, so a pattern that starts with {1} makes room for slot 0
      // too.
      if (values.size() <= static_cast<size_t>(slot)) values.resize(static_cast<size_t>(slot) + 1);
      values[static_cast<size_t>(slot)] = text.substr(t, end - t);
      if (self(self, p + 3, end)) return true;
    }
    return false;
  };
  values.clear();
  return go(go, 0, 0);
}

std::string StringTable::Fill(const std::string& pattern, const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    int slot = PlaceholderAt(pattern, i);
    if (slot < 0) {
      out += pattern[i];
      continue;
    }
    // A slot without a value is dropped. Inserted values are not scanned again, so a "{0}" inside
    // one stays as text.
    if (static_cast<size_t>(slot) < values.size()) out += values[static_cast<size_t>(slot)];
    // With the loop's own step this passes the three characters of the placeholder.
    i += 2;
  }
  return out;
}

// Failures come back in `error` with no entries, never a partial table. Callers must test `error`,
// because an empty "texts" object is also a valid result.
StringTable::Entries StringTable::ReadFile(const std::string& fullPath, std::string& error) {
  Entries entries;
  error.clear();
  try {
    nlohmann::json j = ParseContent(ReadContentFile(fullPath, fullPath), fullPath);
    if (!j.is_object() || !j.contains("texts") || !j["texts"].is_object()) {
      error = fullPath + ": expected an object with \"texts\"";
      return {};
    }
    for (auto& [english, shown] : j["texts"].items()) {
      if (!shown.is_string()) {
        error = fullPath + ": the text of '" + english + "' is not a string";
        return {};
      }
      entries[english] = shown.get<std::string>();
    }
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
  return entries;
}

bool StringTable::Load(const std::string& name) {
  std::string error;
  Entries entries = ReadFile(Assets::PathOf("strings/" + name + ".json"), error);
  if (!error.empty()) {
    Log::Error("The texts of '" + name + "' cannot be read, so they stay as written: " + error);
    // The previous language goes too, so a failed load does not leave its texts showing.
    Clear();
    return false;
  }
  Use(name, std::move(entries));
  return true;
}

void StringTable::Use(std::string name, Entries entries) {
  name_ = std::move(name);
  entries_ = std::move(entries);
  patterns_.clear();
  for (const auto& [english, shown] : entries_)
    if (HasPlaceholder(english)) patterns_.push_back(english);
  // Cached results belong to the old table and would otherwise keep showing its language.
  shown_.clear();
}

void StringTable::Clear() {
  Use("", {});
}

std::string StringTable::Lookup(const std::string& text) {
  if (auto it = entries_.find(text); it != entries_.end()) return it->second;
  std::vector<std::string> values;
  // The first pattern that matches wins. Each one came from a key of `entries_`, so the index
  // below finds an existing entry.
  for (const std::string& pattern : patterns_)
    if (Match(pattern, text, values)) return Fill(entries_[pattern], values);
  static std::set<std::pair<std::string, std::string>> said;
  [[maybe_unused]] static const bool registered =
      ProcessState::Register("StringTable said", [] { said.clear(); });
  // Warns once for each pair of table name and text, and stops warning about new ones when the set
  // is full.
  if (said.size() < kMaxShown && said.insert({name_, text}).second)
    Log::Warning("No '" + name_ + "' text for '" + OneLine(text) + "'");
  return text;
}

// The result refers either to `text` itself or to a cached string that goes when the cache is
// cleared, so copy it to keep it.
const std::string& StringTable::Translate(const std::string& text) {
  if (entries_.empty() || !NeedsTable(text)) return text;
  if (auto it = shown_.find(text); it != shown_.end()) return it->second;
  if (shown_.size() >= kMaxShown) shown_.clear();
  return shown_[text] = Lookup(text);
}

}  // namespace engine
