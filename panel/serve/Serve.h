#pragma once

#include <zolt/panel/PanelCommandLine.h>

namespace zolt {

// Gives the command line serve and show --serve over Qt's HTTP server.
void AddServing(PanelPlatform& platform);

} // namespace zolt
