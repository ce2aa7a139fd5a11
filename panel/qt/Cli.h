#pragma once

#include <zolt/panel/PanelCommandLine.h>
#include <zolt/platform/Files.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zolt {

// The zolt-panel command line without the program name (RunPanelCommandLine) over the Qt
// platform: render paints with the Qt canvas and writes PNG or BMP, show opens the panel
// window. Creates the Qt application a command needs unless one exists. `outIsTerminal` says
// whether `out` is a terminal, where render writes no picture. The outputs are written
// through `files`. `extend` adds what the program brings beyond it (serve).
int RunPanelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool outIsTerminal = false, vcl::FileServices& files = vcl::SystemFiles(),
                const std::function<void(PanelPlatform&)>& extend = {});

} // namespace zolt
