#pragma once

#include <zolt/panel/Ops.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/panel/Picture.h>
#include <zolt/platform/CommandLine.h>
#include <zolt/platform/Files.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zolt {

// What the command line asks of a panel window besides showing the panel: to be told of the
// window's session once it is open, and again as the window closes, while the session still
// holds what happened (each may be empty).
struct ShowRequest {
    std::function<void(PanelSession& session)> Opened;
    std::function<void(PanelSession& session)> Closing;
};

// Where and with which key a panel is served to web pages (zolt-panel serve, show --serve).
struct ServeRequest {
    // An IPv4 or IPv6 address as given, e.g. "127.0.0.1" or "::1".
    std::string Address;
    // 0: any free port.
    std::uint16_t Port = 0;
    // The key a page operates with; empty: no page operates (show --serve, the window does).
    std::string OperatorKey;
};

inline constexpr const char* kDefaultServeAddress = "127.0.0.1";
inline constexpr std::uint16_t kDefaultServePort = 8642;

// What a platform brings to zolt-panel; the commands, their options, help and messages, the
// scene, the script and the files written are the core's. A part left empty is missing on the
// platform, and the commands and formats that need it are not offered there.
struct PanelPlatform {
    // Paints every element once at its place on a black panel of the panel's size
    // (PaintPanel), with the platform's own canvas; `ops`, when given, gets every primitive
    // of the last pass.
    std::function<Picture(Panel& panel, OpsLog* ops)> Paint;
    // The picture as a PNG file, or nullopt when it cannot be encoded. Empty: the platform
    // writes BMP only.
    std::function<std::optional<std::string>(const Picture& picture)> EncodePng;
    // Opens the panel in a window and returns when it is closed; `scenePath` names the scene
    // in the title. Empty: the platform has no panel window.
    std::function<vcl::ExitStatus(Panel& panel, const std::string& scenePath,
                                  const ShowRequest& request, std::ostream& err)>
        Show;
    // Serves the panel to web pages until the process is stopped; `out` gets the address and
    // the operator key. Empty: the platform does not serve.
    std::function<vcl::ExitStatus(Panel& panel, const ServeRequest& request, std::ostream& out,
                                  std::ostream& err)>
        Serve;
    // Serves a session a window shows to viewing pages for as long as the returned object
    // lives (show --serve).
    std::function<std::shared_ptr<void>(PanelSession& session, const ServeRequest& request,
                                        std::ostream& out, std::ostream& err)>
        ServeAlongside;
    // Opens the scene at `scenePath` (a new one when it does not exist) in the panel editor
    // and returns when its last window is closed; the scene's errors go to `err`. Empty: the
    // platform has no editor.
    std::function<vcl::ExitStatus(const std::string& scenePath, std::ostream& err)> Edit;
    // Whether standard output is a terminal, where render writes no picture.
    bool OutputIsTerminal = false;
    // The files the outputs are written through; null: the system's.
    vcl::FileServices* Files = nullptr;
};

// The zolt-panel command line without the program name: a command with its options,
// "help [BEFEHL]", --help or --version. Returns the exit code, one of vcl::ExitStatus: 0 done,
// 1 the scene has an error, 2 the command line is wrong, a file could not be read or written,
// or the work was stopped, 3 the outputs are written but not confirmed on disk.
int RunPanelCommandLine(const std::vector<std::string>& args, const PanelPlatform& platform,
                        std::ostream& out, std::ostream& err);

} // namespace zolt
