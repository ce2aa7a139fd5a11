// zolt-panel on Windows: the command line of the core over the system's own GDI. render paints
// a scene's elements with the GDI canvas into a 32-bit DIB section and writes it as BMP, a
// reference picture of what the platform's GDI draws; script is the core's and prints the same
// bytes as on any other system.

#include <zolt/panel/PanelCommandLine.h>
#include <zolt/panel/win32/PanelWindow.h>
#include <zolt/platform/RecordingCanvas.h>
#include <zolt/platform/win32/Win32Controls.h>
#include <zolt/platform/win32/Win32Process.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace {

// Every element at its place, clipped to its bounds, in a device context state of its own;
// `ops` gets the primitives of the last pass.
zolt::Picture Paint(zolt::Panel& panel, zolt::OpsLog* ops) {
    vcl::DibPicture surface(panel.Size);
    const vcl::TRect device{0, 0, panel.Size.cx, panel.Size.cy};
    zolt::OpsLog pass;
    zolt::PaintPanel(
        panel,
        [&] {
            surface.Clear();
            pass = zolt::OpsLog();
        },
        [&](std::size_t index, const zolt::PanelElement& element) {
            vcl::TGraphicControl& control = *element.Control;
            if (!ops) {
                vcl::PaintControlOn(surface.Dc(), control, device);
                return;
            }
            vcl::PaintControlOn(surface.Dc(), control, device, [&](vcl::TCanvas& canvas) {
                vcl::RecordingCanvas recorder(&canvas);
                recorder.LimitOps(zolt::kMaxOpsPerPaint);
                control.PaintOn(recorder);
                pass.Add(static_cast<int>(index), element.Class->Name, recorder.Ops());
            });
        });
    if (ops) {
        *ops = std::move(pass);
    }
    const std::span<const std::uint32_t> pixels = surface.Pixels();
    zolt::Picture picture(panel.Size.cx, panel.Size.cy);
    std::copy(pixels.begin(), pixels.end(), picture.Pixels.begin());
    return picture;
}

} // namespace

int main() {
    const vcl::Utf8Console console;
    // Pictures and JSON leave as the bytes they are, without a carriage return added to each
    // line, so that script prints what it prints elsewhere.
    _setmode(_fileno(stdout), _O_BINARY);
    zolt::PanelPlatform platform;
    platform.Paint = &Paint;
    // A console, not a redirection nor NUL.
    DWORD mode = 0;
    platform.OutputIsTerminal = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    platform.Show = [](zolt::Panel& panel, const std::string& scenePath,
                       const zolt::ShowRequest& request, std::ostream& err) {
        return zolt::ShowPanel(panel, scenePath, request, err);
    };
    return zolt::RunPanelCommandLine(vcl::ProgramArguments(), platform, std::cout, std::cerr);
}
