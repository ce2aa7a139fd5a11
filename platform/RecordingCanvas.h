#pragma once

#include <zolt/platform/Canvas.h>

#include <cstddef>
#include <iosfwd>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#pragma GCC visibility push(default)

namespace vcl {

/// The drawing state in force when a primitive was drawn, resolved to plain values.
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
    static constexpr const char* kName = "Rectangle";
    TPoint P1, P2;
    PenState Pen;
    BrushState Brush;
    friend bool operator==(const RectangleOp&, const RectangleOp&) = default;
};

struct EllipseOp {
    static constexpr const char* kName = "Ellipse";
    TPoint P1, P2;
    PenState Pen;
    BrushState Brush;
    friend bool operator==(const EllipseOp&, const EllipseOp&) = default;
};

struct PolygonOp {
    static constexpr const char* kName = "Polygon";
    std::vector<TPoint> Points;
    PenState Pen;
    BrushState Brush;
    friend bool operator==(const PolygonOp&, const PolygonOp&) = default;
};

struct MoveToOp {
    static constexpr const char* kName = "MoveTo";
    TPoint P;
    PenState Pen;
    friend bool operator==(const MoveToOp&, const MoveToOp&) = default;
};

/// A line from the pen position before the call (From) to P, end point excluded.
struct LineToOp {
    static constexpr const char* kName = "LineTo";
    TPoint From, P;
    PenState Pen;
    friend bool operator==(const LineToOp&, const LineToOp&) = default;
};

struct TextOutOp {
    static constexpr const char* kName = "TextOut";
    TPoint P;
    std::string Text;
    FontState Font;
    BrushState Brush;
    TSize Extent;
    friend bool operator==(const TextOutOp&, const TextOutOp&) = default;
};

using DrawOp = std::variant<RectangleOp, EllipseOp, PolygonOp, MoveToOp, LineToOp, TextOutOp>;

/// The name of an op's kind, the TCanvas call that draws it: "Rectangle", "Ellipse", ...
const char* OpName(const DrawOp& op);

/// Draws a recorded op again on `canvas`, with the op's pen, brush and font put in place: the
/// one replay of recorded ops, for every consumer (the GDI referee, the benchmark floor,
/// tests). Each op kind has its own overload and there is no fallback, so an op kind added to
/// DrawOp and not replayed fails to compile.
void Replay(const DrawOp& op, TCanvas& canvas);

/// Takes an op apart for whoever prints or saves it. The visitor is called for the parts the
/// op has, always in this order: LineStart (a LineTo's pen position before the call), Points
/// (those the op is drawn through), Pen, Brush, Text, Font, Extent. Printing and saving ops
/// both go through here, so an op kind added to DrawOp needs its case here and nowhere else.
template <class Visitor> void VisitOpParts(const DrawOp& op, Visitor&& visitor) {
    std::visit(
        [&](const auto& o) {
            using Op = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<Op, RectangleOp> || std::is_same_v<Op, EllipseOp>) {
                const TPoint corners[] = {o.P1, o.P2};
                visitor.Points(std::span<const TPoint>(corners));
                visitor.Pen(o.Pen);
                visitor.Brush(o.Brush);
            } else if constexpr (std::is_same_v<Op, PolygonOp>) {
                visitor.Points(std::span<const TPoint>(o.Points));
                visitor.Pen(o.Pen);
                visitor.Brush(o.Brush);
            } else if constexpr (std::is_same_v<Op, MoveToOp>) {
                visitor.Points(std::span<const TPoint>(&o.P, 1));
                visitor.Pen(o.Pen);
            } else if constexpr (std::is_same_v<Op, LineToOp>) {
                visitor.LineStart(o.From);
                visitor.Points(std::span<const TPoint>(&o.P, 1));
                visitor.Pen(o.Pen);
            } else {
                static_assert(std::is_same_v<Op, TextOutOp>, "every op kind has its parts");
                visitor.Points(std::span<const TPoint>(&o.P, 1));
                visitor.Brush(o.Brush);
                visitor.Text(o.Text);
                visitor.Font(o.Font);
                visitor.Extent(o.Extent);
            }
        },
        op);
}

/// One line per op, e.g. "Rectangle (0,6) (79,10) pen #ffff00/1 brush #ffff00", so that a
/// failing comparison of recorded ops reads as drawing commands.
std::string Describe(const DrawOp& op);
void PrintTo(const DrawOp& op, std::ostream* os);

/// Thrown by a recording canvas asked to record more ops than its limit allows.
class TooManyOps : public std::length_error {
public:
    explicit TooManyOps(std::size_t limit);
    std::size_t Limit() const { return limit_; }

private:
    std::size_t limit_;
};

/// A canvas that records every primitive with the state in force. On its own it draws
/// nothing and measures text the same way everywhere: every character (UTF-8 code point) is
/// 6 pixels wide and a line is 13 pixels high, whatever the font; its clip is the one it was
/// given, by default kDefaultClip, a surface larger than any panel. Given a target canvas,
/// it draws every primitive there too, with its own pen, brush and font, and records the
/// text extents and the clip the target has.
class RecordingCanvas : public TCanvas {
public:
    static constexpr std::int32_t kCharWidth = 6;
    static constexpr std::int32_t kLineHeight = 13;
    static constexpr TRect kDefaultClip{0, 0, 32768, 32768};

    RecordingCanvas() = default;
    explicit RecordingCanvas(TRect clip) : clip_(clip) {}
    /// A pointer, so that a recorder given another recorder never reads as a copy.
    explicit RecordingCanvas(TCanvas* target) : target_(target) {}
    RecordingCanvas(const RecordingCanvas&) = delete;
    RecordingCanvas& operator=(const RecordingCanvas&) = delete;

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(std::span<const TPoint> points) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    TRect ClipRect() const override;

    const std::vector<DrawOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    /// Bounds the memory of a paint that draws without end: the op after the first `limit`
    /// ones throws TooManyOps instead of being drawn or recorded.
    void LimitOps(std::size_t limit) { limit_ = limit; }

private:
    /// The target with this canvas' pen, brush and font put in place, or null.
    TCanvas* Target();
    /// The same for an op about to be recorded; throws TooManyOps when it would pass the limit.
    TCanvas* TargetForOp();

    std::vector<DrawOp> ops_;
    TCanvas* target_ = nullptr;
    TRect clip_ = kDefaultClip;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};

} // namespace vcl

#pragma GCC visibility pop
