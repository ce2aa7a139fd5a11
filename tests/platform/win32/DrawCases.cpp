/*
 * Turns drawing cases and their results into streams and back, replays recorded ops on a canvas
 * and makes random cases from a seed. In a cases stream the line order carries the nesting: a
 * control line belongs to the latest case, an op line to the latest control. Fields have no names,
 * so writer and reader must keep the same field order. Parsing errors start as std::logic_error
 * inside a record and leave the readers as std::runtime_error saying where they happened.
 */
#include "DrawCases.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace referee {

namespace {

using vcl::TColor;
using vcl::TPoint;

// Strings travel with blanks, percent signs and control bytes as %XX.
std::string Escape(const std::string& text) {
    std::string out = text.empty() ? "%" : "";
    // Unsigned, so that UTF-8 bytes above 0x7F compare as large values and pass through unchanged
    // instead of counting as control bytes.
    for (unsigned char c : text) {
        if (c <= ' ' || c == '%' || c == 0x7F) {
            // Room for the percent sign, two digits and the terminating zero.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    if (text == "%") {
        return {};
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decodes only when two characters follow the percent sign; a shorter tail is copied as it
        // stands. " 4%" travels as "%204%25" and comes back whole. Digits that std::stoi cannot
        // read throw std::invalid_argument, which the readers catch.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Drops the leading character of the color's hex text, since ParseColor accepts exactly six
// characters.
std::string Hex(TColor color) {
    return color.Hex().substr(1);
}

TColor ParseColor(const std::string& hex) {
    if (hex.size() != 6) {
        throw std::invalid_argument("color " + hex);
    }
    // For FF8000 the shifts give 0xFF, 0xFF80 and 0xFF8000; the casts keep the low byte of each,
    // so red is 0xFF, green 0x80 and blue 0.
    const unsigned long value = std::stoul(hex, nullptr, 16);
    return vcl::Rgb(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value));
}

// Starts with the separating blank, so callers add none before it. Fields::Pen reads the same two
// fields back.
void WritePen(std::ostream& out, const vcl::PenState& pen) {
    out << ' ' << Hex(pen.Color) << ' ' << pen.Width;
}

// Reads the fields of one line in order; a missing or malformed field throws.
class Fields {
public:
    explicit Fields(const std::string& line) : in_(line) {}
    std::string Word() {
        std::string word;
        if (!(in_ >> word)) {
            throw std::invalid_argument("missing field");
        }
        return word;
    }
    std::int32_t Int() {
        std::int32_t value = 0;
        // Extraction also fails for a number that does not fit 32 bits, so an overflow throws just
        // like a missing field.
        if (!(in_ >> value)) {
            throw std::invalid_argument("expected an integer");
        }
        return value;
    }
    TPoint Point() {
        const std::int32_t x = Int();
        return {x, Int()};
    }
    vcl::PenState Pen() {
        const TColor color = ParseColor(Word());
        return {color, Int()};
    }
    vcl::BrushState Brush() { return {ParseColor(Word())}; }

private:
    std::istringstream in_;
};

} // namespace

void WriteCases(std::ostream& out, const std::vector<DrawCase>& cases) {
    for (const DrawCase& drawCase : cases) {
        out << "case " << Escape(drawCase.Name) << ' ' << drawCase.Size.cx << ' '
            << drawCase.Size.cy << '\n';
        for (const ControlPaint& control : drawCase.Controls) {
            out << "control " << control.Origin.X << ' ' << control.Origin.Y << ' '
                << control.Clip.Left << ' ' << control.Clip.Top << ' ' << control.Clip.Right << ' '
                << control.Clip.Bottom << '\n';
            for (const vcl::DrawOp& op : control.Ops) {
                std::visit(
                    [&](const auto& o) {
                        using Op = std::decay_t<decltype(o)>;
                        // This word is the record's kind; ReadCases picks its branch by comparing
                        // it, so both sides must use the same spelling.
                        out << vcl::OpName(op);
                        if constexpr (std::is_same_v<Op, vcl::RectangleOp> ||
                                      std::is_same_v<Op, vcl::EllipseOp>) {
                            out << ' ' << o.P1.X << ' ' << o.P1.Y << ' ' << o.P2.X << ' ' << o.P2.Y;
                            WritePen(out, o.Pen);
                            out << ' ' << Hex(o.Brush.Color);
                        } else if constexpr (std::is_same_v<Op, vcl::PolygonOp>) {
                            // The count goes first because the reader must know where the points
                            // end and the pen begins.
                            out << ' ' << o.Points.size();
                            for (const TPoint& p : o.Points) {
                                out << ' ' << p.X << ' ' << p.Y;
                            }
                            WritePen(out, o.Pen);
                            out << ' ' << Hex(o.Brush.Color);
                        } else if constexpr (std::is_same_v<Op, vcl::MoveToOp>) {
                            out << ' ' << o.P.X << ' ' << o.P.Y;
                            WritePen(out, o.Pen);
                        } else if constexpr (std::is_same_v<Op, vcl::LineToOp>) {
                            out << ' ' << o.From.X << ' ' << o.From.Y << ' ' << o.P.X << ' '
                                << o.P.Y;
                            WritePen(out, o.Pen);
                        } else {
                            // An op type added to the variant without a branch of its own stops
                            // the build here instead of being written as text.
                            static_assert(std::is_same_v<Op, vcl::TextOutOp>);
                            // The three style flags print as one word of zeros and ones without
                            // blanks: bold and underlined is 101. Name and text are escaped
                            // because they may be empty or hold blanks.
                            out << ' ' << o.P.X << ' ' << o.P.Y << ' ' << Escape(o.Font.Name) << ' '
                                << o.Font.Size << ' ' << Hex(o.Font.Color) << ' '
                                << o.Font.Style.Bold << o.Font.Style.Italic
                                << o.Font.Style.Underline << ' ' << Hex(o.Brush.Color) << ' '
                                << Escape(o.Text);
                        }
                        out << '\n';
                    },
                    op);
            }
        }
    }
}

std::vector<DrawCase> ReadCases(std::istream& in) {
    std::vector<DrawCase> cases;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted before they are skipped, so the number in an error matches the
        // line in the stream.
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        try {
            Fields fields(line);
            const std::string kind = fields.Word();
            if (kind == "case") {
                DrawCase drawCase;
                drawCase.Name = Unescape(fields.Word());
                drawCase.Size.cx = fields.Int();
                drawCase.Size.cy = fields.Int();
                cases.push_back(std::move(drawCase));
                continue;
            }
            if (cases.empty()) {
                throw std::invalid_argument("no case before it");
            }
            // Looked up again for every line, because a later push_back on cases or controls may
            // move the elements and leave older references dangling.
            auto& controls = cases.back().Controls;
            if (kind == "control") {
                ControlPaint control;
                control.Origin = fields.Point();
                control.Clip.Left = fields.Int();
                control.Clip.Top = fields.Int();
                control.Clip.Right = fields.Int();
                control.Clip.Bottom = fields.Int();
                controls.push_back(std::move(control));
                continue;
            }
            if (controls.empty()) {
                throw std::invalid_argument("no control before it");
            }
            auto& ops = controls.back().Ops;
            if (kind == "Rectangle" || kind == "Ellipse") {
                const TPoint p1 = fields.Point();
                const TPoint p2 = fields.Point();
                const vcl::PenState pen = fields.Pen();
                const vcl::BrushState brush = fields.Brush();
                if (kind == "Rectangle") {
                    ops.emplace_back(vcl::RectangleOp{p1, p2, pen, brush});
                } else {
                    ops.emplace_back(vcl::EllipseOp{p1, p2, pen, brush});
                }
            } else if (kind == "Polygon") {
                const std::int32_t count = fields.Int();
                // Checked before any point is read, so a broken count cannot start a huge loop or
                // turn negative into an empty polygon.
                if (count < 0 || count > 100'000) {
                    throw std::invalid_argument("point count");
                }
                std::vector<TPoint> points;
                for (std::int32_t i = 0; i < count; ++i) {
                    points.push_back(fields.Point());
                }
                const vcl::PenState pen = fields.Pen();
                // Braced initializers are evaluated left to right, and the pen is already read, so
                // the brush is taken from the field after it.
                ops.emplace_back(vcl::PolygonOp{std::move(points), pen, fields.Brush()});
            } else if (kind == "MoveTo") {
                const TPoint p = fields.Point();
                ops.emplace_back(vcl::MoveToOp{p, fields.Pen()});
            } else if (kind == "LineTo") {
                const TPoint from = fields.Point();
                const TPoint to = fields.Point();
                ops.emplace_back(vcl::LineToOp{from, to, fields.Pen()});
            } else if (kind == "TextOut") {
                vcl::TextOutOp text;
                text.P = fields.Point();
                text.Font.Name = Unescape(fields.Word());
                text.Font.Size = fields.Int();
                text.Font.Color = ParseColor(fields.Word());
                const std::string style = fields.Word();
                if (style.size() != 3) {
                    throw std::invalid_argument("font style " + style);
                }
                text.Font.Style = {style[0] == '1', style[1] == '1', style[2] == '1'};
                text.Brush = fields.Brush();
                text.Text = Unescape(fields.Word());
                ops.emplace_back(std::move(text));
            } else {
                throw std::invalid_argument("unknown record " + kind);
            }
        } catch (const std::logic_error& e) {
            throw std::runtime_error("cases line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return cases;
}

// The newline ends the text header and the pixels follow at once, with no separator after them.
// The stream must be binary: newline translation would alter pixel bytes that happen to equal
// 0x0A.
void WriteResult(std::ostream& out, const CaseResult& result) {
    out << "result " << Escape(result.Name) << ' ' << result.Size.cx << ' ' << result.Size.cy << ' '
        << result.TextExtents.size();
    for (const vcl::TSize& extent : result.TextExtents) {
        out << ' ' << extent.cx << ' ' << extent.cy;
    }
    out << '\n';
    out.write(reinterpret_cast<const char*>(result.Pixels.data()),
              static_cast<std::streamsize>(result.Pixels.size() * sizeof(std::uint32_t)));
}

// Alternates between one text line and a block of exactly as many bytes as that line announces,
// which leaves the stream at the next header. A blank line is not skipped here but reported as a
// missing field.
std::vector<CaseResult> ReadResults(std::istream& in) {
    std::vector<CaseResult> results;
    std::string line;
    while (std::getline(in, line)) {
        try {
            Fields fields(line);
            if (fields.Word() != "result") {
                throw std::invalid_argument("expected a result line");
            }
            CaseResult result;
            result.Name = Unescape(fields.Word());
            result.Size.cx = fields.Int();
            result.Size.cy = fields.Int();
            const std::int32_t texts = fields.Int();
            // Bounds the size before memory is reserved for it: at most 10,000 by 10,000 pixels,
            // which is 400 MB.
            if (result.Size.cx < 0 || result.Size.cy < 0 || result.Size.cx > 10'000 ||
                result.Size.cy > 10'000 || texts < 0) {
                throw std::invalid_argument("size");
            }
            for (std::int32_t i = 0; i < texts; ++i) {
                const std::int32_t cx = fields.Int();
                result.TextExtents.push_back({cx, fields.Int()});
            }
            result.Pixels.resize(static_cast<std::size_t>(result.Size.cx) *
                                 static_cast<std::size_t>(result.Size.cy));
            // A surface of 40 by 32 has 1,280 pixels and so 5,120 bytes.
            const auto bytes =
                static_cast<std::streamsize>(result.Pixels.size() * sizeof(std::uint32_t));
            if (!in.read(reinterpret_cast<char*>(result.Pixels.data()), bytes)) {
                throw std::invalid_argument("pixels cut short");
            }
            results.push_back(std::move(result));
        } catch (const std::logic_error& e) {
            // Binary data has no useful line numbers, so the error names the zero-based index of
            // the failing result.
            throw std::runtime_error("result " + std::to_string(results.size()) + ": " + e.what());
        }
    }
    return results;
}

// Existing extents are kept, so one vector can collect those of several controls in paint order.
void ReplayOps(vcl::TCanvas& canvas, const std::vector<vcl::DrawOp>& ops,
               std::vector<vcl::TSize>& textExtents) {
    for (const vcl::DrawOp& op : ops) {
        vcl::Replay(op, canvas);
        // Measured in the font the replay put in place, as the control measured it.
        if (const auto* text = std::get_if<vcl::TextOutOp>(&op)) {
            textExtents.push_back(canvas.TextExtent(text->Text));
        }
    }
}

namespace {

// Draws numbers from a seed the same way with every standard library: the engine's
// output is fixed by the standard, its distributions are not.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // A number from lo to hi, both included.
    std::int32_t Between(std::int32_t lo, std::int32_t hi) {
        // Computed in 64 bits, as hi - lo can overflow 32. From 1 to 6 the span is 6 and the
        // remainder 0 to 5. lo must not exceed hi: a span of zero would divide by zero.
        const auto span = static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1);
        return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(engine_() % span));
    }
    // Chance(8) holds for the rolls 0 to 7 of 0 to 99. Each call uses up one engine number, so
    // adding, removing or moving a call changes everything drawn after it.
    bool Chance(int percent) { return Between(0, 99) < percent; }

private:
    std::mt19937 engine_;
};

const std::array<TColor, 7> kPalette{vcl::clRed,   vcl::clLime, vcl::clBlue, vcl::clYellow,
                                     vcl::clWhite, vcl::clGray, vcl::clTeal};

} // namespace

std::int64_t TallestWholeEllipse(std::int64_t width) {
    // Boxes less than 3 wide are drawn as boxes; from about a million on, no height is too
    // tall (and the square would not fit).
    if (width < 3 || width > (1 << 20)) {
        // The largest value stands for no limit, as no height compares greater.
        return std::numeric_limits<std::int64_t>::max();
    }
    // Multiplying before dividing loses only the final fraction, and rounding down keeps the
    // height within the bound: width 4 gives 27 / 4 = 6, width 40 gives 4563 / 4 = 1140.
    return 3 * (width - 1) * (width - 1) / 4;
}

DrawCase RandomCase(std::uint32_t seed, RandomShapes shapes) {
    Dice dice(seed);
    DrawCase drawCase;
    // The name holds the seed and the choice of shapes, which is all that is needed to make the
    // case again.
    drawCase.Name = (shapes == RandomShapes::EllipsesToo ? "random-" : "random-no-ellipse-") +
                    std::to_string(seed);
    drawCase.Size = {40, 32};
    const int controlCount = dice.Between(1, 3);
    for (int c = 0; c < controlCount; ++c) {
        const std::int32_t left = dice.Between(-8, 32);
        const std::int32_t top = dice.Between(-8, 24);
        const std::int32_t width = dice.Between(1, 40);
        const std::int32_t height = dice.Between(1, 32);
        ControlPaint control;
        control.Origin = {left, top};
        // Cuts the control's box to the surface: left -8 with width 20 is clipped to 0 through 12.
        control.Clip = {std::max(left, 0), std::max(top, 0),
                        std::min(left + width, drawCase.Size.cx),
                        std::min(top + height, drawCase.Size.cy)};
        // A box wholly outside ends up reversed, for example 0 to -3 for left -8 and width 5. It
        // is replaced by a default clip, and the control still gets its ops.
        if (control.Clip.Right <= control.Clip.Left || control.Clip.Bottom <= control.Clip.Top) {
            control.Clip = {};
        }
        // Mostly near the control, now and then far outside it.
        auto coordinate = [&](std::int32_t size) {
            if (dice.Chance(8)) {
                const std::int32_t far = dice.Between(1'000, 50'000);
                return dice.Chance(50) ? -far : size + far;
            }
            // For a width of 20 this gives -4 to 24, while the far branch gives -50,000 to -1,000
            // or 1,020 to 50,020.
            return dice.Between(-4, size + 4);
        };
        // The braces matter: they fix the order of the two draws, x before y. As arguments of a
        // function call the order would be up to the compiler, and the same seed could give
        // different cases.
        auto point = [&] { return TPoint{coordinate(width), coordinate(height)}; };
        auto pen = [&] {
            return vcl::PenState{kPalette[dice.Between(0, kPalette.size() - 1)],
                                 dice.Between(1, 3)};
        };
        auto brush = [&](const vcl::PenState& p) {
            // At least one brush in five takes the pen's color, so outline and fill also occur in
            // one color.
            return vcl::BrushState{
                dice.Chance(20) ? p.Color : kPalette[dice.Between(0, kPalette.size() - 1)]};
        };
        const int opCount = dice.Between(1, 6);
        for (int i = 0; i < opCount; ++i) {
            int kind = dice.Between(0, 3);
            // Replaced after the draw, and both shapes use the same draws below. One seed
            // therefore gives the same case in both modes, except that rectangles stand where the
            // ellipses were.
            if (kind == 1 && shapes == RandomShapes::NoEllipses) {
                kind = 0;
            }
            switch (kind) {
            case 0:
            case 1: {
                const TPoint p1 = point();
                TPoint p2 = point();
                // Empty boxes: no width or no height.
                if (dice.Chance(10)) {
                    p2.X = p1.X;
                } else if (dice.Chance(10)) {
                    // Tried only when the first chance fails, so about 10% of the boxes lose their
                    // width here and 9% their height, but none both.
                    p2.Y = p1.Y;
                }
                const vcl::PenState p = pen();
                if (kind == 0) {
                    control.Ops.emplace_back(vcl::RectangleOp{p1, p2, p, brush(p)});
                } else {
                    // The absolute difference, because boxes may be reversed; TallestWholeEllipse
                    // expects a plain width.
                    const std::int64_t tallest =
                        TallestWholeEllipse(std::abs(std::int64_t{p2.X} - p1.X));
                    if (std::abs(std::int64_t{p2.Y} - p1.Y) > tallest) {
                        // Moves only the second corner and keeps its side. From (0,0) to (4,-30)
                        // the width 4 allows 6, so the corner becomes (4,-6). The cast fits
                        // because the limit is smaller than the actual height here.
                        p2.Y = static_cast<std::int32_t>(p1.Y + (p2.Y > p1.Y ? tallest : -tallest));
                    }
                    control.Ops.emplace_back(vcl::EllipseOp{p1, p2, p, brush(p)});
                }
                break;
            }
            case 2: {
                std::vector<TPoint> points(static_cast<std::size_t>(dice.Between(3, 8)));
                for (TPoint& p : points) {
                    p = point();
                }
                const vcl::PenState p = pen();
                control.Ops.emplace_back(vcl::PolygonOp{std::move(points), p, brush(p)});
                break;
            }
            default: {
                const vcl::PenState p = pen();
                TPoint at = point();
                // One pen serves the whole run, and each line records the end of the previous one
                // as its start, so the recorded positions form an unbroken path.
                control.Ops.emplace_back(vcl::MoveToOp{at, p});
                const int lines = dice.Between(1, 4);
                for (int l = 0; l < lines; ++l) {
                    const TPoint to = point();
                    control.Ops.emplace_back(vcl::LineToOp{at, to, p});
                    at = to;
                }
            }
            }
        }
        drawCase.Controls.push_back(std::move(control));
    }
    return drawCase;
}

} // namespace referee
