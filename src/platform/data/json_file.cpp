#include "platform/data/json_file.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/data/content_limits.hpp"
#include "platform/data/load_context.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

// Follows the parse event by event and stops it, naming the place, as soon as values nest too
// deep or a list grows too long: before the document is built, so that nothing that walks it
// later meets more than the limits allow.
class ShapeCheck {
 public:
  explicit ShapeCheck(const std::string& label) : label_(label) {}

  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        CountElement();
        if (frames_.size() >= static_cast<size_t>(limits::kJsonDepth))
          throw ContentError(
              label_, Path(frames_.size()),
              "values nested at most " + std::to_string(limits::kJsonDepth) + " deep");
        frames_.push_back({event == E::array_start, 0, {}});
        break;
      case E::key:
        if (++frames_.back().count > limits::kListLength)
          throw ContentError(
              label_, Path(frames_.size() - 1),
              "an object of at most " + std::to_string(limits::kListLength) + " members");
        frames_.back().key = parsed.get<std::string>();
        if (frames_.back().key.size() > limits::kStringLength) TooLong("a key");
        break;
      case E::value:
        CountElement();
        if (parsed.is_string() &&
            parsed.get_ref<const std::string&>().size() > limits::kStringLength)
          TooLong("a string");
        break;
      case E::object_end:
      case E::array_end:
        frames_.pop_back();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool array;
    size_t count;
    std::string key;
  };

  void CountElement() {
    if (frames_.empty() || !frames_.back().array) return;
    if (++frames_.back().count > limits::kListLength)
      throw ContentError(
          label_, Path(frames_.size() - 1),
          "an array of at most " + std::to_string(limits::kListLength) + " elements");
  }

  [[noreturn]] void TooLong(const char* what) const {
    throw ContentError(
        label_, Path(frames_.size()),
        std::string(what) + " of at most " + std::to_string(limits::kStringLength) + " characters");
  }

  // The JSON pointer through the first `frames` open containers to their current element.
  std::string Path(size_t frames) const {
    std::string path;
    for (size_t i = 0; i < frames; ++i)
      path += "/" + (frames_[i].array ? std::to_string(frames_[i].count - 1)
                                      : PointerStep(frames_[i].key));
    return path;
  }

  const std::string& label_;
  std::vector<Frame> frames_;
};

}  // namespace

std::string ReadContentFile(const std::string& fullPath, const std::string& label,
                            size_t maxBytes) {
  // A folder opens as a stream and fails only while it is read.
  std::error_code ec;
  if (std::filesystem::is_directory(fullPath, ec))
    throw ContentError(label, "", "a readable file (a folder is in its place)");
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) throw ContentError(label, "", "a readable file");
  const std::string tooLong = "a file of at most " + std::to_string(maxBytes) + " bytes";
  if (auto size = std::filesystem::file_size(fullPath, ec); !ec && size > maxBytes)
    throw ContentError(label, "", tooLong + " (it has " + std::to_string(size) + " bytes)");
  try {
    // Read no further than the limit, whatever the size said: the file may be growing.
    std::string text;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      text.append(chunk, static_cast<size_t>(in.gcount()));
      if (text.size() > maxBytes) throw ContentError(label, "", tooLong);
    }
    if (in.bad()) throw ContentError(label, "", "a readable file");
    return text;
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception&) {
    throw ContentError(label, "", "a readable file");
  }
}

nlohmann::json ParseContent(const std::string& text, const std::string& label) {
  try {
    return nlohmann::json::parse(text, ShapeCheck(label), true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
    std::string what = e.what();
    if (size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw ContentError(label, "", "valid JSON (" + what + "; byte " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::exception& e) {
    // Well-formed but unusable, such as a number beyond any double (1e999).
    std::string what = e.what();
    if (size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw ContentError(label, "", "JSON the game can read (" + what + ")");
  }
}

bool IsContentNumber(const nlohmann::json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= limits::kMagnitude;
}

std::string FormatNumber(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string ContentNumberExpected() {
  return "a number from " + FormatNumber(-limits::kMagnitude) + " to " +
         FormatNumber(limits::kMagnitude);
}

std::string PointerStep(const std::string& key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace engine
