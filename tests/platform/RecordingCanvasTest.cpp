/*
 * Checks how a recording canvas turns drawing calls into a list of op values that carry the pen,
 * brush or font in force at the call. The tests set those public fields, draw, and compare Ops()
 * with literal values, so state that is missing or captured too late shows up as a mismatch. A
 * canvas can be given a target by pointer; its ops are then drawn there too, and the target
 * supplies the clip and the text extents. The tests declare each target before the canvas that
 * points to it, so it outlives that canvas. The final tests pass recorded ops through vcl::Replay
 * and compare what a second canvas records.
 */
#include <zolt/platform/RecordingCanvas.h>

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vcl::RecordingCanvas;
using vcl::TPoint;

TEST(RecordingCanvasTest, EachOpCarriesTheStateInForceAtTheCall) {
    RecordingCanvas canvas;
    canvas.Pen.Color = vcl::clRed;
    canvas.Pen.Width = 3;
    canvas.Brush.Color = vcl::clOlive;
    canvas.Rectangle(0, 6, 79, 10);
    // Only colors change here, so the ellipse and the polygon must still carry the width 3 set
    // before the rectangle.
    canvas.Pen.Color = vcl::clBlue;
    canvas.Brush.Color = vcl::clNavy;
    canvas.Ellipse(1, 2, 3, 4);
    const std::vector<TPoint> points{{0, 0}, {4, 0}, {2, 3}};
    canvas.Polygon(points);
    canvas.Font.Color = vcl::clWhite;
    canvas.Font.Style.Bold = true;
    canvas.Brush.Color = vcl::clBlack;
    canvas.TextOut(5, 2, " 1 ");
    canvas.Pen.Color = vcl::clLime; // changed after the last op: recorded nowhere

    const auto& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(std::get<vcl::RectangleOp>(ops[0]),
              (vcl::RectangleOp{{0, 6}, {79, 10}, {vcl::clRed, 3}, {vcl::clOlive}}));
    EXPECT_EQ(std::get<vcl::EllipseOp>(ops[1]),
              (vcl::EllipseOp{{1, 2}, {3, 4}, {vcl::clBlue, 3}, {vcl::clNavy}}));
    EXPECT_EQ(std::get<vcl::PolygonOp>(ops[2]),
              (vcl::PolygonOp{points, {vcl::clBlue, 3}, {vcl::clNavy}}));
    const auto& text = std::get<vcl::TextOutOp>(ops[3]);
    EXPECT_EQ(text.P, (TPoint{5, 2}));
    EXPECT_EQ(text.Text, " 1 ");
    // Name and size were not set above, so this also fixes the defaults of a fresh canvas; only
    // color and bold come from the test.
    EXPECT_EQ(text.Font, (vcl::FontState{"MS Sans Serif", 8, vcl::clWhite, {true, false, false}}));
    EXPECT_EQ(text.Brush.Color, vcl::clBlack);
    // The spaces count as well: three characters at 6 pixels give 18.
    EXPECT_EQ(text.Extent, (vcl::TSize{18, 13}));
}

TEST(RecordingCanvasTest, LineToStartsAtThePenPositionAndMovesThePen) {
    RecordingCanvas canvas;
    canvas.LineTo(4, 5); // a fresh canvas has its pen at 0,0
    canvas.MoveTo(10, 1);
    // Set between the move and the next line: the recorded MoveTo keeps width 1, and only the
    // lines drawn after this get width 2.
    canvas.Pen.Width = 2;
    canvas.LineTo(10, 9);
    canvas.LineTo(-3, 9);
    EXPECT_EQ(canvas.PenPos(), (TPoint{-3, 9}));
    const std::vector<vcl::DrawOp> expected{
        vcl::LineToOp{{0, 0}, {4, 5}, {vcl::clBlack, 1}},
        vcl::MoveToOp{{10, 1}, {vcl::clBlack, 1}},
        vcl::LineToOp{{10, 1}, {10, 9}, {vcl::clBlack, 2}},
        vcl::LineToOp{{10, 9}, {-3, 9}, {vcl::clBlack, 2}},
    };
    EXPECT_EQ(canvas.Ops(), expected);
}

