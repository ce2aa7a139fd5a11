/*
 * Paints TSignal and the compact TSignalB in chosen states and compares the recorded drawing
 * operations with lists written out by hand, so order, coordinates and colours all count. Most
 * tests are tables: a row's setUp changes a new control and its host, one paint follows, and
 * ExpectDrawings or ExpectCompactDrawings compares the result. Small helpers build the expected
 * operations, and Ops joins them into one list. The frames of the two-way marks come from tables
 * of orientations, which TwoWayOps turns into operations for both classes.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Signal.h>

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;
using vcl::TPoint;

// K is black, since B stands for blue.
constexpr TColor R = vcl::clRed;
constexpr TColor G = vcl::clGreen;
constexpr TColor B = vcl::clBlue;
constexpr TColor Y = vcl::clYellow;
constexpr TColor W = vcl::clWhite;
constexpr TColor K = vcl::clBlack;

// Joins the parts in the order given, which is the order the control must draw them in.
std::vector<DrawOp> Ops(std::initializer_list<std::vector<DrawOp>> parts) {
    std::vector<DrawOp> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A closed line of pen width 2 through the corners and back to the first.
std::vector<DrawOp> ClosedLine(std::vector<TPoint> corners, TColor pen) {
    // One MoveTo and one LineTo per corner, so four corners give five operations. corners must
    // hold at least one point, as front() is called on it.
    std::vector<DrawOp> ops{vcl::MoveToOp{corners.front(), {pen, 2}}};
    // The first corner is added again so that the last LineTo runs back to the start; without it
    // the outline would lack one side.
    corners.push_back(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        ops.push_back(vcl::LineToOp{corners[i - 1], corners[i], {pen, 2}});
    }
    return ops;
}

// Runs from the first corner along x, then along y, and back the same way. A control that drew the
// same rectangle from another corner or in the other direction would not match.
std::vector<DrawOp> Frame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          TColor pen) {
    return ClosedLine({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, pen);
}

// Outline and inside share one colour. A part in two colours, such as the marker box, is written
// with Rect instead.
DrawOp Filled(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TColor c) {
    return Rect(x1, y1, x2, y2, c, c);
}

DrawOp Lamp(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TColor c) {
    return Ellipse(x1, y1, x2, y2, c, c);
}

DrawOp Shape(std::vector<TPoint> corners, TColor c) {
    return Poly(std::move(corners), c, c);
}

// ops is the complete drawing expected after setUp, so an additional operation fails the case as
// well.
struct DrawCase {
    const char* name;
    std::function<void(TSignal&, Host&)> setUp;
    std::vector<DrawOp> ops;
};

void ExpectDrawings(const std::vector<DrawCase>& cases) {
    for (const DrawCase& c : cases) {
        // Host and control are new for each case, so no case sees the fields, check boxes or route
        // values of the one before.
        TestHost host;
        TSignal signal(nullptr, host);
        c.setUp(signal, host);
        EXPECT_EQ(PaintOps(signal), c.ops) << c.name;
        // Checked after setUp and the paint, so the caption has to follow an ElementName that
        // setUp changed.
        EXPECT_EQ(signal.IdentityItem->Caption, signal.AreaPrefix + signal.ElementName) << c.name;
    }
}

// The default signal in layout other, as the parts after the mast are drawn.
std::vector<DrawOp> DefaultHead() {
    // The order is bar, end cap, lamp, stop block, name. The stop block (43 to 50) lies within the
    // length of the bar (32 to 50), and the bar would be drawn over it if it came later.
    return {Filled(32, 22, 50, 26, R), Filled(30, 19, 32, 29, R), Lamp(50, 19, 60, 29, R),
            Filled(43, 19, 50, 29, R), Text(22, 17, "A", R, K)};
}

// Orientations 1, 2 and 3 each have a layout of their own, while the default and -7 share the
// remaining one. In all of them the mast comes first and the name last.
TEST(SignalDrawingTest, MainSignalLayouts) {
    ExpectDrawings({
        {"defaults", [](TSignal&, Host&) {},
         Ops({{Filled(30, 6, 59, 10, Y), Filled(30, 4, 32, 6, Y)}, DefaultHead()})},
        {"layout 1",
         [](TSignal& s, Host&) { s.Orientation = 1; },
         {Filled(10, 24, 39, 28, Y), Filled(10, 22, 12, 24, Y), Filled(21, 8, 39, 12, R),
          Filled(39, 5, 41, 15, R), Lamp(11, 5, 21, 15, R), Filled(21, 5, 28, 15, R),
          Text(43, 3, "A", R, K)}},
        {"layout 2: no foot, no stop block, name centred below",
         [](TSignal& s, Host&) { s.Orientation = 2; },
         {Filled(3, 1, 8, 30, Y), Filled(22, 11, 26, 28, R), Filled(19, 28, 29, 30, R),
          Lamp(19, 1, 29, 11, R), Text(21, 30, "A", R, K)}},
        {"layout 3",
         [](TSignal& s, Host&) {
             // The expected positions count 6 per character. In layout 3 the name is centred on x
             // 22: "123" is 18 wide and starts at 22 - 9 = 13, and "A" starts at 22 - 3 = 19.
             s.Orientation = 3;
             s.ElementName = "123";
         },
         {Filled(36, 14, 41, 43, Y), Filled(20, 16, 24, 34, R), Filled(17, 14, 27, 16, R),
          Lamp(17, 34, 27, 44, R), Text(13, 1, "123", R, K)}},
        {"any other orientation is layout other",
         [](TSignal& s, Host&) {
             // In layout other the name ends at x 28: "12" starts at 28 - 12 = 16 and "A" at 28 -
             // 6 = 22.
             s.Orientation = -7;
             s.ElementName = "12";
         },
         {Filled(30, 6, 59, 10, Y), Filled(30, 4, 32, 6, Y), Filled(32, 22, 50, 26, R),
          Filled(30, 19, 32, 29, R), Lamp(50, 19, 60, 29, R), Filled(43, 19, 50, 29, R),
          Text(16, 17, "12", R, K)}},
    });
}

// In layout other the mast's right edge is 29 plus MastLength: 2 gives 31, 1 gives 30 and -5 gives
// 24, left of its start at 30. Such a mast is still drawn, and just the foot is left out. The
// default edge of 59 corresponds to a length of 30.
TEST(SignalDrawingTest, MastLengthAndItsFoot) {
    ExpectDrawings({
        {"m 2 keeps the foot", [](TSignal& s, Host&) { s.MastLength = 2; },
         Ops({{Filled(30, 6, 31, 10, Y), Filled(30, 4, 32, 6, Y)}, DefaultHead()})},
        {"m 1: no foot", [](TSignal& s, Host&) { s.MastLength = 1; },
         Ops({{Filled(30, 6, 30, 10, Y)}, DefaultHead()})},
        {"m -5: no foot", [](TSignal& s, Host&) { s.MastLength = -5; },
         Ops({{Filled(30, 6, 24, 10, Y)}, DefaultHead()})},
        {"layout 1, m 0: no foot",
         [](TSignal& s, Host&) {
             // Layout 1 starts its mast at x 10 and counts from 9, so length 0 ends at 9.
             s.Orientation = 1;
             s.MastLength = 0;
         },
         {Filled(10, 24, 9, 28, Y), Filled(21, 8, 39, 12, R), Filled(39, 5, 41, 15, R),
          Lamp(11, 5, 21, 15, R), Filled(21, 5, 28, 15, R), Text(43, 3, "A", R, K)}},
        {"layout 3, marker box hangs from the mast's end",
         [](TSignal& s, Host&) {
             // The mast ends at y 13 + 40 = 53. The marker box is placed from that end, 13 and 20
             // above it, which gives 40 and 33. The larger y stands first, and the comparison
             // depends on that order.
             s.Orientation = 3;
             s.MastLength = 40;
             s.MarkBox = true;
         },
         {Filled(36, 14, 41, 53, Y), Rect(34, 40, 43, 33, K, G), Filled(20, 16, 24, 34, R),
          Filled(17, 14, 27, 16, R), Lamp(17, 34, 27, 44, R), Text(19, 1, "A", R, K)}},
    });
}

// StateBits colours the mast and its foot; the head stays red in all three cases.
TEST(SignalDrawingTest, MastColorAndOperatingAreaFrame) {
    ExpectDrawings({
        {"StateBits 9 is white", [](TSignal& s, Host&) { s.StateBits = 9; },
         Ops({{Filled(30, 6, 59, 10, W), Filled(30, 4, 32, 6, W)}, DefaultHead()})},
        {"StateBits 6 is green", [](TSignal& s, Host&) { s.StateBits = 6; },
         Ops({{Filled(30, 6, 59, 10, G), Filled(30, 4, 32, 6, G)}, DefaultHead()})},
        {"ShowSignal lays the teal area under the symbol",
         [](TSignal& s, Host& h) {
             // The area is the first operation, so the rest is drawn over it. Its right edge is
             // the Width of 70 set here, and its red matches the mast's colour for StateBits 1.
             h.ShowSignal.Checked = true;
             s.StateBits = 1;
             s.Width = 70;
         },
         Ops({{Rect(0, 0, 70, 34, R, vcl::clTeal), Filled(30, 6, 59, 10, R),
               Filled(30, 4, 32, 6, R)},
              DefaultHead()})},
    });
}

// Aspect colours the head and leaves the mast yellow. Aspects 0 and 3 are both red and differ in
// the stop block, red or white. Aspects 1 and 2 are green without a stop block and differ in the
// lamp, green or white.
TEST(SignalDrawingTest, Aspects) {
    const std::vector<DrawOp> mast{Filled(30, 6, 59, 10, Y), Filled(30, 4, 32, 6, Y)};
    ExpectDrawings({
        {"aspect 1: green bar and lamp, no stop block", [](TSignal& s, Host&) { s.Aspect = 1; },
         Ops({mast,
              {Filled(32, 22, 50, 26, G), Filled(30, 19, 32, 29, G), Lamp(50, 19, 60, 29, G),
               Text(22, 17, "A", R, K)}})},
        {"aspect 2: green bar, white lamp, no stop block", [](TSignal& s, Host&) { s.Aspect = 2; },
         Ops({mast,
              {Filled(32, 22, 50, 26, G), Filled(30, 19, 32, 29, G), Lamp(50, 19, 60, 29, W),
               Text(22, 17, "A", R, K)}})},
        {"aspect 3: red bar and lamp, white stop block", [](TSignal& s, Host&) { s.Aspect = 3; },
         Ops({mast,
              {Filled(32, 22, 50, 26, R), Filled(30, 19, 32, 29, R), Lamp(50, 19, 60, 29, R),
               Filled(43, 19, 50, 29, W), Text(22, 17, "A", R, K)}})},
        {"aspect 3 in layout 1",
         [](TSignal& s, Host&) {
             s.Aspect = 3;
             s.Orientation = 1;
         },
         {Filled(10, 24, 39, 28, Y), Filled(10, 22, 12, 24, Y), Filled(21, 8, 39, 12, R),
          Filled(39, 5, 41, 15, R), Lamp(11, 5, 21, 15, R), Filled(21, 5, 28, 15, W),
          Text(43, 3, "A", R, K)}},
        {"aspect 3 in layout 2: no stop block",
         [](TSignal& s, Host&) {
             // Layout 2 has no stop block, so aspect 3 gives the same drawing here as the default
             // aspect.
             s.Aspect = 3;
             s.Orientation = 2;
         },
         {Filled(3, 1, 8, 30, Y), Filled(22, 11, 26, 28, R), Filled(19, 28, 29, 30, R),
          Lamp(19, 1, 29, 11, R), Text(21, 30, "A", R, K)}},
        {"kind 1 has no stop block", [](TSignal& s, Host&) { s.SignalKind = 1; },
         Ops({mast,
              {Filled(32, 22, 50, 26, R), Filled(30, 19, 32, 29, R), Lamp(50, 19, 60, 29, R),
               Text(22, 17, "A", R, K)}})},
    });
}

// With SignalKind 1, IndicatorState 1 shows the band in all four layouts, and 2 shows it in layout
// other but not in layout 1. The cap and the shortened bar take the band's colour, while the lamp
// keeps the green of aspect 1.
TEST(SignalDrawingTest, DiagonalBand) {
    const auto band = [](std::int32_t orientation, std::int32_t indicator, std::int32_t distant) {
        // Captures by value, because the returned setUp runs later, when band's parameters are
        // gone.
        return [=](TSignal& s, Host&) {
            s.SignalKind = 1;
            s.Aspect = 1;
            s.Orientation = orientation;
            s.IndicatorState = indicator;
            s.DistantAspect = distant;
        };
    };
    const std::vector<DrawOp> mast{Filled(30, 6, 59, 10, Y), Filled(30, 4, 32, 6, Y)};
    const std::vector<DrawOp> layout1Mast{Filled(10, 24, 39, 28, Y), Filled(10, 22, 12, 24, Y)};
    // The bar ends at 46 instead of 50, and the band, from 40 to 49, is drawn over its end before
    // the lamp. The other layouts shorten their bars too: in layout 1 it starts at 23 instead of
    // 21.
    const auto otherBand = [&](TColor c) {
        return Ops({mast,
                    {Filled(32, 22, 46, 26, c), Filled(30, 19, 32, 29, c),
                     Shape({{40, 22}, {40, 19}, {43, 19}, {49, 25}, {49, 29}, {46, 28}}, c),
                     Lamp(50, 19, 60, 29, G), Text(22, 17, "A", R, K)}});
    };
    ExpectDrawings({
        {"yellow band, shortened bar and cap, green lamp", band(0, 1, 0), otherBand(Y)},
        {"layout other takes IndicatorState 2", band(0, 2, 0), otherBand(Y)},
        {"DistantAspect above 0 draws the band green", band(0, 1, 1), otherBand(G)},
        {"layout 1", band(1, 1, 0),
         Ops({layout1Mast,
              {Filled(23, 8, 39, 12, Y), Filled(39, 5, 41, 15, Y),
               Shape({{21, 8}, {21, 5}, {24, 5}, {30, 11}, {30, 14}, {27, 14}}, Y),
               Lamp(11, 5, 21, 15, G), Text(43, 3, "A", R, K)}})},
        {"layout 1 shows no band for IndicatorState 2", band(1, 2, 0),
         Ops({layout1Mast,
              {Filled(21, 8, 39, 12, G), Filled(39, 5, 41, 15, G), Lamp(11, 5, 21, 15, G),
               Text(43, 3, "A", R, K)}})},
        {"layout 2",
         band(2, 1, 0),
         {Filled(3, 1, 8, 30, Y), Filled(22, 14, 26, 28, Y), Filled(19, 28, 29, 30, Y),
          Shape({{28, 14}, {28, 11}, {25, 11}, {19, 17}, {19, 20}, {22, 20}}, Y),
          Lamp(19, 1, 29, 11, G), Text(21, 30, "A", R, K)}},
        {"layout 3",
         band(3, 1, 0),
         {Filled(36, 14, 41, 43, Y), Filled(20, 14, 24, 31, Y), Filled(17, 14, 27, 16, Y),
          Shape({{26, 27}, {26, 24}, {23, 24}, {17, 30}, {17, 33}, {20, 33}}, Y),
          Lamp(17, 34, 27, 44, G), Text(19, 1, "A", R, K)}},
        {"kind 0 never shows the band",
         [&](TSignal& s, Host& h) {
             // band has to run first, as it sets SignalKind to 1 and the next line replaces that.
             band(0, 1, 0)(s, h);
             s.SignalKind = 0;
         },
         Ops({mast,
              {Filled(32, 22, 50, 26, G), Filled(30, 19, 32, 29, G), Lamp(50, 19, 60, 29, G),
               Text(22, 17, "A", R, K)}})},
    });
}

TEST(SignalDrawingTest, TrianglesMarkerBoxAndName) {
    const std::vector<DrawOp> mast{Filled(30, 6, 59, 10, Y), Filled(30, 4, 32, 6, Y)};
    // head stops short of the stop block, so each case can add either the block or a triangle and
    // then the name.
    const std::vector<DrawOp> head{Filled(32, 22, 50, 26, R), Filled(30, 19, 32, 29, R),
                                   Lamp(50, 19, 60, 29, R)};
    ExpectDrawings({
        {"EE1 2: white triangle and no stop block", [](TSignal& s, Host&) { s.Ee1State = 2; },
         Ops({mast, head, {Shape({{41, 18}, {41, 28}, {48, 23}}, W), Text(22, 17, "A", R, K)}})},
        {"EE2 2: yellow triangle; EE1 1 draws nothing",
         [](TSignal& s, Host&) {
             s.Ee1State = 1;
             s.Ee2State = 2;
         },
         Ops({mast, head, {Shape({{48, 18}, {48, 28}, {41, 23}}, Y), Text(22, 17, "A", R, K)}})},
        {"both triangles in layout 2",
         [](TSignal& s, Host&) {
             // White is drawn before yellow. The two cover the same range, y 10 to 17, so the
             // order decides which one lies on top.
             s.Orientation = 2;
             s.Ee1State = s.Ee2State = 2;
         },
         {Filled(3, 1, 8, 30, Y), Filled(22, 11, 26, 28, R), Filled(19, 28, 29, 30, R),
          Lamp(19, 1, 29, 11, R), Shape({{19, 17}, {27, 17}, {23, 10}}, W),
          Shape({{19, 10}, {27, 10}, {23, 17}}, Y), Text(21, 30, "A", R, K)}},
        {"marker box, SB on: green name",
         [](TSignal& s, Host&) {
             // The marker box comes between mast and head. SbState 2 turns the name green and
             // changes nothing else in this drawing.
             s.MarkBox = true;
             s.SbState = 2;
         },
         Ops({mast,
              {Rect(40, 4, 47, 12, K, G)},
              head,
              {Filled(43, 19, 50, 29, R), Text(22, 17, "A", G, K)}})},
        {"highlighted name: white on red, whatever SbState says",
         [](TSignal& s, Host&) {
             // NameHighlight wins over SbState; without it the name would be green on black, as in
             // the case above.
             s.SbState = 2;
             s.NameHighlight = true;
         },
         Ops({mast, head, {Filled(43, 19, 50, 29, R), Text(22, 17, "A", W, R)}})},
    });
}

// The frame follows all other operations, so nothing covers it. It is green by default, and
// ShuntMode or ShuntRouteEntry alone is enough to make it blue.
TEST(SignalDrawingTest, SelectionFrames) {
    const std::vector<DrawOp> defaults =
        Ops({{Filled(30, 6, 59, 10, Y), Filled(30, 4, 32, 6, Y)}, DefaultHead()});
    ExpectDrawings({
        {"green for a train route", [](TSignal& s, Host&) { s.Selected = true; },
         Ops({defaults, Frame(29, 1, 59, 33, G)})},
        {"blue in shunt mode",
         [](TSignal& s, Host& h) {
             s.Selected = true;
             h.Globals.ShuntMode = 1;
         },
         Ops({defaults, Frame(29, 1, 59, 33, B)})},
        {"blue for a shunting route",
         [](TSignal& s, Host& h) {
             s.Selected = true;
             h.Globals.ShuntRouteEntry = 1;
         },
         Ops({defaults, Frame(29, 1, 59, 33, B)})},
        {"layout 1",
         [](TSignal& s, Host&) {
             // The frame is written out operation by operation and equals Frame(11, 1, 41, 33, G),
             // so this case also ties down the order the helper uses.
             s.Selected = true;
             s.Orientation = 1;
         },
         {Filled(10, 24, 39, 28, Y), Filled(10, 22, 12, 24, Y), Filled(21, 8, 39, 12, R),
          Filled(39, 5, 41, 15, R), Lamp(11, 5, 21, 15, R), Filled(21, 5, 28, 15, R),
          Text(43, 3, "A", R, K), vcl::MoveToOp{{11, 1}, {G, 2}},
          vcl::LineToOp{{11, 1}, {41, 1}, {G, 2}}, vcl::LineToOp{{41, 1}, {41, 33}, {G, 2}},
          vcl::LineToOp{{41, 33}, {11, 33}, {G, 2}}, vcl::LineToOp{{11, 33}, {11, 1}, {G, 2}}}},
    });
    // For these two layouts just the end of the drawing is compared; MainSignalLayouts covers what
    // comes before the frame.
    for (const std::int32_t orientation : {2, 3}) {
        TestHost host;
        TSignal signal(nullptr, host);
        signal.Orientation = orientation;
        signal.Selected = true;
        const std::vector<DrawOp> ops = PaintOps(signal);
        const std::vector<DrawOp> frame =
            orientation == 2 ? Frame(1, 1, 33, 33, G) : Frame(10, 13, 42, 44, G);
        // Keeps end() - 5 below inside the list. A frame has five operations, one MoveTo and four
        // LineTo.
        ASSERT_GE(ops.size(), frame.size());
        EXPECT_EQ(std::vector<DrawOp>(ops.end() - 5, ops.end()), frame) << orientation;
    }
}

// The frame uses pen width 2 and is drawn last, so a leftover width would first show in the mast
// of the next paint, which is the operation compared here.
TEST(SignalDrawingTest, PenWidthIsBackToOneAfterAFrame) {
    TestHost host;
    TSignal signal(nullptr, host);
    signal.Selected = true;
    PaintOps(signal);
    signal.Selected = false;
    EXPECT_EQ(PaintOps(signal).front(), Filled(30, 6, 59, 10, Y));
}

// Kinds 4 and 5 draw a bar in two parts and a name, with no mast and no lamp. Aspect 3 gives red
// and white for both kinds; in the other aspects tried, kind 4 is green and red and kind 5 is red
// throughout.
TEST(SignalDrawingTest, TwoPartBar) {
    const auto bar = [](std::int32_t kind, std::int32_t aspect, std::int32_t orientation) {
        return [=](TSignal& s, Host&) {
            s.SignalKind = kind;
            s.Aspect = aspect;
            s.Orientation = orientation;
            s.StateBits = 1;
            s.SbState = 2; // no effect on this name
        };
    };
    // a colours the part from 40 to 51 and b the part from 51 to 60, each made of a bar and an end
    // block.
    const auto other = [](TColor a, TColor b) {
        return std::vector<DrawOp>{Filled(42, 22, 51, 26, a), Filled(40, 19, 42, 29, a),
                                   Filled(51, 22, 53, 26, b), Filled(53, 19, 60, 29, b),
                                   Text(32, 17, "A", R, K)};
    };
    ExpectDrawings({
        {"kind 4: green and red", bar(4, 0, 0), other(G, R)},
        {"kind 4, aspect 3: red and white", bar(4, 3, 0), other(R, W)},
        {"kind 5: red and red", bar(5, 1, 0), other(R, R)},
        {"kind 5, aspect 3: red and white", bar(5, 3, 5), other(R, W)},
        {"orientation 1",
         bar(4, 0, 1),
         {Filled(30, 8, 39, 12, G), Filled(39, 5, 41, 15, G), Filled(28, 8, 30, 12, R),
          Filled(21, 5, 28, 15, R), Text(44, 3, "A", R, K)}},
        {"selected, highlighted name stays red on black",
         [&](TSignal& s, Host& h) {
             // bar runs first and the changes are added to its fields. NameHighlight leaves this
             // name as it is, unlike that of a main signal, while ShuntMode turns the frame blue
             // here too.
             bar(4, 0, 1)(s, h);
             s.Selected = true;
             s.NameHighlight = true;
             h.Globals.ShuntMode = 1;
         },
         Ops({{Filled(30, 8, 39, 12, G), Filled(39, 5, 41, 15, G), Filled(28, 8, 30, 12, R),
               Filled(21, 5, 28, 15, R), Text(44, 3, "A", R, K)},
              Frame(20, 1, 43, 33, B)})},
        {"selected in orientation other",
         [&](TSignal& s, Host& h) {
             bar(5, 0, 0)(s, h);
             s.Selected = true;
         },
         Ops({other(R, R), Frame(38, 1, 60, 33, G)})},
    });
}

// Kinds 6 and 7 draw one green triangle, to the right for orientation 0 and to the left for the
// others tried. IndicatorState picks the name's colour, 1 red, 2 yellow and 3 white; 0 and -1
// leave the name out. A selected kind 6 is framed in stage 1, in green even with ShuntMode set. A
// selected kind 7 is framed in stage 2, in blue during a shunting route.
TEST(SignalDrawingTest, StartAndDestinationMarks) {
    const auto mark = [](std::int32_t kind, std::int32_t orientation, std::int32_t indicator) {
        return [=](TSignal& s, Host&) {
            s.SignalKind = kind;
            s.Orientation = orientation;
            s.IndicatorState = indicator;
            s.MastLength = 20;
        };
    };
    const DrawOp right = Shape({{40, 18}, {40, 31}, {52, 25}}, G);
    const DrawOp left = Shape({{2, 9}, {14, 2}, {14, 15}}, G);
    ExpectDrawings({
        {"pointing right, no name", mark(6, 0, 0), {right}},
        {"pointing left for any other orientation", mark(7, 3, -1), {left}},
        {"red name", mark(6, 0, 1), {right, Text(27, 19, "A", R, K)}},
        {"yellow name, left", mark(7, 1, 2), {left, Text(29, 3, "A", Y, K)}},
        {"white name", mark(6, 0, 3), {right, Text(27, 19, "A", W, K)}},
        {"start mark framed in stage 1, green even in shunt mode",
         [&](TSignal& s, Host& h) {
             mark(6, 0, 0)(s, h);
             s.Selected = true;
             h.Globals.RouteEntryStage = 1;
             h.Globals.ShuntMode = 1;
         },
         Ops({{right}, Frame(38, 1, 53, 33, G)})},
        {"start mark not framed in stage 2",
         [&](TSignal& s, Host& h) {
             mark(6, 0, 0)(s, h);
             s.Selected = true;
             h.Globals.RouteEntryStage = 2;
         },
         {right}},
        {"destination mark framed in stage 2, blue for a shunting route",
         [&](TSignal& s, Host& h) {
             mark(7, 1, 0)(s, h);
             s.Selected = true;
             h.Globals.RouteEntryStage = 2;
             h.Globals.ShuntRouteEntry = 1;
         },
         Ops({{left}, Frame(1, 1, 17, 33, B)})},
        {"destination mark green for a train route",
         [&](TSignal& s, Host& h) {
             mark(7, 0, 0)(s, h);
             s.Selected = true;
             h.Globals.RouteEntryStage = 2;
         },
         Ops({{right}, Frame(38, 1, 53, 33, G)})},
        {"destination mark not framed in stage 1",
         [&](TSignal& s, Host& h) {
             mark(7, 0, 0)(s, h);
             s.Selected = true;
             h.Globals.RouteEntryStage = 1;
         },
         {right}},
        {"name centred in the control, halved toward zero",
         [&](TSignal& s, Host& h) {
             // The name is 2 * 6 = 12 wide, so x is (5 - 12) / 2 = -3.5, cut to -3; rounding down
             // would give -4.
             mark(6, 0, 1)(s, h);
             s.Width = 5;
             s.ElementName = "AB";
         },
         {right, Text(-3, 19, "AB", R, K)}},
    });
}

// A row of a two-way mark's frame table: which frame a selected mark shows once the route
// is complete (stage 2) and in any other stage. First and second name the class's frames.
enum class MarkFrame { None, First, Second, Whole };
struct TwoWayRow {
    std::int32_t orientation;
    MarkFrame destination, other;
};

// What a selected two-way mark draws: 0, 2 and 6 show one triangle, 1, 3 and 7 the other,
// any other orientation both; then the frame the row names for the stage.
std::vector<DrawOp> TwoWayOps(const TwoWayRow& row, std::int16_t stage, const DrawOp& one,
                              const DrawOp& other, const std::vector<DrawOp>& both,
                              const std::vector<DrawOp> (&frames)[3]) {
    // The caller passes the shapes, so one function serves both classes. both holds the two
    // triangles in drawing order, and frames holds the lines for First, Second and Whole in that
    // order.
    std::vector<DrawOp> ops;
    switch (row.orientation) {
    case 0:
    case 2:
    case 6:
        ops = {one};
        break;
    case 1:
    case 3:
    case 7:
        ops = {other};
        break;
    // Orientations 4, 5 and 8 come here, and so do values outside the table's 0 to 8, such as -1
    // and 100.
    default:
        ops = both;
        break;
    }
    const MarkFrame frame = stage == 2 ? row.destination : row.other;
    if (frame != MarkFrame::None) {
        // First, Second and Whole have the values 1 to 3 and map to indexes 0 to 2. None is 0 and
        // would give -1, so it has to be ruled out before this line. Reordering the enumerators
        // would pick the wrong frame.
        const std::vector<DrawOp>& lines = frames[static_cast<int>(frame) - 1];
        ops.insert(ops.end(), lines.begin(), lines.end());
    }
    return ops;
}

TEST(SignalDrawingTest, TwoWayMarkFrames) {
    using enum MarkFrame; // First: the right mark's frame, Second: the left mark's
    // Orientation 4, for example, draws both triangles with the left frame in stage 2 and the
    // right frame in any other stage. Orientation 0 draws the right triangle, framed in stage 2
    // and bare otherwise. 8 and -1 have the whole frame in every stage.
    const TwoWayRow rows[] = {
        {0, First, None},   {1, Second, None},  {2, None, First},  {3, None, Second},
        {4, Second, First}, {5, First, Second}, {6, First, First}, {7, Second, Second},
        {8, Whole, Whole},  {-1, Whole, Whole},
    };
    const DrawOp right = Shape({{50, 2}, {50, 15}, {62, 9}}, B);
    const DrawOp left = Shape({{2, 9}, {14, 2}, {14, 15}}, B);
    // These frames are blue although the test sets neither ShuntMode nor ShuntRouteEntry, unlike
    // the frame of a main signal.
    const std::vector<DrawOp> frames[3] = {Frame(48, 1, 59, 33, B), Frame(1, 1, 16, 33, B),
                                           Frame(1, 1, 59, 33, B)};
    for (const TwoWayRow& row : rows) {
        // Stage 0 must give the same drawing as stage 1, since a row tells stage 2 from everything
        // else.
        for (const std::int16_t stage : std::initializer_list<std::int16_t>{1, 2, 0}) {
            TestHost host;
            TSignal signal(nullptr, host);
            signal.SignalKind = 8;
            signal.Orientation = row.orientation;
            signal.Selected = true;
            signal.StateBits = 1;
            host.Globals.RouteEntryStage = stage;
            EXPECT_EQ(PaintOps(signal), TwoWayOps(row, stage, right, left, {right, left}, frames))
                << "orientation " << row.orientation << " stage " << stage;
        }
    }
}

TEST(SignalDrawingTest, TwoWayMarkNameAndSize) {
    ExpectDrawings({
        {"orientation 4 in stage 1: both triangles and the right frame",
         [](TSignal& s, Host& h) {
             // The frame follows the control's size, to 80 - 1 = 79 and 40 - 1 = 39, while the
             // triangles stay in place. The name is centred, (80 - 6) / 2 = 37, and is drawn after
             // the frame.
             s.SignalKind = 8;
             s.Orientation = 4;
             s.Selected = true;
             s.IndicatorState = 2;
             s.Width = 80;
             s.Height = 40;
             h.Globals.RouteEntryStage = 1;
         },
         Ops({{Shape({{50, 2}, {50, 15}, {62, 9}}, B), Shape({{2, 9}, {14, 2}, {14, 15}}, B)},
              Frame(48, 1, 79, 39, B),
              {Text(37, 3, "A", Y, K)}})},
    });
}

// Kind 9 draws three operations in one colour: bar, end cap and band, with no mast, lamp, name or
// frame. Orientation 0 stands for the layout that is none of 1, 2 and 3.
TEST(SignalDrawingTest, BandSymbol) {
    const struct {
        std::int32_t orientation;
        std::vector<DrawOp> ops; // in yellow
    } cases[] = {
        {1,
         {Filled(6, 3, 19, 7, Y), Filled(18, 0, 20, 10, Y),
          Shape({{1, 3}, {1, 0}, {4, 0}, {10, 6}, {10, 9}, {7, 9}}, Y)}},
        {2,
         {Filled(3, 6, 7, 19, Y), Filled(0, 18, 10, 20, Y),
          Shape({{10, 4}, {10, 1}, {6, 1}, {0, 7}, {0, 10}, {4, 10}}, Y)}},
        {3,
         {Filled(3, 2, 7, 15, Y), Filled(0, 0, 10, 2, Y),
          Shape({{10, 12}, {10, 9}, {6, 9}, {0, 15}, {0, 18}, {4, 18}}, Y)}},
        {0,
         {Filled(1, 3, 15, 7, Y), Filled(1, 0, 3, 10, Y),
          Shape({{10, 3}, {10, 0}, {13, 0}, {19, 6}, {19, 9}, {16, 9}}, Y)}},
    };
    for (const auto& c : cases) {
        TestHost host;
        TSignal signal(nullptr, host);
        signal.SignalKind = 9;
        signal.Orientation = c.orientation;
        // The same control is painted three times: with its orientation set, then with fields that
        // must not matter, and last with DistantAspect 1.
        EXPECT_EQ(PaintOps(signal), c.ops) << c.orientation;
        // Nothing depends on the selection, the name or the state bits.
        signal.Selected = true;
        signal.ElementName = "Ä";
        signal.StateBits = 9;
        signal.IndicatorState = 1;
        host.Globals.RouteEntryStage = 1;
        EXPECT_EQ(PaintOps(signal), c.ops) << c.orientation;
        // DistantAspect 1 turns the symbol green. The bar is checked by its brush and the band by
        // its pen.
        signal.DistantAspect = 1;
        const std::vector<DrawOp> ops = PaintOps(signal);
        // Indexes 0 and 2 below rely on this size, so the test stops here if it is wrong.
        ASSERT_EQ(ops.size(), 3U);
        EXPECT_EQ(std::get<vcl::RectangleOp>(ops[0]).Brush.Color, G) << c.orientation;
        EXPECT_EQ(std::get<vcl::PolygonOp>(ops[2]).Pen.Color, G) << c.orientation;
    }
}

// ---- the compact control -------------------------------------------------------------------

struct CompactCase {
    // The counterpart of DrawCase for TSignalB.
    const char* name;
    std::function<void(TSignalB&, Host&)> setUp;
    std::vector<DrawOp> ops;
};

void ExpectCompactDrawings(const std::vector<CompactCase>& cases) {
    for (const CompactCase& c : cases) {
        TestHost host;
        TSignalB signal(nullptr, host);
        c.setUp(signal, host);
        const std::vector<DrawOp> ops = PaintOps(signal);
        EXPECT_EQ(ops, c.ops) << c.name;
        // No compact case may contain a text operation, yet the caption checked below still has to
        // carry the name.
        for (const DrawOp& op : ops) {
            EXPECT_FALSE(std::holds_alternative<vcl::TextOutOp>(op)) << c.name;
        }
        EXPECT_EQ(signal.IdentityItem->Caption, signal.AreaPrefix + signal.ElementName) << c.name;
    }
}

// The main signal's triangle starts at x 8 and leaves 2 to 8 for the square. kRightTriangle is the
// same shape moved 6 to the left, for the kinds that have no square.
const std::vector<TPoint> kRightMain{{8, 3}, {20, 9}, {8, 15}};
// kRightTriangle mirrored by taking x from 15: 2 becomes 13 and 14 becomes 1. The main signal uses
// it too when it points left, with the square at 13 to 19.
const std::vector<TPoint> kLeftTriangle{{1, 9}, {13, 3}, {13, 15}};
const std::vector<TPoint> kRightTriangle{{2, 3}, {14, 9}, {2, 15}};

// Triangle and square are drawn as one pentagon while both are filled in the same colour. They are
// separate operations when the square is white, in aspect 3, or the triangle is an outline, with
// SbState 2. Aspect 2 has no square. Aspect 1 is green, and the triangle is red in the others
// tried, -4 included.
TEST(CompactSignalDrawingTest, MainSignal) {
    const auto main = [](std::int32_t aspect, std::int32_t orientation, std::int32_t sb) {
        return [=](TSignalB& s, Host&) {
            s.Aspect = aspect;
            s.Orientation = orientation;
            s.SbState = sb;
            // StateBits and IndicatorState leave no trace in the expected lists below.
            s.StateBits = 8;
            s.IndicatorState = 1;
        };
    };
    // The corners of kRightMain plus the square's two outer corners at x 2.
    const std::vector<TPoint> rightPentagon{{2, 3}, {8, 3}, {20, 9}, {8, 15}, {2, 15}};
    ExpectCompactDrawings({
        {"defaults: a red pentagon", main(0, 0, 0), {Shape(rightPentagon, R)}},
        {"EE1 1: only the triangle",
         [&](TSignalB& s, Host& h) {
             main(0, 0, 0)(s, h);
             // In this class state 1 removes the square and 2 keeps it. In TSignal it is state 2
             // that draws a triangle, and 1 draws nothing.
             s.Ee1State = 1;
         },
         {Shape(kRightMain, R)}},
        {"EE2 1 and SB on: only the outline triangle",
         [&](TSignalB& s, Host& h) {
             main(0, 0, 2)(s, h);
             s.Ee2State = 1;
         },
         ClosedLine(kRightMain, R)},
        {"EE1 2 keeps the pentagon",
         [&](TSignalB& s, Host& h) {
             main(0, 0, 0)(s, h);
             s.Ee1State = 2;
         },
         {Shape(rightPentagon, R)}},
        {"SB on: outline triangle and red square", main(-4, 0, 2),
         Ops({ClosedLine(kRightMain, R), {Filled(2, 3, 8, 16, R)}})},
        {"aspect 1, SB on, pointing left", main(1, 1, 2),
         Ops({ClosedLine(kLeftTriangle, G), {Filled(13, 3, 19, 16, G)}})},
        {"aspect 1: green pentagon", main(1, 0, 1), {Shape(rightPentagon, G)}},
        {"aspect 1 pointing left",
         main(1, 1, 0),
         {Shape({{1, 9}, {13, 3}, {19, 3}, {19, 15}, {13, 15}}, G)}},
        {"aspect 2: red triangle only", main(2, 0, 0), {Shape(kRightMain, R)}},
        {"aspect 2, SB on", main(2, 1, 2), ClosedLine(kLeftTriangle, R)},
        {"aspect 3: red triangle and white square",
         main(3, 0, 0),
         {Shape(kRightMain, R), Filled(2, 3, 8, 16, W)}},
        {"aspect 3, SB on", main(3, 1, 2),
         Ops({ClosedLine(kLeftTriangle, R), {Filled(13, 3, 19, 16, W)}})},
        {"kind 9 is a main signal, selected in shunt mode",
         [&](TSignalB& s, Host& h) {
             // Kind 9 is the bare band symbol in TSignal, but here it is drawn as a main signal
             // and gets a frame when selected.
             main(0, 0, 0)(s, h);
             s.SignalKind = 9;
             s.Selected = true;
             h.Globals.ShuntMode = 1;
         },
         Ops({{Shape(rightPentagon, R)}, Frame(1, 1, 20, 18, B)})},
    });
}

// Orientation 1 turns the triangles to the left, 2 points kind 2 up and 3 points kind 3 down; kind
// 1 still points right for 2. SbState 2 makes outlines of kinds 1 and 3 but leaves kinds 4 and 6
// filled. Kinds 5 and 8 may be hidden, and then a selection draws no frame either.
TEST(CompactSignalDrawingTest, TrianglesAndSixCorners) {
    const auto kind = [](std::int32_t k, std::int32_t orientation, std::int32_t aspect,
                         std::int32_t sb = 0, bool selected = false) {
        return [=](TSignalB& s, Host&) {
            s.SignalKind = k;
            s.Orientation = orientation;
            s.Aspect = aspect;
            s.SbState = sb;
            s.Selected = selected;
        };
    };
    // sixLeft is this shape mirrored by taking x from 15, so 2 becomes 13 and 11 becomes 4. Its
    // corners start at a different point and run in the order the control must pass them.
    const std::vector<TPoint> sixRight{{2, 3}, {7, 3}, {11, 6}, {11, 12}, {7, 15}, {2, 15}};
    const std::vector<TPoint> sixLeft{{4, 6}, {8, 3}, {13, 3}, {13, 15}, {8, 15}, {4, 12}};
    ExpectCompactDrawings({
        {"kind 1 right", kind(1, 0, 0), {Shape(kRightTriangle, R)}},
        {"kind 1 left, aspect 1 green", kind(1, 1, 1), {Shape(kLeftTriangle, G)}},
        {"kind 1 outline, selected", kind(1, 2, 0, 2, true),
         Ops({ClosedLine(kRightTriangle, R), Frame(1, 1, 16, 18, G)})},
        {"kind 2 up", kind(2, 2, 0), {Shape({{7, 3}, {1, 15}, {13, 15}}, R)}},
        {"kind 3 down, green outline", kind(3, 3, 1, 2), ClosedLine({{1, 3}, {13, 3}, {7, 15}}, G)},
        {"kind 3 left, selected", kind(3, 1, 0, 0, true),
         Ops({{Shape(kLeftTriangle, R)}, Frame(1, 1, 16, 18, G)})},
        {"kind 2 right for any other orientation", kind(2, 9, 0), {Shape(kRightTriangle, R)}},
        {"kind 4 six corners", kind(4, 0, 0), {Shape(sixRight, R)}},
        {"kind 4 white for aspect 3, left, selected", kind(4, 1, 3, 2, true),
         Ops({{Shape(sixLeft, W)}, Frame(1, 1, 20, 18, G)})},
        {"kind 5 hidden", kind(5, 0, 0, 0, true), {}},
        {"kind 5 shown for aspect 3, its frame always blue", kind(5, 0, 3, 0, true),
         Ops({{Shape(sixRight, W)}, Frame(1, 1, 16, 18, B)})},
        {"kind 5 shown while kind 8 is enabled",
         [&](TSignalB& s, Host& h) {
             // At aspect 0 kind 5 is hidden by default, and SignalKind8Enabled brings it out in
             // its normal red. Aspect 3 shows it without that setting, in white.
             kind(5, 1, 0)(s, h);
             h.Globals.SignalKind8Enabled = 1;
         },
         {Shape(sixLeft, R)}},
        {"kind 6 blue, never an outline", kind(6, 0, 1, 2), {Shape(kRightTriangle, B)}},
        {"kind 7 left, selected in a shunting route",
         [&](TSignalB& s, Host& h) {
             kind(7, 1, 0, 0, true)(s, h);
             h.Globals.ShuntRouteEntry = 1;
         },
         Ops({{Shape(kLeftTriangle, B)}, Frame(1, 1, 16, 18, B)})},
        {"kind 8 hidden until enabled", kind(8, 4, 0, 0, true), {}},
    });
}

TEST(CompactSignalDrawingTest, TwoWayMarkFrames) {
    using enum MarkFrame; // First: the left frame, Second: the shifted one
    // A single triangle stands in the left place whichever way it points, so 0 and 1 both take the
    // left frame in stage 2. In TSignal the two triangles have places of their own, and the same
    // orientations take different frames.
    const TwoWayRow rows[] = {
        {0, First, None},   {1, First, None},    {2, None, Second},   {3, None, Second},
        {4, First, Second}, {5, Second, First},  {6, Second, Second}, {7, First, First},
        {-2, Whole, Whole}, {100, Whole, Whole},
    };
    const DrawOp right = Shape(kRightTriangle, B);
    const DrawOp left = Shape(kLeftTriangle, B);
    // kRightTriangle moved right by MastLength: 2 + 20 = 22 and 14 + 20 = 34. The Second frame is
    // moved by the same amount, from 1 and 16 to 21 and 36, and Whole spans both places.
    const DrawOp shifted = Shape({{22, 3}, {34, 9}, {22, 15}}, B); // m = 20
    const std::vector<DrawOp> frames[3] = {Frame(1, 1, 16, 18, B), Frame(21, 1, 36, 18, B),
                                           Frame(1, 1, 36, 18, B)};
    for (const TwoWayRow& row : rows) {
        for (const std::int16_t stage : std::initializer_list<std::int16_t>{1, 2}) {
            TestHost host;
            // Without this setting kind 8 draws nothing, as the last case of the test above shows,
            // and every row would fail.
            host.Globals.SignalKind8Enabled = 1;
            host.Globals.RouteEntryStage = stage;
            TSignalB signal(nullptr, host);
            signal.SignalKind = 8;
            signal.MastLength = 20;
            signal.Orientation = row.orientation;
            signal.Selected = true;
            EXPECT_EQ(PaintOps(signal), TwoWayOps(row, stage, right, left, {left, shifted}, frames))
                << "orientation " << row.orientation << " stage " << stage;
        }
    }
}

} // namespace
} // namespace zolt::test
