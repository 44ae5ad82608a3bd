#pragma once
#include <string>
#include <string_view>

namespace engine {

// Writes bytes as the whole content of the file at path (created or replaced). Returns why it
// could not be written completely (a full device, no permission), or an empty string when every
// byte reached the system.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace engine
