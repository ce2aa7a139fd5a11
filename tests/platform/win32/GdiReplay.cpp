// Draws drawing cases with the GDI canvas on memory device contexts and writes what GDI
// drew: the Windows half of the referee test. All cases run in one start, as starting a
// program under wine costs seconds.
//
//   gdi_replay CASES RESULTS

#include "DrawCases.h"
#include "platform/win32/GdiCanvas.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef TextOut

#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>

namespace {

// A top-down 32-bit DIB section selected into its own memory context, all black.
class Surface {
public:
    explicit Surface(vcl::TSize size) : size_(size) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (dc_ == nullptr || bitmap_ == nullptr || bits_ == nullptr) {
            throw std::runtime_error("cannot create a DIB section");
        }
        original_ = SelectObject(dc_, bitmap_);
        std::memset(bits_, 0, PixelCount() * 4);
    }
    ~Surface() {
        SelectObject(dc_, original_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC Dc() const { return dc_; }
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy);
    }
    // Each pixel of a 32-bit DIB is 0x00RRGGBB.
    std::vector<std::uint32_t> Pixels() const {
        GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits_);
        return {first, first + PixelCount()};
    }

private:
    vcl::TSize size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
};

referee::CaseResult Draw(const referee::DrawCase& drawCase) {
    referee::CaseResult result{drawCase.Name, drawCase.Size, {}, {}};
    Surface surface(drawCase.Size);
    const HDC dc = surface.Dc();
    for (const referee::ControlPaint& control : drawCase.Controls) {
        // As a control paints: its origin at its place on the parent, clipped to its bounds.
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, control.Origin.X, control.Origin.Y, nullptr);
        const vcl::TRect& clip = control.Clip;
        HRGN region = CreateRectRgn(clip.Left, clip.Top, clip.Right, clip.Bottom);
        SelectClipRgn(dc, region);
        DeleteObject(region);
        {
            vcl::GdiCanvas canvas(dc);
            referee::ReplayOps(canvas, control.Ops, result.TextExtents);
        }
        RestoreDC(dc, saved);
    }
    result.Pixels = surface.Pixels();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gdi_replay CASES RESULTS\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << argv[1] << ": cannot open\n";
            return 2;
        }
        const std::vector<referee::DrawCase> cases = referee::ReadCases(in);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << argv[2] << ": cannot create\n";
            return 2;
        }
        for (const referee::DrawCase& drawCase : cases) {
            referee::WriteResult(out, Draw(drawCase));
        }
        out.close();
        if (!out) {
            std::cerr << argv[2] << ": cannot write\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "gdi_replay: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