TEST(RecordingCanvasTest, TextOutLeavesThePenBehindTheText) {
    RecordingCanvas canvas;
    canvas.TextOut(4, 7, "AB");
    // Two characters at 6 pixels move x from 4 to 16. The y stays at 7 and does not advance by the
    // line height of 13.
    EXPECT_EQ(canvas.PenPos(), (TPoint{16, 7}));
    canvas.LineTo(16, 20);
    EXPECT_EQ(std::get<vcl::LineToOp>(canvas.Ops().back()).From, (TPoint{16, 7}));
}

// Holds no height, because 13 is expected for each text, even the empty one.
struct ExtentCase {
    std::string text;
    std::int32_t width;

    // GoogleTest finds this by argument-dependent lookup and then names a failing case by its text
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const ExtentCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class TextExtentTest : public testing::TestWithParam<ExtentCase> {};

TEST_P(TextExtentTest, SixPixelsPerCodePointAndOneLineHigh) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.TextExtent(GetParam().text), (vcl::TSize{GetParam().width, 13}));
    // Width and height are also queried on their own, so the three measuring calls cannot drift
    // apart.
    EXPECT_EQ(canvas.TextWidth(GetParam().text), GetParam().width);
    EXPECT_EQ(canvas.TextHeight(GetParam().text), 13);
}

// The non-ASCII texts tell code points from bytes: "Bedienflächen" has 13 code points, so 78
// pixels, although ä takes two bytes in UTF-8. The last text is a four-byte character plus "!", so
// 2 * 6 = 12; counting bytes would give 30.
INSTANTIATE_TEST_SUITE_P(Texts, TextExtentTest,
                         testing::Values(ExtentCase{"", 0}, ExtentCase{"10G1", 24},
                                         ExtentCase{"Bedienflächen", 78},
                                         ExtentCase{"\xE2\x82\xAC", 6}, // euro sign, 3 bytes
                                         ExtentCase{"\xF0\x9F\x9A\x82!", 12}));

TEST(RecordingCanvasTest, OpNamesAndClear) {
    RecordingCanvas canvas;
    canvas.Rectangle(0, 0, 1, 1);
    canvas.Ellipse(0, 0, 1, 1);
    // A polygon without points is still recorded as an op, so the list of names below has six
    // entries.
    canvas.Polygon({});
    canvas.MoveTo(0, 0);
    canvas.LineTo(1, 1);
    canvas.TextOut(0, 0, "x");
    std::vector<std::string> names;
    for (const auto& op : canvas.Ops()) {
        names.push_back(vcl::OpName(op));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Rectangle", "Ellipse", "Polygon", "MoveTo",
                                               "LineTo", "TextOut"}));
    canvas.Clear();
    EXPECT_TRUE(canvas.Ops().empty());
    // The pen stands at 6,0 because the one-character TextOut at 0,0 came last and replaced the
    // 1,1 left by LineTo.
    EXPECT_EQ(canvas.PenPos(), (TPoint{6, 0})) << "clearing the record keeps the pen";
}

TEST(RecordingCanvasTest, ExtremeCoordinatesAreRecordedAsGiven) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    RecordingCanvas canvas;
    canvas.MoveTo(kMax, kMin);
    canvas.LineTo(kMin, kMax);
    // Three characters add 18 to the largest value: the first step wraps to kMin and the other 17
    // lead to kMin + 17. Signed overflow is undefined in standard C++, so a change to that
    // addition must keep the wrap explicit.
    canvas.TextOut(kMax, 0, "abc"); // the pen position wraps like the platform's integers
    EXPECT_EQ(std::get<vcl::LineToOp>(canvas.Ops()[1]).From, (TPoint{kMax, kMin}));
    EXPECT_EQ(canvas.PenPos(), (TPoint{kMin + 17, 0}));
}

