// Draws drawing cases with the GDI canvas on memory device contexts and writes what GDI
// drew: the Windows half of the referee test. All cases run in one start, as starting a
// program under wine costs seconds.
//
//   gdi_replay CASES RESULTS

#include "DibSurface.h"
#include "DrawCases.h"

#include <zolt/platform/win32/GdiCanvas.h>

#include <exception>
#include <fstream>
#include <iostream>

namespace {

referee::CaseResult Draw(const referee::DrawCase& drawCase) {
    referee::CaseResult result{drawCase.Name, drawCase.Size, {}, {}};
    referee::DibSurface surface(drawCase.Size);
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
