#pragma once
#include <string>

namespace coalside {

enum class LaunchFault {
  None,
  NoSuchLevel,  // no button has that number; the error names the numbers there are
  BadContent,   // a level button that cannot write the level settings
};

// Does what level N's button on the selection screen does to the level settings before the
// gameplay scene starts: finds that button in "2.SelectionScene" and lets it write the record.
// A selection scene without level buttons throws ContentError, as a bad file does.
bool LaunchLevel(int level, std::string& error, LaunchFault* fault = nullptr);

}  // namespace coalside