TEST(RecordingCanvasTest, ClipIsTheOneGivenOrTheTargets) {
    EXPECT_EQ(RecordingCanvas().ClipRect(), RecordingCanvas::kDefaultClip);
    RecordingCanvas clipped(vcl::TRect{-20, 0, 100, 16});
    EXPECT_EQ(clipped.ClipRect(), (vcl::TRect{-20, 0, 100, 16}));
    // Built from a target alone, the canvas reports the target's clip and not kDefaultClip.
    EXPECT_EQ(RecordingCanvas(&clipped).ClipRect(), (vcl::TRect{-20, 0, 100, 16}));
}

TEST(RecordingCanvasTest, AnOpBeyondTheLimitThrowsAndIsNeitherDrawnNorRecorded) {
    RecordingCanvas target;
    RecordingCanvas canvas(&target);
    // The next two ops use up the limit exactly, so each later drawing call has to throw.
    canvas.LimitOps(2);
    canvas.Rectangle(0, 0, 4, 4);
    canvas.TextOut(1, 1, "ab");
    EXPECT_EQ(canvas.TextExtent("abc"), (vcl::TSize{18, 13})) << "measuring draws nothing";
    // Looks at both lists after the throw. The target has no limit set, so its count would rise to
    // 3 if an op were passed on before the limit is checked.
    const auto beyond = [&](auto draw) {
        EXPECT_THROW(draw(), vcl::TooManyOps);
        EXPECT_EQ(canvas.Ops().size(), 2u);
        EXPECT_EQ(target.Ops().size(), 2u);
    };
    beyond([&] { canvas.Ellipse(0, 0, 4, 4); });
    beyond([&] { canvas.LineTo(5, 5); });
    // A move puts nothing on the surface but is an op like the others, so it counts towards the
    // limit.
    beyond([&] { canvas.MoveTo(5, 5); });
    beyond([&] { canvas.TextOut(0, 0, "x"); });
    const vcl::TPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    beyond([&] { canvas.Polygon(triangle); });
    beyond([&] { canvas.Rectangle(0, 0, 4, 4); });
    // EXPECT_THROW checks only the type, so the exception is caught by hand to read its limit and
    // its message.
    try {
        canvas.MoveTo(0, 0);
        ADD_FAILURE() << "the limit let an op through";
    } catch (const vcl::TooManyOps& e) {
        EXPECT_EQ(e.Limit(), 2u);
        EXPECT_STREQ(e.what(), "mehr als 2 Zeichenbefehle bei einem Zeichnen");
    }
}

TEST(CanvasLockTest, BalancedAlsoWhenTheScopeThrows) {
    RecordingCanvas canvas;
    {
        vcl::CanvasLock outer(canvas);
        {
            vcl::CanvasLock inner(canvas);
            EXPECT_EQ(canvas.LockCount(), 2);
        }
        EXPECT_EQ(canvas.LockCount(), 1);
    }
    EXPECT_EQ(canvas.LockCount(), 0);
    // Stack unwinding destroys the lock before the exception reaches the macro, so the count is
    // back at 0 when it is read below.
    EXPECT_THROW(
        {
            vcl::CanvasLock lock(canvas);
            throw std::runtime_error("drawing failed");
        },
        std::runtime_error);
    EXPECT_EQ(canvas.LockCount(), 0);
}

} // namespace

