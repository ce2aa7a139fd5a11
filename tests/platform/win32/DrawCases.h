#pragma once

// Drawing cases that the Qt canvas and the GDI canvas both draw, so that the platform's
// own GDI can judge our pixel rules. Qt-free: the Linux test and the Windows replay
// program share it, and both make the same random cases from a seed.

#include <zolt/platform/RecordingCanvas.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace referee {

// One control's paint: its ops in client coordinates, client (0,0) at Origin on the
// surface, every pixel clipped to Clip (surface pixels, right and bottom exclusive).
struct ControlPaint {
    vcl::TPoint Origin;
    vcl::TRect Clip;
    std::vector<vcl::DrawOp> Ops;
};

// A black surface of Size on which the controls paint in order.
struct DrawCase {
    std::string Name;
    vcl::TSize Size;
    std::vector<ControlPaint> Controls;
};

// What GDI drew for one case: 0x00RRGGBB pixels row by row, and the extent GDI measured
// for every TextOut in op order.
struct CaseResult {
    std::string Name;
    vcl::TSize Size;
    std::vector<vcl::TSize> TextExtents;
    std::vector<std::uint32_t> Pixels;
};

// Plain text, one op per line. Reading throws std::runtime_error naming the line.
void WriteCases(std::ostream& out, const std::vector<DrawCase>& cases);
std::vector<DrawCase> ReadCases(std::istream& in);

// A header line per case followed by its pixels as raw little-endian 32-bit words.
void WriteResult(std::ostream& out, const CaseResult& result);
std::vector<CaseResult> ReadResults(std::istream& in);

// Draws the ops on a canvas set up for the control, each with the pen, brush and font it
// was recorded with. Every LineTo starts at its recorded pen position, so a backend's own
// text widths cannot move later lines. Appends the extent the canvas measured for each
// TextOut to `textExtents`.
void ReplayOps(vcl::TCanvas& canvas, const std::vector<vcl::DrawOp>& ops,
               std::vector<vcl::TSize>& textExtents);

// The height up to which wine's GDI draws every row of an ellipse box of this width. The
// outline of an ellipse that is tall for its width stops short of the top and bottom rows
// (from 3 by 8, 4 by 7, 5 by 32 on), and wine leaves the rows it does not reach to whatever
// its memory held. Up to 3/4 of the square of the width less one, the outline reaches them all.
std::int64_t TallestWholeEllipse(std::int64_t width);

enum class RandomShapes { EllipsesToo, NoEllipses };

// A case of random rectangles, ellipses, polygons of 3 to 8 points and move/line runs with
// pens 1 to 3 wide, reversed and empty boxes and points far outside, on controls that
// partly leave the surface. The same seed gives the same case on every platform; without
// ellipses, rectangles take their place. An ellipse too tall for wine to draw whole is cut
// down to the tallest it draws whole.
DrawCase RandomCase(std::uint32_t seed, RandomShapes shapes);

} // namespace referee
