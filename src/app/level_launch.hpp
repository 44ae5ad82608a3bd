#pragma once
#include <string>

namespace coalside {

// Does what level N's button on the selection screen does to the level settings before the
// gameplay scene starts: finds that button in "2.SelectionScene" and lets it write the record.
bool LaunchLevel(int level, std::string& error);

}  // namespace coalside
