#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reading of content files, shared by the asset manifest and the scene loader. Both throw
// ContentError naming `label`, and both are safe to call from a worker thread.
std::string ReadContentFile(const std::string& fullPath, const std::string& label);
// JSON with // and /* */ comments allowed; a syntax error reports its line, column and byte.
nlohmann::json ParseContent(const std::string& text, const std::string& label);
// An object key as one step of a JSON pointer ('~' -> "~0", '/' -> "~1").
std::string PointerStep(const std::string& key);

}  // namespace engine
