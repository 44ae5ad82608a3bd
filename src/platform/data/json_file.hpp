#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/content_limits.hpp"

namespace engine {

// Reading of content files, shared by the asset manifest and the scene loader. Both throw
// ContentError naming `label`, and both are safe to call from a worker thread. A file longer
// than `maxBytes` is refused unread.
std::string ReadContentFile(const std::string& fullPath, const std::string& label,
                            size_t maxBytes = limits::kFileBytes);
// JSON with // and /* */ comments allowed; a syntax error reports its line, column and byte.
// Nesting and list lengths beyond the content limits are refused where they start.
nlohmann::json ParseContent(const std::string& text, const std::string& label);
// What a number in content must be: no larger than the content magnitude either way.
bool IsContentNumber(const nlohmann::json& j);
std::string ContentNumberExpected();
// A number for messages: whole numbers without a fraction ("500", "0.01").
std::string FormatNumber(double v);
// An object key as one step of a JSON pointer ('~' -> "~0", '/' -> "~1").
std::string PointerStep(const std::string& key);

}  // namespace engine
