#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zolt {

// The zolt-panel command line without the program name: "render", "script" or "show" with
// their options, or --help. Returns the exit code: 0 done, 1 the work failed (a file could
// not be written, no display), 2 the command line or the scene is wrong. Creates the Qt
// application the subcommand needs unless one exists.
int RunPanelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zolt
