#pragma once

namespace coalside {
// Parses the command line, sets the game up and runs it; returns the process exit status.
int RunMain(int argc, char** argv);
}
