#include "RecordingCanvas.h"

#include <ostream>
#include <type_traits>

namespace vcl {

namespace {

PenState ResolvePen(const TPen& pen) {
    return PenState{pen.Color, pen.Width};
}

BrushState ResolveBrush(const TBrush& brush) {
    return BrushState{brush.Color};
}

FontState ResolveFont(const TFont& font) {
    return FontState{font.Name, font.Size, font.Color, font.Style};
}

} // namespace

const char* OpName(const DrawOp& op) {
    static constexpr const char* kNames[] = {"Rectangle", "Ellipse", "Polygon",
                                             "MoveTo",    "LineTo",  "TextOut"};
    static_assert(std::size(kNames) == std::variant_size_v<DrawOp>);
    return kNames[op.index()];
}

void RecordingCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
    ops_.emplace_back(RectangleOp{{x1, y1}, {x2, y2}, ResolvePen(Pen), ResolveBrush(Brush)});
}

void RecordingCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    ops_.emplace_back(EllipseOp{{x1, y1}, {x2, y2}, ResolvePen(Pen), ResolveBrush(Brush)});
}

void RecordingCanvas::Polygon(std::span<const TPoint> points) {
    ops_.emplace_back(PolygonOp{std::vector<TPoint>(points.begin(), points.end()), ResolvePen(Pen),
                                ResolveBrush(Brush)});
}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    penPos_ = {x, y};
    ops_.emplace_back(MoveToOp{penPos_, ResolvePen(Pen)});
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
    ops_.emplace_back(LineToOp{penPos_, {x, y}, ResolvePen(Pen)});
    penPos_ = {x, y};
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    const TSize extent = TextExtent(text);
    ops_.emplace_back(TextOutOp{{x, y}, text, ResolveFont(Font), ResolveBrush(Brush), extent});
    // The platform leaves the pen just behind the text it wrote.
    penPos_ = {Wrap32(std::int64_t{x} + extent.cx), y};
}

TSize RecordingCanvas::TextExtent(const std::string& text) {
    return {Wrap32(static_cast<std::int64_t>(CharCount(text)) * kCharWidth), kLineHeight};
}

} // namespace vcl

namespace vcl {

namespace {

std::string Point(TPoint p) {
    return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
}

std::string Pen(const PenState& pen) {
    return " pen " + pen.Color.Hex() + "/" + std::to_string(pen.Width);
}

std::string Brush(const BrushState& brush) {
    return " brush " + brush.Color.Hex();
}

} // namespace

std::string Describe(const DrawOp& op) {
    return std::visit(
        [&](const auto& o) -> std::string {
            using Op = std::decay_t<decltype(o)>;
            std::string text = OpName(op);
            if constexpr (std::is_same_v<Op, RectangleOp> || std::is_same_v<Op, EllipseOp>) {
                return text + " " + Point(o.P1) + "-" + Point(o.P2) + Pen(o.Pen) + Brush(o.Brush);
            } else if constexpr (std::is_same_v<Op, PolygonOp>) {
                for (const TPoint& p : o.Points) {
                    text += " " + Point(p);
                }
                return text + Pen(o.Pen) + Brush(o.Brush);
            } else if constexpr (std::is_same_v<Op, MoveToOp>) {
                return text + " " + Point(o.P) + Pen(o.Pen);
            } else if constexpr (std::is_same_v<Op, LineToOp>) {
                return text + " " + Point(o.From) + "-" + Point(o.P) + Pen(o.Pen);
            } else {
                return text + " " + Point(o.P) + " \"" + o.Text + "\" font " + o.Font.Name + " " +
                       std::to_string(o.Font.Size) + " " + o.Font.Color.Hex() + Brush(o.Brush);
            }
        },
        op);
}

void PrintTo(const DrawOp& op, std::ostream* os) {
    *os << Describe(op);
}

} // namespace vcl
