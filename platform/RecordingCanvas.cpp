/*
 * Turns drawing calls into a list of ops, and ops back into drawing calls or into text. A drawing
 * call first passes the op limit, then copies the canvas' pen, brush and font to the target if
 * there is one, draws there, and last appends an op holding plain values. Since the append comes
 * last, a call that throws on the way leaves no op behind. The pen position is shared by the
 * calls: MoveTo, LineTo and TextOut set it, and LineTo starts from it. Replay and Describe need
 * just the op, not the canvas that recorded it.
 */
#include <zolt/platform/RecordingCanvas.h>

#include <ostream>

namespace vcl {

namespace {

// Copies the values out, so a later change to the canvas' pen leaves ops already recorded as they
// were.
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
        // The dash takes the place of the space before the next point, so a line from (1,2) to
        // (3,4) reads " (1,2)-(3,4)".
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
        // The first entry spells out std::pair because the list's element type is deduced from it;
        // the bare braces after it cannot supply one.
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

    // Moves the string out, hence callable only on an expiring object, as Describe does with
    // std::move.
    std::string Text() && { return std::move(text_); }

private:
    std::string text_;
    bool joinNext_ = false;
};

} // namespace

const char* OpName(const DrawOp& op) {
    return std::visit([](const auto& o) { return std::decay_t<decltype(o)>::kName; }, op);
}

namespace {

// Replay's visitor: one overload per op kind and no template, so none can be forgotten.
class Replayer {
public:
    explicit Replayer(TCanvas& canvas) : canvas_(canvas) {}

    void operator()(const RectangleOp& op) {
        Use(op.Pen, op.Brush);
        canvas_.Rectangle(op.P1.X, op.P1.Y, op.P2.X, op.P2.Y);
    }
    void operator()(const EllipseOp& op) {
        Use(op.Pen, op.Brush);
        canvas_.Ellipse(op.P1.X, op.P1.Y, op.P2.X, op.P2.Y);
    }
    void operator()(const PolygonOp& op) {
        Use(op.Pen, op.Brush);
        canvas_.Polygon(op.Points);
    }
    void operator()(const MoveToOp& op) {
        Use(op.Pen);
        canvas_.MoveTo(op.P.X, op.P.Y);
    }
    void operator()(const LineToOp& op) {
        Use(op.Pen);
        // A replay of a whole paint has the pen there already; a single op is put there.
        if (canvas_.PenPos() != op.From) {
            // When the canvas is itself a RecordingCanvas, this move is recorded as an op of its
            // own ahead of the line.
            canvas_.MoveTo(op.From.X, op.From.Y);
        }
        canvas_.LineTo(op.P.X, op.P.Y);
    }
    // The op holds no pen, so the canvas keeps the one it has. The recorded extent is not used
    // either: the canvas measures the text by its own means.
    void operator()(const TextOutOp& op) {
        canvas_.Font.Name = op.Font.Name;
        canvas_.Font.Size = op.Font.Size;
        canvas_.Font.Color = op.Font.Color;
        canvas_.Font.Style = op.Font.Style;
        canvas_.Brush.Color = op.Brush.Color;
        canvas_.TextOut(op.P.X, op.P.Y, op.Text);
    }

private:
    // Nothing is put back afterwards; the canvas keeps the op's state after the replay.
    void Use(const PenState& pen) {
        canvas_.Pen.Color = pen.Color;
        canvas_.Pen.Width = pen.Width;
    }
    void Use(const PenState& pen, const BrushState& brush) {
        Use(pen);
        canvas_.Brush.Color = brush.Color;
    }

    TCanvas& canvas_;
};

} // namespace

void Replay(const DrawOp& op, TCanvas& canvas) {
    std::visit(Replayer(canvas), op);
}

std::string Describe(const DrawOp& op) {
    OpDescription description(op);
    VisitOpParts(op, description);
    return std::move(description).Text();
}

void PrintTo(const DrawOp& op, std::ostream* os) {
    *os << Describe(op);
}

TooManyOps::TooManyOps(std::size_t limit)
    : std::length_error("mehr als " + std::to_string(limit) + " Zeichenbefehle bei einem Zeichnen"),
      limit_(limit) {}

// Pen, Brush and Font can be changed without a call that reaches the target, so they are copied
// over again before every use of it.
TCanvas* RecordingCanvas::Target() {
    if (target_ != nullptr) {
        target_->Pen = Pen;
        target_->Brush = Brush;
        target_->Font = Font;
    }
    return target_;
}

TCanvas* RecordingCanvas::TargetForOp() {
    // Checked before anything is drawn, so target and record stay in step. With a limit of 2 and
    // two ops held, the third call throws; after Clear the count starts again from zero.
    if (ops_.size() >= limit_) {
        throw TooManyOps(limit_);
    }
    return Target();
}

void RecordingCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
    if (TCanvas* target = TargetForOp()) {
        target->Rectangle(x1, y1, x2, y2);
    }
    ops_.emplace_back(RectangleOp{{x1, y1}, {x2, y2}, ResolvePen(Pen), ResolveBrush(Brush)});
}

void RecordingCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (TCanvas* target = TargetForOp()) {
        target->Ellipse(x1, y1, x2, y2);
    }
    ops_.emplace_back(EllipseOp{{x1, y1}, {x2, y2}, ResolvePen(Pen), ResolveBrush(Brush)});
}

void RecordingCanvas::Polygon(std::span<const TPoint> points) {
    if (TCanvas* target = TargetForOp()) {
        target->Polygon(points);
    }
    // The span only borrows the caller's points, so the op takes its own copy.
    ops_.emplace_back(PolygonOp{std::vector<TPoint>(points.begin(), points.end()), ResolvePen(Pen),
                                ResolveBrush(Brush)});
}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    if (TCanvas* target = TargetForOp()) {
        target->MoveTo(x, y);
    }
    penPos_ = {x, y};
    ops_.emplace_back(MoveToOp{penPos_, ResolvePen(Pen)});
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
    if (TCanvas* target = TargetForOp()) {
        // The line starts where this canvas has its pen, whatever the target last did.
        target->MoveTo(penPos_.X, penPos_.Y);
        target->LineTo(x, y);
    }
    // The op must be built before the pen moves: after MoveTo(2,3), LineTo(5,3) records From
    // (2,3), and the next line starts at (5,3).
    ops_.emplace_back(LineToOp{penPos_, {x, y}, ResolvePen(Pen)});
    penPos_ = {x, y};
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    // Measured ahead of the limit check, so a target may be asked for an extent even when the text
    // is then refused.
    const TSize extent = TextExtent(text);
    if (TCanvas* target = TargetForOp()) {
        target->TextOut(x, y, text);
        penPos_ = target->PenPos();
    } else {
        // The platform leaves the pen just behind the text it wrote.
        penPos_ = {Wrap32(std::int64_t{x} + extent.cx), y};
    }
    ops_.emplace_back(TextOutOp{{x, y}, text, ResolveFont(Font), ResolveBrush(Brush), extent});
}

TSize RecordingCanvas::TextExtent(const std::string& text) {
    // Uses Target rather than TargetForOp, since measuring records nothing and must work at the
    // limit too. The target needs the current font to measure with.
    if (TCanvas* target = Target()) {
        return target->TextExtent(text);
    }
    return {Wrap32(static_cast<std::int64_t>(CharCount(text)) * kCharWidth), kLineHeight};
}

TRect RecordingCanvas::ClipRect() const {
    return target_ != nullptr ? target_->ClipRect() : clip_;
}

} // namespace vcl
