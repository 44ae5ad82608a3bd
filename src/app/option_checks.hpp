#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace coalside {

// What the command line names, checked before the run. Each returns why the value cannot be
// used, or an empty string when it can.

// An http or https address with a host (and, if given, a port from 1 to 65535); no spaces or
// control characters anywhere. Empty means no server and is fine.
std::string CheckPromoServer(std::string_view address);
// A regular file of at most limits::kInputBytes (a FIFO, a device or a folder is not).
std::string CheckInputFile(const std::string& path);
// A scene of the build order, by its plain name: no path may lead out of the content folder.
std::string CheckScene(const std::string& name, const std::vector<std::string>& buildList);

}  // namespace coalside
