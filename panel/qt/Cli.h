#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zolt {

// The zolt-panel command line without the program name: "render", "script" or "show" with
// their options, --help or --version. Returns the exit code, one of vcl::ExitStatus: 0 done,
// 1 the scene has an error, 2 the command line is wrong, a file could not be read or written,
// or there is no display. Creates the Qt application the subcommand needs unless one exists.
int RunPanelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zolt
