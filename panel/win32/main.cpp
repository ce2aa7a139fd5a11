// zolt-panel render on Windows: paints a scene's elements with the GDI canvas into a
// 32-bit DIB section and writes it as a BMP file, a reference picture of what the platform's
// own GDI draws.

#include "PanelWindow.h"
#include "panel/Panel.h"
#include "platform/SafeFileWriter.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Process.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kUsage = "Usage: zolt-panel render SCENE -o OUT.bmp\n"
                           "\n"
                           "Paints every element of the scene file with the system's GDI on a "
                           "black panel of the\nscene's size and writes the picture as a BMP.\n";

// A black top-down 32-bit DIB section in its own memory device context.
class Surface {
public:
    explicit Surface(vcl::TSize size) : size_(size) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = Header();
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
    std::size_t Bytes() const {
        return static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy) * 4;
    }
    void Clear() { std::memset(bits_, 0, Bytes()); }

    BITMAPINFOHEADER Header() const {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = size_.cx;
        header.biHeight = -size_.cy; // top-down
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        return header;
    }

    // The picture as a BMP file: file header, info header, the rows top-down.
    std::string Bmp() const {
        GdiFlush();
        const BITMAPINFOHEADER header = Header();
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42; // "BM"
        file.bfOffBits = sizeof file + sizeof header;
        file.bfSize = static_cast<DWORD>(file.bfOffBits + Bytes());
        std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
        bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
        bytes.append(static_cast<const char*>(bits_), Bytes());
        return bytes;
    }

private:
    vcl::TSize size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
};

int Render(const std::string& scenePath, const std::string& output) {
    const zolt::Scene scene = zolt::LoadScene(scenePath);
    const auto panel = zolt::BuildPanel(scene, zolt::StandardElements());
    Surface surface(panel->Size);
    const HDC dc = surface.Dc();
    const vcl::TRect device{0, 0, panel->Size.cx, panel->Size.cy};
    // Each element at its place, clipped to its bounds, in a device context state of its own.
    zolt::PaintPanel(
        *panel, [&] { surface.Clear(); },
        [&](std::size_t, const zolt::PanelElement& element) {
            vcl::TGraphicControl& control = *element.Control;
            const vcl::TRect clip = vcl::BoundsOnDevice(control, device);
            const int saved = SaveDC(dc);
            SetViewportOrgEx(dc, control.Left, control.Top, nullptr);
            HRGN region = CreateRectRgn(clip.Left, clip.Top, clip.Right, clip.Bottom);
            SelectClipRgn(dc, region);
            DeleteObject(region);
            try {
                vcl::GdiCanvas canvas(dc);
                control.PaintOn(canvas);
            } catch (...) {
                RestoreDC(dc, saved);
                throw;
            }
            RestoreDC(dc, saved);
        });
    const std::string bmp = surface.Bmp();
    // The name holds the whole picture or what it held before.
    const vcl::FileStatus written = vcl::WriteOutputFile(
        vcl::SystemFiles(), output, std::as_bytes(std::span(bmp.data(), bmp.size())));
    if (!written.Ok()) {
        std::cerr << vcl::PrintablePath(output) << ": Kann das Bild nicht schreiben ("
                  << written.Message << ")\n";
        return 2;
    }
    return 0;
}

} // namespace

int main() {
    const vcl::Utf8Console console;
    const std::vector<std::string> args = vcl::ProgramArguments();
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "render" && (args[1] == "--help" || args[1] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "show") {
        return zolt::ShowScene(args[1], std::cerr);
    }
    if (args.size() != 4 || args[0] != "render" || args[2] != "-o") {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return Render(args[1], args[3]);
    } catch (const std::exception& e) {
        std::cerr << "zolt-panel render: " << e.what() << "\n";
        return 2;
    }
}
