// zolt-panel on Windows: the command line of the core over the system's own GDI. render paints
// a scene's elements with the GDI canvas into a 32-bit DIB section and writes it as BMP, a
// reference picture of what the platform's GDI draws; script is the core's and prints the same
// bytes as on any other system.

#include "PanelWindow.h"
#include "panel/PanelCommandLine.h"
#include "platform/RecordingCanvas.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/Win32Process.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A black top-down 32-bit DIB section in its own memory device context.
class Surface {
public:
    explicit Surface(vcl::TSize size) : size_(size) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (dc_ == nullptr || bitmap_ == nullptr || bits_ == nullptr) {
            DeleteObject(bitmap_);
            DeleteDC(dc_);
            throw std::runtime_error("Kann kein Bild von " + std::to_string(size.cx) + " x " +
                                     std::to_string(size.cy) + " Pixeln anlegen");
        }
        original_ = SelectObject(dc_, bitmap_);
    }
    ~Surface() {
        SelectObject(dc_, original_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC Dc() const { return dc_; }
    void Clear() { std::memset(bits_, 0, Bytes()); }

    // The DIB's pixels are 0x00RRGGBB, rows top-down, as a Picture holds them.
    zolt::Picture Pixels() const {
        GdiFlush();
        zolt::Picture picture(size_.cx, size_.cy);
        std::memcpy(picture.Pixels.data(), bits_, Bytes());
        return picture;
    }

private:
    std::size_t Bytes() const {
        return static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy) * 4;
    }

    vcl::TSize size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
};

// Every element at its place, clipped to its bounds, in a device context state of its own;
// `ops` gets the primitives of the last pass.
zolt::Picture Paint(zolt::Panel& panel, zolt::OpsLog* ops) {
    Surface surface(panel.Size);
    const HDC dc = surface.Dc();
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
            const vcl::TRect clip = vcl::BoundsOnDevice(control, device);
            const int saved = SaveDC(dc);
            SetViewportOrgEx(dc, control.Left, control.Top, nullptr);
            HRGN region = CreateRectRgn(clip.Left, clip.Top, clip.Right, clip.Bottom);
            SelectClipRgn(dc, region);
            DeleteObject(region);
            try {
                vcl::GdiCanvas canvas(dc);
                if (ops) {
                    vcl::RecordingCanvas recorder(&canvas);
                    recorder.LimitOps(zolt::kMaxOpsPerPaint);
                    control.PaintOn(recorder);
                    pass.Add(static_cast<int>(index), element.Class->Name, recorder.Ops());
                } else {
                    control.PaintOn(canvas);
                }
            } catch (...) {
                RestoreDC(dc, saved);
                throw;
            }
            RestoreDC(dc, saved);
        });
    if (ops) {
        *ops = std::move(pass);
    }
    return surface.Pixels();
}

} // namespace

int main() {
    const vcl::Utf8Console console;
    // Pictures and JSON leave as the bytes they are, without a carriage return added to each
    // line, so that script prints what it prints elsewhere.
    _setmode(_fileno(stdout), _O_BINARY);
    zolt::PanelPlatform platform;
    platform.Paint = &Paint;
    platform.Show = [](zolt::Panel& panel, const std::string& scenePath, std::ostream& err) {
        return zolt::ShowPanel(panel, scenePath, err);
    };
    return zolt::RunPanelCommandLine(vcl::ProgramArguments(), platform, std::cout, std::cerr);
}
