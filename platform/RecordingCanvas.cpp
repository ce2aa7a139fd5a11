#include "RecordingCanvas.h"

#include <ostream>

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

std::string PointText(TPoint p) {
    return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
}

// Describe's half of VisitOpParts.
class OpDescription {
public:
    explicit OpDescription(const DrawOp& op) : text_(OpName(op)) {}

    void LineStart(TPoint from) {
        text_ += " " + PointText(from) + "-";
        joinNext_ = true;
    }
    void Points(std::span<const TPoint> points) {
        for (const TPoint& p : points) {
            text_ += (joinNext_ ? "" : " ") + PointText(p);
            joinNext_ = false;
        }
    }
    void Pen(const PenState& pen) {
        text_ += " pen " + pen.Color.Hex() + "/" + std::to_string(pen.Width);
    }
    void Brush(const BrushState& brush) { text_ += " brush " + brush.Color.Hex(); }
    void Text(const std::string& text) { text_ += " \"" + text + "\""; }
    void Font(const FontState& font) {
        text_ += " font " + font.Name + " " + std::to_string(font.Size) + " " + font.Color.Hex();
        for (const auto& [set, name] : {std::pair{font.Style.Bold, " bold"},
                                        {font.Style.Italic, " italic"},
                                        {font.Style.Underline, " underline"}}) {
            if (set) {
                text_ += name;
            }
        }
    }
    void Extent(TSize extent) {
        text_ += " extent " + std::to_string(extent.cx) + "x" + std::to_string(extent.cy);
    }

    std::string Text() && { return std::move(text_); }

private:
    std::string text_;
    bool joinNext_ = false;
};

} // namespace

const char* OpName(const DrawOp& op) {
    static constexpr const char* kNames[] = {"Rectangle", "Ellipse", "Polygon",
                                             "MoveTo",    "LineTo",  "TextOut"};
    static_assert(std::size(kNames) == std::variant_size_v<DrawOp>);
    return kNames[op.index()];
}

std::string Describe(const DrawOp& op) {
    OpDescription description(op);
    VisitOpParts(op, description);
    return std::move(description).Text();
}

void PrintTo(const DrawOp& op, std::ostream* os) {
    *os << Describe(op);
}

TCanvas* RecordingCanvas::Target() {
    if (target_ != nullptr) {
        target_->Pen = Pen;
        target_->Brush = Brush;
        target_->Font = Font;
    }
    return target_;
}

void RecordingCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
    if (TCanvas* target = Target()) {
        target->Rectangle(x1, y1, x2, y2);
    }
    ops_.emplace_back(RectangleOp{{x1, y1}, {x2, y2}, ResolvePen(Pen), ResolveBrush(Brush)});
}

void RecordingCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (TCanvas* target = Target()) {
        target->Ellipse(x1, y1, x2, y2);
    }
    ops_.emplace_back(EllipseOp{{x1, y1}, {x2, y2}, ResolvePen(Pen), ResolveBrush(Brush)});
}

void RecordingCanvas::Polygon(std::span<const TPoint> points) {
    if (TCanvas* target = Target()) {
        target->Polygon(points);
    }
    ops_.emplace_back(PolygonOp{std::vector<TPoint>(points.begin(), points.end()), ResolvePen(Pen),
                                ResolveBrush(Brush)});
}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    if (TCanvas* target = Target()) {
        target->MoveTo(x, y);
    }
    penPos_ = {x, y};
    ops_.emplace_back(MoveToOp{penPos_, ResolvePen(Pen)});
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
    if (TCanvas* target = Target()) {
        // The line starts where this canvas has its pen, whatever the target last did.
        target->MoveTo(penPos_.X, penPos_.Y);
        target->LineTo(x, y);
    }
    ops_.emplace_back(LineToOp{penPos_, {x, y}, ResolvePen(Pen)});
    penPos_ = {x, y};
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    const TSize extent = TextExtent(text);
    if (TCanvas* target = Target()) {
        target->TextOut(x, y, text);
        penPos_ = target->PenPos();
    } else {
        // The platform leaves the pen just behind the text it wrote.
        penPos_ = {Wrap32(std::int64_t{x} + extent.cx), y};
    }
    ops_.emplace_back(TextOutOp{{x, y}, text, ResolveFont(Font), ResolveBrush(Brush), extent});
}

TSize RecordingCanvas::TextExtent(const std::string& text) {
    if (TCanvas* target = Target()) {
        return target->TextExtent(text);
    }
    return {Wrap32(static_cast<std::int64_t>(CharCount(text)) * kCharWidth), kLineHeight};
}

TRect RecordingCanvas::ClipRect() const {
    return target_ != nullptr ? target_->ClipRect() : clip_;
}

} // namespace vcl