namespace {

// A target whose text is twice as wide as the recording canvas measures it.
class WideTextCanvas : public RecordingCanvas {
public:
    vcl::TSize TextExtent(const std::string& text) override {
        // The qualified call is needed: an unqualified one would come back to this override and
        // recurse without end. For "AB" the base gives 12 by 13, so this returns 24 by 13.
        const vcl::TSize own = RecordingCanvas::TextExtent(text);
        return {2 * own.cx, own.cy};
    }
};

TEST(RecordingCanvasTest, WithATargetDrawsThereInItsOwnStateAndRecordsTheTargetsExtents) {
    WideTextCanvas target;
    target.Pen.Color = vcl::clLime; // the recorder's state replaces whatever the target had
    // Leaves the target's pen away from where the recorder draws, and adds one op to the target's
    // own list.
    target.MoveTo(50, 50);
    RecordingCanvas canvas(&target);
    canvas.Pen.Color = vcl::clRed;
    canvas.Brush.Color = vcl::clNavy;
    canvas.Rectangle(0, 0, 4, 4);
    canvas.MoveTo(1, 1);
    canvas.LineTo(3, 1);
    canvas.TextOut(2, 3, "AB");
    EXPECT_EQ(canvas.TextExtent("AB"), (vcl::TSize{24, 13}));
    // The pen advances by the target's measure: 2 + 24 = 26, where the canvas's own measure would
    // give 14.
    EXPECT_EQ(canvas.PenPos(), (TPoint{26, 3}));

    // Skips the MoveTo to 50,50 that the test itself made on the target.
    const std::vector<vcl::DrawOp> drawn(target.Ops().begin() + 1, target.Ops().end());
    // MoveTo appears twice on purpose: the first is the canvas's own move passed on, the second
    // puts the target's pen at the start of the line before LineTo. The target thus gets five ops
    // for the four the canvas records.
    EXPECT_EQ(
        drawn,
        (std::vector<vcl::DrawOp>{
            vcl::RectangleOp{{0, 0}, {4, 4}, {vcl::clRed, 1}, {vcl::clNavy}},
            vcl::MoveToOp{{1, 1}, {vcl::clRed, 1}}, vcl::MoveToOp{{1, 1}, {vcl::clRed, 1}},
            vcl::LineToOp{{1, 1}, {3, 1}, {vcl::clRed, 1}},
            vcl::TextOutOp{
                {2, 3}, "AB", {"MS Sans Serif", 8, vcl::clBlack, {}}, {vcl::clNavy}, {24, 13}}}));
    EXPECT_EQ(canvas.Ops().back(), drawn.back());
    EXPECT_EQ(canvas.Ops().size(), 4u);
}

} // namespace

namespace {

// A paint with every op kind, each in a state of its own.
void PaintEveryKind(vcl::TCanvas& canvas) {
    canvas.Pen.Color = vcl::clRed;
    canvas.Pen.Width = 3;
    canvas.Brush.Color = vcl::clOlive;
    canvas.Rectangle(0, 6, 79, 10);
    canvas.Brush.Color = vcl::clNavy;
    canvas.Ellipse(1, 2, 3, 4);
    const std::vector<TPoint> points{{0, 0}, {4, 0}, {2, 3}};
    canvas.Polygon(points);
    canvas.Pen.Width = 1;
    canvas.MoveTo(2, 2);
    canvas.LineTo(9, 2);
    canvas.Pen.Color = vcl::clLime;
    // Starts at 9,2, where the previous line ended, but in another color, so a replay has to
    // restore the pen for each line.
    canvas.LineTo(9, 7);
    canvas.Font.Name = "Arial";
    canvas.Font.Size = 10;
    canvas.Font.Color = vcl::clWhite;
    canvas.Font.Style.Italic = true;
    canvas.Brush.Color = vcl::clBlack;
    canvas.TextOut(5, 2, " 1 ");
}

// Every op kind is replayed with its own state, so that a replay draws what was recorded.
TEST(ReplayTest, AReplayedPaintRecordsTheSameOps) {
    RecordingCanvas original;
    PaintEveryKind(original);
    ASSERT_EQ(original.Ops().size(), 7u);
    RecordingCanvas replayed;
    // Order matters, since all ops go to one canvas and each moves its pen on. Equal lists also
    // mean that a line starting at the current pen position gets no extra MoveTo.
    for (const vcl::DrawOp& op : original.Ops()) {
        vcl::Replay(op, replayed);
    }
    EXPECT_EQ(replayed.Ops(), original.Ops());
}

// A line replayed on its own starts where it started, not where the pen happens to be.
TEST(ReplayTest, ALineAloneStartsAtItsOwnStart) {
    RecordingCanvas replayed;
    vcl::Replay(vcl::LineToOp{{3, 4}, {8, 4}, {vcl::clRed, 1}}, replayed);
    // The fresh pen is at 0,0 and the line starts at 3,4, so the replay puts a MoveTo in front and
    // the line is the second op.
    ASSERT_EQ(replayed.Ops().size(), 2u);
    EXPECT_EQ(std::get<vcl::LineToOp>(replayed.Ops()[1]).From, (TPoint{3, 4}));
}

} // namespace
