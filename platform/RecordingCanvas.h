#pragma once

#include "Canvas.h"

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace vcl {

// The drawing state in force when a primitive was drawn, resolved to plain values.
struct PenState {
    TColor Color;
    std::int32_t Width = 1;
    friend bool operator==(const PenState&, const PenState&) = default;
};

struct BrushState {
    TColor Color;
    friend bool operator==(const BrushState&, const BrushState&) = default;
};

struct FontState {
    std::string Name;
    std::int32_t Size = 0;
    TColor Color;
    TFontStyles Style;
    friend bool operator==(const FontState&, const FontState&) = default;
};

struct RectangleOp {
    TPoint P1, P2;
    PenState Pen;
    BrushState Brush;
    friend bool operator==(const RectangleOp&, const RectangleOp&) = default;
};

struct EllipseOp {
    TPoint P1, P2;
    PenState Pen;
    BrushState Brush;
    friend bool operator==(const EllipseOp&, const EllipseOp&) = default;
};

struct PolygonOp {
    std::vector<TPoint> Points;
    PenState Pen;
    BrushState Brush;
    friend bool operator==(const PolygonOp&, const PolygonOp&) = default;
};

struct MoveToOp {
    TPoint P;
    PenState Pen;
    friend bool operator==(const MoveToOp&, const MoveToOp&) = default;
};

// A line from the pen position before the call (From) to P, end point excluded.
struct LineToOp {
    TPoint From, P;
    PenState Pen;
    friend bool operator==(const LineToOp&, const LineToOp&) = default;
};

struct TextOutOp {
    TPoint P;
    std::string Text;
    FontState Font;
    BrushState Brush;
    TSize Extent;
    friend bool operator==(const TextOutOp&, const TextOutOp&) = default;
};

using DrawOp = std::variant<RectangleOp, EllipseOp, PolygonOp, MoveToOp, LineToOp, TextOutOp>;

// The name of an op's kind: "Rectangle", "Ellipse", "Polygon", "MoveTo", "LineTo", "TextOut".
const char* OpName(const DrawOp& op);

// One line per op, e.g. "Rectangle (0,6)-(79,10) pen #ffff00/1 brush #ffff00", so that a
// failing comparison of recorded ops reads as drawing commands.
std::string Describe(const DrawOp& op);
void PrintTo(const DrawOp& op, std::ostream* os);

// A canvas that draws nothing and records every primitive with the state in force.
// Text metrics are deterministic: every character (UTF-8 code point) is 6 pixels wide
// and a line is 13 pixels high, whatever the font.
class RecordingCanvas : public TCanvas {
public:
    static constexpr std::int32_t kCharWidth = 6;
    static constexpr std::int32_t kLineHeight = 13;

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(std::span<const TPoint> points) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;

    const std::vector<DrawOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }

private:
    std::vector<DrawOp> ops_;
};

} // namespace vcl
