#include "platform/data/json_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/data/load_context.hpp"

namespace engine {

std::string ReadContentFile(const std::string& fullPath, const std::string& label) {
  // A folder opens as a stream and fails only while it is read.
  std::error_code ec;
  if (std::filesystem::is_directory(fullPath, ec))
    throw ContentError(label, "", "a readable file (a folder is in its place)");
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) throw ContentError(label, "", "a readable file");
  try {
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception&) {
    throw ContentError(label, "", "a readable file");
  }
}

nlohmann::json ParseContent(const std::string& text, const std::string& label) {
  try {
    return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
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
