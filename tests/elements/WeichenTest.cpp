/*
 * Compares the recorded drawing of two turnout controls, TWeiche with filled pieces and TWeicheB
 * with 2-pixel polylines, against tables of expected shapes. A case names ShapeCode, BranchRows
 * and the position; the test copies it into a control, paints, and compares the ops including
 * their order and color. Large tables cover whole figures and the rows of the diverging leg, and
 * single tests cover state colors, labels, menus, commands and the status line. StateBits is 1 in
 * the tables, so the color red tells the set leg from the unset one.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Weichen.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;
using vcl::TPoint;

constexpr TColor kRed = vcl::clRed;
constexpr TColor kWhite = vcl::clWhite;
constexpr TColor kYellow = vcl::clYellow;
constexpr TColor kBlack = vcl::clBlack;

// The geometry of every figure case: distinct lengths, so that a mixed-up symbol shows.
// The name "12" is 12 pixels wide on the recording canvas, so hw = 6.
constexpr int a = 20, b = 50, c = 70, W = 200, H = 120, hw = 6;

// A filled piece as the figures list it: a rectangle by two corners or a polygon.
struct Shape {
    // Decides how points is read: for a rectangle they are two opposite corners, otherwise all
    // vertices of a polygon in drawing order.
    bool rectangle = false;
    std::vector<TPoint> points;
};

Shape R(int x1, int y1, int x2, int y2) {
    return {true, {{x1, y1}, {x2, y2}}};
}

Shape P(std::vector<TPoint> points) {
    return {false, std::move(points)};
}

// Pen and brush get the same color, so a piece has no visible outline of its own. A rectangle
// reads just the first two points and must have both.
DrawOp Fill(const Shape& s, TColor color) {
    if (s.rectangle) {
        return Rect(s.points[0].X, s.points[0].Y, s.points[1].X, s.points[1].Y, color, color);
    }
    return Poly(s.points, color, color);
}

// ---- TWeiche ----

// One figure in one state: the pieces in drawing order. The state is always red
// (StateBits 1), so the approach and the set leg are red, the points and the unset leg
// white, the label yellow on black and the hook yellow.
struct FigureCase {
    const char* name;
    // Go into ShapeCode and BranchRows. For many figures n also moves the main line, not just the
    // diverging leg.
    std::int32_t code, n;
    // Go into LiesLeft and SetLegJoined. Which leg LiesLeft sets depends on the figure: in figure
    // 0 it is the straight one, in figure 1 the diverging one. joined affects the set leg only.
    bool liesLeft, joined;
    // Empty for figures 8 to 13, which start with the set leg.
    std::optional<Shape> approach;
    // A list because a crossing has two pieces per route; the other figures have one.
    std::vector<Shape> setLeg;
    Shape points;
    std::vector<Shape> unsetLeg;
    TPoint label;
    // Present in figures 10 to 13 only.
    std::optional<Shape> hook;

    // GoogleTest finds this function by argument-dependent lookup and prints the name for a
    // failing case instead of the raw bytes of the struct.
    friend void PrintTo(const FigureCase& fc, std::ostream* os) { *os << fc.name; }
};

// Fixes the order approach, set leg, points, unset leg, label, hook. Tests that index into the ops
// rely on it: with an approach and one set piece, the points are at 2 and the unset leg at 3;
// without an approach both move down by one. The name "12" is drawn with a space on either side.
std::vector<DrawOp> ExpectedOps(const FigureCase& fc) {
    std::vector<DrawOp> ops;
    if (fc.approach) {
        ops.push_back(Fill(*fc.approach, kRed));
    }
    for (const Shape& s : fc.setLeg) {
        ops.push_back(Fill(s, kRed));
    }
    ops.push_back(Fill(fc.points, kWhite));
    for (const Shape& s : fc.unsetLeg) {
        ops.push_back(Fill(s, kWhite));
    }
    ops.push_back(Text(fc.label.X, fc.label.Y, " 12 ", kYellow, kBlack));
    if (fc.hook) {
        ops.push_back(Fill(*fc.hook, kYellow));
    }
    return ops;
}

// The set leg touches the points when joined and leaves a gap otherwise; the unset leg appears in
// its gap form throughout. In figure 0 the points cover x 20 to 28: a joined straight leg starts
// at a + 9 = 29, one with a gap at a + 17 = 37, and both end at a + b + 9 = 79. A diverging leg
// instead shifts the two vertices at its start.
std::vector<FigureCase> FigureCases() {
    std::vector<FigureCase> cases;
    {
        // The main line of the figures that depend on it, 40 pixels per row, for n = 1.
        const int y = 40;
        // With a = 20 the approach ends at 19, the points at 28 and the straight leg at 79. The
        // diverging leg starts at (27,26) and (31,26), goes down to the row on y 54 to 57 and ends
        // at a + c + 8 = 98.
        cases.push_back({"Fig0JoinedStraightSet",
                         0,
                         1,
                         true,
                         true,
                         R(0, 14, a - 1, 18),
                         {R(a + 9, 14, a + b + 9, 18)},
                         R(a, 14, a + 8, 18),
                         {P({{a + 7, 26},
                             {a + 11, 26},
                             {a + 25, 54},
                             {a + c + 8, 54},
                             {a + c + 8, 57},
                             {a + 23, 57}})},
                         {a - hw, 0},
                         std::nullopt});
        // The same figure with the roles swapped: the diverging leg is now the set one and is
        // drawn before the points, and the straight leg follows with its gap.
        cases.push_back({"Fig0GapDivergingSet",
                         0,
                         1,
                         false,
                         false,
                         R(0, 14, a - 1, 18),
                         {P({{a + 7, 26},
                             {a + 11, 26},
                             {a + 25, 54},
                             {a + c + 8, 54},
                             {a + c + 8, 57},
                             {a + 23, 57}})},
                         R(a, 14, a + 8, 18),
                         {R(a + 17, 14, a + b + 9, 18)},
                         {a - hw, 0},
                         std::nullopt});
        // Figure 1 has its main line at y = 40 and climbs to a row on the top edge, y 0 to 3.
        // Joined, the leg starts 2 pixels above the line at 38; in the gap form below it starts 9
        // above, at 31. The label moves under the line, to y + 5.
        cases.push_back({"Fig1JoinedDivergingSet",
                         1,
                         1,
                         true,
                         true,
                         R(0, y, a - 1, y + 4),
                         {P({{a + 4, y - 2},
                             {a + 8, y - 2},
                             {a + 25, 3},
                             {a + c + 8, 3},
                             {a + c + 8, 0},
                             {a + 23, 0}})},
                         R(a, y, a + 8, y + 4),
                         {R(a + 17, y, a + b + 9, y + 4)},
                         {a - hw, y + 5},
                         std::nullopt});
        cases.push_back({"Fig1GapStraightSet",
                         1,
                         1,
                         false,
                         false,
                         R(0, y, a - 1, y + 4),
                         {R(a + 17, y, a + b + 9, y + 4)},
                         R(a, y, a + 8, y + 4),
                         {P({{a + 7, y - 9},
                             {a + 11, y - 9},
                             {a + 25, 3},
                             {a + c + 8, 3},
                             {a + c + 8, 0},
                             {a + 23, 0}})},
                         {a - hw, y + 5},
                         std::nullopt});
        // Figures 2 and 3 count from the right edge. With W - a = 180 the approach covers 180 to
        // 200, the points 171 to 179 and the joined straight leg 121 to 170. A gap shortens the
        // leg at its right end, to W - a - 18 = 162.
        cases.push_back({"Fig2JoinedStraightSet",
                         2,
                         1,
                         false,
                         true,
                         R(W - a, 14, W, 18),
                         {R(W - a - b - 9, 14, W - a - 10, 18)},
                         R(W - a - 9, 14, W - a - 1, 18),
                         {P({{W - a - c - 9, 54},
                             {W - a - 26, 54},
                             {W - a - 12, 26},
                             {W - a - 8, 26},
                             {W - a - 24, 57},
                             {W - a - c - 9, 57}})},
                         {W - a - 9 - hw, 0},
                         std::nullopt});
        cases.push_back({"Fig2GapDivergingSet",
                         2,
                         1,
                         true,
                         false,
                         R(W - a, 14, W, 18),
                         {P({{W - a - c - 9, 54},
                             {W - a - 26, 54},
                             {W - a - 12, 26},
                             {W - a - 8, 26},
                             {W - a - 24, 57},
                             {W - a - c - 9, 57}})},
                         R(W - a - 9, 14, W - a - 1, 18),
                         {R(W - a - b - 9, 14, W - a - 18, 18)},
                         {W - a - 9 - hw, 0},
                         std::nullopt});
        // The branch runs along the top edge to the left and the main line lies at y = 40. Here
        // liesLeft sets the straight leg, the reverse of figure 2.
        cases.push_back({"Fig3JoinedStraightSet",
                         3,
                         1,
                         true,
                         true,
                         R(W - a, y, W, y + 4),
                         {R(W - a - b - 9, y, W - a - 10, y + 4)},
                         R(W - a - 9, y, W - a - 1, y + 4),
                         {P({{W - a - c - 9, 0},
                             {W - a - 24, 0},
                             {W - a - 8, 31},
                             {W - a - 12, 31},
                             {W - a - 26, 3},
                             {W - a - c - 9, 3}})},
                         {W - a - 9 - hw, y + 5},
                         std::nullopt});
        cases.push_back({"Fig3GapDivergingSet",
                         3,
                         1,
                         false,
                         false,
                         R(W - a, y, W, y + 4),
                         {P({{W - a - c - 9, 0},
                             {W - a - 24, 0},
                             {W - a - 8, 31},
                             {W - a - 12, 31},
                             {W - a - 26, 3},
                             {W - a - c - 9, 3}})},
                         R(W - a - 9, y, W - a - 1, y + 4),
                         {R(W - a - b - 9, y, W - a - 18, y + 4)},
                         {W - a - 9 - hw, y + 5},
                         std::nullopt});
    }
    // Figures 4 to 7 are approached at a slant. This piece starts at y -1, just outside the
    // control, so that it is cut off at the edge.
    const Shape slant4 = P({{12, -1}, {16, -1}, {24, 16}, {20, 16}});
    cases.push_back({"Fig4JoinedDivergingSet",
                     4,
                     2,
                     false,
                     true,
                     slant4,
                     {P({{24, 23}, {28, 23}, {45, 58}, {c + 28, 58}, {c + 28, 61}, {43, 61}})},
                     R(20, 18, 28, 22),
                     {R(37, 18, b + 29, 22)},
                     {15 - 2 * hw, 22},
                     std::nullopt});
    // In this unset form the corner at the row's end lies on y 59 while the row itself is on 58.
    // The set form keeps 58, so the two must not be built from one shared vertex list.
    cases.push_back({"Fig4GapStraightSetUnsetRowEndsLower",
                     4,
                     2,
                     true,
                     false,
                     slant4,
                     {R(37, 18, b + 29, 22)},
                     R(20, 18, 28, 22),
                     {P({{27, 30}, {31, 30}, {45, 58}, {c + 28, 59}, {c + 28, 61}, {43, 61}})},
                     {15 - 2 * hw, 22},
                     std::nullopt});
    {
        // d carries everything that moves with the main line. For n = 3 the points start at 18 +
        // 62 = 80; one row fewer takes off 40, which gives the 22 used for figure 7. The row on
        // the top edge stays at y 0 to 3.
        const int d = 62; // n = 3
        const Shape slant5 = P({{12, 40 + d}, {16, 40 + d}, {24, 24 + d}, {20, 24 + d}});
        // Points on y 80 to 84 and the label at y 64.
        cases.push_back(
            {"Fig5JoinedDivergingSet",
             5,
             3,
             true,
             true,
             slant5,
             {P({{24, 16 + d}, {28, 16 + d}, {65, 3}, {c + 28, 3}, {c + 28, 0}, {63, 0}})},
             R(20, 80, 28, 84),
             {R(37, 18 + d, b + 29, 22 + d)},
             {15 - 2 * hw, 64},
             std::nullopt});
        cases.push_back(
            {"Fig5GapStraightSet",
             5,
             3,
             false,
             false,
             slant5,
             {R(37, 18 + d, b + 29, 22 + d)},
             R(20, 18 + d, 28, 22 + d),
             {P({{27, 9 + d}, {31, 9 + d}, {65, 3}, {c + 28, 3}, {c + 28, 0}, {63, 0}})},
             {15 - 2 * hw, 2 + d},
             std::nullopt});
    }
    // Comes down from the top right: its four corners lie at x 183, 187, 179 and 175.
    const Shape slant6 = P({{W - a + 3, 0}, {W - a + 7, 0}, {W - a - 1, 16}, {W - a - 5, 16}});
    cases.push_back({"Fig6JoinedDivergingSet",
                     6,
                     2,
                     true,
                     true,
                     slant6,
                     {P({{W - a - 5, 23},
                         {W - a - 9, 23},
                         {W - a - 26, 58},
                         {W - a - c - 9, 58},
                         {W - a - c - 9, 61},
                         {W - a - 24, 61}})},
                     R(W - a - 9, 18, W - a - 1, 22),
                     {R(W - a - b - 9, 18, W - a - 18, 22)},
                     {W - a - 4, 22},
                     std::nullopt});
    cases.push_back({"Fig6GapStraightSet",
                     6,
                     2,
                     false,
                     false,
                     slant6,
                     {R(W - a - b - 9, 18, W - a - 18, 22)},
                     R(W - a - 9, 18, W - a - 1, 22),
                     {P({{W - a - 8, 30},
                         {W - a - 12, 30},
                         {W - a - 26, 58},
                         {W - a - c - 9, 58},
                         {W - a - c - 9, 61},
                         {W - a - 24, 61}})},
                     {W - a - 4, 22},
                     std::nullopt});
    {
        const int d = 22; // n = 2
        const Shape slant7 =
            P({{W - a + 3, 39 + d}, {W - a + 7, 39 + d}, {W - a - 1, 24 + d}, {W - a - 5, 24 + d}});
        // The joined row ends at a slant: one corner is at W - a - c - 11 = 99 and the other at W
        // - a - c - 9 = 101. In the gap form both are at 101.
        cases.push_back({"Fig7JoinedDivergingSetEndsShort",
                         7,
                         2,
                         false,
                         true,
                         slant7,
                         {P({{W - a - 5, 16 + d},
                             {W - a - 9, 16 + d},
                             {W - a - 26, 3},
                             {W - a - c - 11, 3},
                             {W - a - c - 9, 0},
                             {W - a - 24, 0}})},
                         R(W - a - 9, 18 + d, W - a - 1, 22 + d),
                         {R(W - a - b - 9, 18 + d, W - a - 18, 22 + d)},
                         {W - a - 4, 2 + d},
                         std::nullopt});
        cases.push_back({"Fig7GapStraightSet",
                         7,
                         2,
                         true,
                         false,
                         slant7,
                         {R(W - a - b - 9, 18 + d, W - a - 18, 22 + d)},
                         R(W - a - 9, 18 + d, W - a - 1, 22 + d),
                         {P({{W - a - 8, 9 + d},
                             {W - a - 12, 9 + d},
                             {W - a - 26, 3},
                             {W - a - c - 9, 3},
                             {W - a - c - 9, 0},
                             {W - a - 24, 0}})},
                         {W - a - 4, 2 + d},
                         std::nullopt});
    }
    {
        // The crossing is placed so that the longer run to the right ends exactly at the control's
        // edge: X = 200 - 70 - 9 = 121, and X + c + 9 = 200. The shorter straight run stops at X +
        // b + 9 = 180.
        const int X = W - c - 9; // c is the larger of b and c
        int y = 40;
        // The diagonal route consists of two pieces, up to the right and down to the left, with
        // rows 40 pixels above and below the line: y 0 to 3 and 80 to 83. The straight route is
        // cut in two by the points as well.
        cases.push_back(
            {"Fig8DiagonalSet",
             8,
             1,
             true,
             true,
             std::nullopt,
             {P({{X + 4, y - 2},
                 {X + 8, y - 2},
                 {X + 25, 3},
                 {X + c + 9, 3},
                 {X + c + 9, 0},
                 {X + 23, 0}}),
              P({{X + 4, 46}, {X, 46}, {X - 17, 80}, {X - c, 80}, {X - c, 83}, {X - 15, 83}})},
             R(X, y, X + 8, y + 4),
             {R(X - b, y, X - 1, y + 4), R(X + 9, y, X + b + 9, y + 4)},
             {X + 5, y + 5},
             std::nullopt});
        // The mirror image of figure 8: up to the left and down to the right. The label changes
        // sides with it, from y + 5 to y - 17.
        cases.push_back(
            {"Fig9DiagonalSet",
             9,
             1,
             true,
             false,
             std::nullopt,
             {P({{X, y - 2}, {X + 4, y - 2}, {X - 15, 0}, {X - c, 0}, {X - c, 3}, {X - 17, 3}}),
              P({{X + 4, 46},
                 {X + 8, 46},
                 {X + 25, 80},
                 {X + c + 9, 80},
                 {X + c + 9, 83},
                 {X + 23, 83}})},
             R(X, y, X + 8, y + 4),
             {R(X - b, y, X - 1, y + 4), R(X + 9, y, X + b + 9, y + 4)},
             {X + 5, y - 17},
             std::nullopt});
        // Row zero puts the line on y 18 instead of 0. There is no room for rows, so the diagonal
        // pieces shrink to short stubs of four corners.
        y = 18; // n = 0
        cases.push_back({"Fig8StraightSetRowZero",
                         8,
                         0,
                         false,
                         false,
                         std::nullopt,
                         {R(X - b, y, X - 1, y + 4), R(X + 9, y, X + b + 9, y + 4)},
                         R(X, y, X + 8, y + 4),
                         {P({{X + 4, y - 2}, {X + 8, y - 2}, {X + 16, 0}, {X + 12, 0}}),
                          P({{X + 4, y + 5}, {X, y + 5}, {X - 8, y + 22}, {X - 4, y + 22}})},
                         {X + 5, y + 5},
                         std::nullopt});
        cases.push_back({"Fig9StraightSetRowZero",
                         9,
                         0,
                         false,
                         true,
                         std::nullopt,
                         {R(X - b, y, X - 1, y + 4), R(X + 9, y, X + b + 9, y + 4)},
                         R(X, y, X + 8, y + 4),
                         {P({{X - 8, 0}, {X - 4, 0}, {X + 4, y - 2}, {X, y - 2}}),
                          P({{X + 4, y + 5}, {X + 8, y + 5}, {X + 16, y + 22}, {X + 12, y + 22}})},
                         {X + 5, y - 17},
                         std::nullopt});
    }
    {
        const int y = 40;
        // The hook sits to the left of the points. With a = 20 and y = 40 it runs from (8,39) to
        // the right and then up to y 30. Both cases of figure 10 share it, since neither the
        // position nor the gap affects it.
        const Shape hook10 = P({{a - 12, y - 1},
                                {a, y - 1},
                                {a + 4, y - 10},
                                {a + 1, y - 10},
                                {a - 2, y - 3},
                                {a - 12, y - 3}});
        // Figures 10 to 13 have no approach; a label and a hook take its place. Figure 10 is
        // figure 1 moved down by 3, so the points lie on y 43 to 47. The label ends 6 pixels
        // before the points: 20 - 12 - 6 = 2.
        cases.push_back({"Fig10JoinedDivergingSet",
                         10,
                         1,
                         true,
                         true,
                         std::nullopt,
                         {P({{a + 4, y + 1},
                             {a + 8, y + 1},
                             {a + 25, 6},
                             {a + c + 8, 6},
                             {a + c + 8, 3},
                             {a + 23, 3}})},
                         R(a, y + 3, a + 8, y + 7),
                         {R(a + 17, y + 3, a + b + 9, y + 7)},
                         {a - 2 * hw - 6, y - 20},
                         hook10});
        cases.push_back({"Fig10GapStraightSet",
                         10,
                         1,
                         false,
                         false,
                         std::nullopt,
                         {R(a + 17, y + 3, a + b + 9, y + 7)},
                         R(a, y + 3, a + 8, y + 7),
                         {P({{a + 7, y - 6},
                             {a + 11, y - 6},
                             {a + 25, 6},
                             {a + c + 8, 6},
                             {a + c + 8, 3},
                             {a + 23, 3}})},
                         {a - 2 * hw - 6, y - 20},
                         hook10});
        // Points and legs keep the fixed heights of figure 2, 14 to 18 for the main line, whereas
        // label and hook are placed relative to y.
        cases.push_back({"Fig11JoinedDivergingSet",
                         11,
                         1,
                         true,
                         true,
                         std::nullopt,
                         {P({{W - a - 5, 19},
                             {W - a - 9, 19},
                             {W - a - 26, 54},
                             {W - a - c - 9, 54},
                             {W - a - c - 9, 57},
                             {W - a - 24, 57}})},
                         R(W - a - 9, 14, W - a - 1, 18),
                         {R(W - a - b - 9, 14, W - a - 18, 18)},
                         {W - a - 1, y - 11},
                         P({{W - a - 6, y - 8},
                            {W - a - 1, y - 18},
                            {W - a + 9, y - 18},
                            {W - a + 9, y - 16},
                            {W - a + 1, y - 16},
                            {W - a - 3, y - 8}})});
        // The counterpart of figure 10 at the right edge, again 3 pixels below y: the straight leg
        // is on 43 to 47 and the row on 3 to 6.
        cases.push_back({"Fig12JoinedStraightSet",
                         12,
                         1,
                         true,
                         true,
                         std::nullopt,
                         {R(W - a - b - 9, y + 3, W - a - 10, y + 7)},
                         R(W - a - 9, y + 3, W - a - 1, y + 7),
                         {P({{W - a - c - 9, 3},
                             {W - a - 24, 3},
                             {W - a - 8, 34},
                             {W - a - 12, 34},
                             {W - a - 26, 6},
                             {W - a - c - 9, 6}})},
                         {W - a - 1, y - 20},
                         P({{W - a - 6, y - 11},
                            {W - a - 1, y - 1},
                            {W - a + 9, y - 1},
                            {W - a + 9, y - 3},
                            {W - a + 1, y - 3},
                            {W - a - 3, y - 11}})});
        // The legs are those of figure 0. The hook stays on y 22 to 32 here and in the row-zero
        // case, although the label follows y.
        cases.push_back(
            {"Fig13JoinedStraightSet",
             13,
             1,
             true,
             true,
             std::nullopt,
             {R(a + 9, 14, a + b + 9, 18)},
             R(a, 14, a + 8, 18),
             {P({{a + 7, 26},
                 {a + 11, 26},
                 {a + 25, 54},
                 {a + c + 8, 54},
                 {a + c + 8, 57},
                 {a + 23, 57}})},
             {a - 2 * hw - 6, y - 11},
             P({{a - 12, 22}, {a, 22}, {a + 5, 32}, {a + 2, 32}, {a - 2, 24}, {a - 12, 24}})});
    }
    {
        const int y = 18; // n = 0
        // In row zero, label and hook go below the line: y + 7 = 25 for the label, where the
        // formula used for n = 1, y - 11, would give 7. The hook also bends one pixel further
        // left, at W - a - 2 instead of W - a - 1.
        cases.push_back(
            {"Fig11GapStraightSetRowZero",
             11,
             0,
             false,
             false,
             std::nullopt,
             {R(W - a - b - 9, 14, W - a - 18, 18)},
             R(W - a - 9, 14, W - a - 1, 18),
             {P({{W - a - 8, 26}, {W - a - 12, 26}, {W - a - 17, 35}, {W - a - 13, 35}})},
             {W - a - 1, y + 7},
             P({{W - a - 6, y + 12},
                {W - a - 2, y + 3},
                {W - a + 9, y + 3},
                {W - a + 9, y + 5},
                {W - a, y + 5},
                {W - a - 3, y + 12}})});
        // Label and hook keep their distances to y, unlike those of figure 11. With y = 18 the
        // label therefore starts at -2, above the control's edge. The set leg is a stub from y 3
        // to 12 in its gap form.
        cases.push_back({"Fig12GapDivergingSetRowZero",
                         12,
                         0,
                         false,
                         false,
                         std::nullopt,
                         {P({{W - a - 17, 3}, {W - a - 13, 3}, {W - a - 8, 12}, {W - a - 12, 12}})},
                         R(W - a - 9, y + 3, W - a - 1, y + 7),
                         {R(W - a - b - 9, y + 3, W - a - 18, y + 7)},
                         {W - a - 1, y - 20},
                         P({{W - a - 6, y - 11},
                            {W - a - 1, y - 1},
                            {W - a + 9, y - 1},
                            {W - a + 9, y - 3},
                            {W - a + 1, y - 3},
                            {W - a - 3, y - 11}})});
        // The stub ends at y 35. The label is at y + 7 = 25, below the line, while with n = 1 it
        // was 11 above it.
        cases.push_back(
            {"Fig13GapDivergingStubRowZero",
             13,
             0,
             false,
             false,
             std::nullopt,
             {P({{a + 7, 26}, {a + 11, 26}, {a + 16, 35}, {a + 12, 35}})},
             R(a, 14, a + 8, 18),
             {R(a + 17, 14, a + b + 9, 18)},
             {a - 2 * hw - 6, y + 7},
             P({{a - 12, 22}, {a, 22}, {a + 5, 32}, {a + 2, 32}, {a - 2, 24}, {a - 12, 24}})});
    }
    return cases;
}

class TurnoutFigureTest : public ::testing::TestWithParam<FigureCase> {};

// The name belongs to the geometry, because the label's x depends on its width: hw = 6 holds for
// "12" only.
void SetGeometry(TWeiche& turnout) {
    turnout.PointsOffset = a;
    turnout.StraightLength = b;
    turnout.BranchLength = c;
    turnout.Width = W;
    turnout.Height = H;
    turnout.ElementName = "12";
}

// ShapeCode and the position come from the case, so one body covers all figures. A whole-list
// comparison also catches pieces that are drawn additionally or in the wrong place.
TEST_P(TurnoutFigureTest, DrawsPiecesInOrder) {
    const FigureCase& fc = GetParam();
    TestHost host;
    TWeiche turnout(nullptr, host);
    SetGeometry(turnout);
    turnout.StateBits = 1;
    turnout.ShapeCode = fc.code;
    turnout.BranchRows = fc.n;
    turnout.LiesLeft = fc.liesLeft;
    turnout.SetLegJoined = fc.joined;
    EXPECT_EQ(PaintOps(turnout), ExpectedOps(fc));
}

// The lambda makes the case name the suffix of the test name. GoogleTest demands unique names of
// letters and digits here, so two cases may not share one.
INSTANTIATE_TEST_SUITE_P(AllFigures, TurnoutFigureTest, ::testing::ValuesIn(FigureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The diverging leg of every row form, joined (drawn set, red) and in its gap form (drawn
// unset, white).
struct RowCase {
    std::int32_t code, n;
    std::vector<TPoint> joined, gap;
};

std::vector<RowCase> RowCases() {
    std::vector<RowCase> cases;
    // Takes the vertex lists in the order joined, gap; the two are easy to swap and differ in the
    // leg's start pair, so check that pair when adding a case.
    const auto add = [&](std::int32_t code, std::int32_t n, std::vector<TPoint> joined,
                         std::vector<TPoint> gap) {
        cases.push_back({code, n, std::move(joined), std::move(gap)});
    };
    // Figure 0 (and 13): down to the right.
    for (const std::int32_t code : {0, 13}) {
        // The row lies at 40 * n + 14, here 54. Just the first two vertices tell the forms apart:
        // y 19 for the joined leg, 7 pixels lower and 3 further right for the gap.
        add(code, 1,
            {{a + 4, 19},
             {a + 8, 19},
             {a + 25, 54},
             {a + c + 8, 54},
             {a + c + 8, 57},
             {a + 23, 57}},
            {{a + 7, 26},
             {a + 11, 26},
             {a + 25, 54},
             {a + c + 8, 54},
             {a + c + 8, 57},
             {a + 23, 57}});
        // With two rows the slope continues down to y 94, so it needs 20 pixels more in x, and the
        // row's end moves along to a + c + 28 = 118.
        add(code, 2,
            {{a + 4, 19},
             {a + 8, 19},
             {a + 45, 94},
             {a + c + 28, 94},
             {a + c + 28, 97},
             {a + 43, 97}},
            {{a + 7, 26},
             {a + 11, 26},
             {a + 45, 94},
             {a + c + 28, 94},
             {a + c + 28, 97},
             {a + 43, 97}});
        // n = 5: the row on y 214 to 217.
        add(code, 5,
            {{a + 4, 19},
             {a + 8, 19},
             {a + 16, 35},
             {a + 16, 197},
             {a + 25, 214},
             {a + c + 8, 214},
             {a + c + 8, 217},
             {a + 22, 217},
             {a + 12, 198},
             {a + 12, 35}},
            {{a + 7, 26},
             {a + 11, 26},
             {a + 16, 35},
             {a + 16, 197},
             {a + 25, 214},
             {a + c + 8, 214},
             {a + c + 8, 217},
             {a + 22, 217},
             {a + 12, 198},
             {a + 12, 35}});
        // These values all give the same stub, which ends at y 35 instead of bending into a row.
        for (const std::int32_t stub : {0, 11, -3}) {
            add(code, stub, {{a + 4, 19}, {a + 8, 19}, {a + 16, 35}, {a + 12, 35}},
                {{a + 7, 26}, {a + 11, 26}, {a + 16, 35}, {a + 12, 35}});
        }
    }
    // Figure 1: up to the right from the line y.
    add(1, 1, {{a + 4, 38}, {a + 8, 38}, {a + 25, 3}, {a + c + 8, 3}, {a + c + 8, 0}, {a + 23, 0}},
        {{a + 7, 31}, {a + 11, 31}, {a + 25, 3}, {a + c + 8, 3}, {a + c + 8, 0}, {a + 23, 0}});
    // The main line is on y 80 now. In contrast to figure 0 the row's end stays at a + c + 8,
    // although the slope is longer.
    add(1, 2, {{a + 4, 78}, {a + 8, 78}, {a + 45, 3}, {a + c + 8, 3}, {a + c + 8, 0}, {a + 43, 0}},
        {{a + 7, 71}, {a + 11, 71}, {a + 45, 3}, {a + c + 8, 3}, {a + c + 8, 0}, {a + 43, 0}});
    // Five rows are bridged by a vertical run at x 32 to 36 between two short slopes. It starts 18
    // pixels above the line, 200 - 18 = 182, and the upper end stays at 17 whatever the line.
    add(1, 5,
        {{a + 4, 198},
         {a + 8, 198},
         {a + 16, 182},
         {a + 16, 17},
         {a + 25, 3},
         {a + c + 8, 3},
         {a + c + 8, 0},
         {a + 22, 0},
         {a + 12, 17},
         {a + 12, 182}},
        {{a + 7, 191},
         {a + 11, 191},
         {a + 16, 182},
         {a + 16, 17},
         {a + 25, 3},
         {a + c + 8, 3},
         {a + c + 8, 0},
         {a + 22, 0},
         {a + 12, 17},
         {a + 12, 182}});
    // The stub starts at the line y: 18 for n = 0, 440 for n = 11.
    add(1, 0, {{a + 4, 16}, {a + 8, 16}, {a + 16, 0}, {a + 12, 0}},
        {{a + 7, 9}, {a + 11, 9}, {a + 16, 0}, {a + 12, 0}});
    // The stub reaches the top edge from any line, so for n = 11 it stretches from 438 to 0 and is
    // no longer short.
    add(1, 11, {{a + 4, 438}, {a + 8, 438}, {a + 16, 0}, {a + 12, 0}},
        {{a + 7, 431}, {a + 11, 431}, {a + 16, 0}, {a + 12, 0}});
    // Figure 2: down to the left; the start pair sits inside the vertex list.
    const int p = W - a;
    // The forms differ in the third and fourth vertex here, because the list begins at the far end
    // of the row. Reordering the vertices would break the comparison even though the shape is the
    // same.
    add(2, 1,
        {{p - c - 9, 54}, {p - 26, 54}, {p - 9, 19}, {p - 5, 19}, {p - 24, 57}, {p - c - 9, 57}},
        {{p - c - 9, 54}, {p - 26, 54}, {p - 12, 26}, {p - 8, 26}, {p - 24, 57}, {p - c - 9, 57}});
    add(2, 2,
        {{p - c - 9, 94}, {p - 46, 94}, {p - 9, 19}, {p - 5, 19}, {p - 44, 97}, {p - c - 9, 97}},
        {{p - c - 9, 94}, {p - 46, 94}, {p - 12, 26}, {p - 8, 26}, {p - 44, 97}, {p - c - 9, 97}});
    // The vertical run lies at x 163 to 167, between y 35 and 197, and its left and right sides
    // end one pixel apart.
    add(2, 5,
        {{p - c - 9, 214},
         {p - 26, 214},
         {p - 17, 197},
         {p - 17, 35},
         {p - 9, 19},
         {p - 5, 19},
         {p - 13, 35},
         {p - 13, 198},
         {p - 23, 217},
         {p - c - 9, 217}},
        {{p - c - 9, 214},
         {p - 26, 214},
         {p - 17, 197},
         {p - 17, 35},
         {p - 12, 26},
         {p - 8, 26},
         {p - 13, 35},
         {p - 13, 198},
         {p - 23, 217},
         {p - c - 9, 217}});
    // The joined stub starts at y 20, one pixel below the start of the joined rows at 19.
    add(2, 0, {{p - 17, 35}, {p - 9, 20}, {p - 5, 20}, {p - 13, 35}},
        {{p - 17, 35}, {p - 12, 26}, {p - 8, 26}, {p - 13, 35}});
    // Figure 3: up to the left to the top edge.
    add(3, 1, {{p - c - 9, 0}, {p - 24, 0}, {p - 5, 38}, {p - 9, 38}, {p - 26, 3}, {p - c - 9, 3}},
        {{p - c - 9, 0}, {p - 24, 0}, {p - 8, 31}, {p - 12, 31}, {p - 26, 3}, {p - c - 9, 3}});
    // For n = 2 the line is on y 80, so the joined start is at 78 and the gap start at 71; the row
    // on the top edge keeps its place.
    add(3, 2, {{p - c - 9, 0}, {p - 44, 0}, {p - 5, 78}, {p - 9, 78}, {p - 46, 3}, {p - c - 9, 3}},
        {{p - c - 9, 0}, {p - 44, 0}, {p - 8, 71}, {p - 12, 71}, {p - 46, 3}, {p - c - 9, 3}});
    // The upper end of the vertical run is uneven: y 16 on its right side, 17 on its left.
    add(3, 5,
        {{p - c - 9, 0},
         {p - 23, 0},
         {p - 13, 16},
         {p - 13, 182},
         {p - 5, 198},
         {p - 9, 198},
         {p - 17, 182},
         {p - 17, 17},
         {p - 26, 3},
         {p - c - 9, 3}},
        {{p - c - 9, 0},
         {p - 23, 0},
         {p - 13, 16},
         {p - 13, 182},
         {p - 8, 191},
         {p - 12, 191},
         {p - 17, 182},
         {p - 17, 17},
         {p - 26, 3},
         {p - c - 9, 3}});
    // The stub has a fixed height, whatever the line y.
    for (const std::int32_t stub : {0, 11}) {
        // The joined stub begins at y -1 and the one with a gap at 0, so the two forms differ at
        // both ends.
        add(3, stub, {{p - 17, -1}, {p - 13, -1}, {p - 5, 16}, {p - 9, 16}},
            {{p - 17, 0}, {p - 13, 0}, {p - 8, 9}, {p - 12, 9}});
    }
    // Figures 4 to 7: rows for n = 2 and 3 only.
    add(4, 3, {{24, 23}, {28, 23}, {65, 98}, {c + 28, 98}, {c + 28, 101}, {63, 101}},
        {{27, 30}, {31, 30}, {65, 98}, {c + 28, 98}, {c + 28, 101}, {63, 101}});
    // 1 and 4 lie directly beside the two values that give a row, which pins down both limits.
    for (const std::int32_t stub : {1, 4, 10, 0}) {
        add(4, stub, {{24, 23}, {28, 23}, {36, 39}, {32, 39}},
            {{27, 30}, {31, 30}, {36, 39}, {32, 39}});
    }
    // The main line is on y 40 for two rows; the joined leg starts at 38 and the gap form at 31.
    add(5, 2, {{24, 38}, {28, 38}, {45, 3}, {c + 28, 3}, {c + 28, 0}, {43, 0}},
        {{27, 31}, {31, 31}, {45, 3}, {c + 28, 3}, {c + 28, 0}, {43, 0}});
    // A stub has to climb from the line on y 18, so it starts at 16 and ends on the top edge.
    add(5, 1, {{24, 16}, {28, 16}, {36, 0}, {32, 0}}, {{27, 9}, {31, 9}, {36, 0}, {32, 0}});
    add(6, 3,
        {{p - 5, 23}, {p - 9, 23}, {p - 46, 98}, {p - c - 9, 98}, {p - c - 9, 101}, {p - 44, 101}},
        {{p - 8, 30},
         {p - 12, 30},
         {p - 46, 98},
         {p - c - 9, 98},
         {p - c - 9, 101},
         {p - 44, 101}});
    for (const std::int32_t stub : {1, 4, 10}) {
        // The far end is at y 40 when joined and at 39 with a gap, so the end cannot be shared
        // between the forms.
        add(6, stub, {{p - 5, 23}, {p - 9, 23}, {p - 17, 40}, {p - 13, 40}},
            {{p - 8, 30}, {p - 12, 30}, {p - 17, 39}, {p - 13, 39}});
    }
    // The slanted end of the joined row, p - c - 11 against p - c - 9, holds for three rows too.
    add(7, 3, {{p - 5, 78}, {p - 9, 78}, {p - 46, 3}, {p - c - 11, 3}, {p - c - 9, 0}, {p - 44, 0}},
        {{p - 8, 71}, {p - 12, 71}, {p - 46, 3}, {p - c - 9, 3}, {p - c - 9, 0}, {p - 44, 0}});
    add(7, 0, {{p - 5, 16}, {p - 9, 16}, {p - 17, 0}, {p - 13, 0}},
        {{p - 8, 9}, {p - 12, 9}, {p - 17, 0}, {p - 13, 0}});
    // Figure 10: figure 1's rows three pixels lower.
    add(10, 2, {{a + 4, 81}, {a + 8, 81}, {a + 45, 6}, {a + c + 8, 6}, {a + c + 8, 3}, {a + 43, 3}},
        {{a + 7, 74}, {a + 11, 74}, {a + 45, 6}, {a + c + 8, 6}, {a + c + 8, 3}, {a + 43, 3}});
    // n = 4 puts y at 160. The leg starts at y + 1 = 161, and the row, the upper end of the run
    // and the start are all 3 lower than in figure 1.
    add(10, 4,
        {{a + 4, 161},
         {a + 8, 161},
         {a + 16, 145},
         {a + 16, 20},
         {a + 25, 6},
         {a + c + 8, 6},
         {a + c + 8, 3},
         {a + 22, 3},
         {a + 12, 20},
         {a + 12, 145}},
        {{a + 7, 154},
         {a + 11, 154},
         {a + 16, 145},
         {a + 16, 20},
         {a + 25, 6},
         {a + c + 8, 6},
         {a + c + 8, 3},
         {a + 22, 3},
         {a + 12, 20},
         {a + 12, 145}});
    // A negative count is multiplied like any other: y = -40 puts the start at -39, above the
    // control, and the stub leads down from there to y 3.
    add(10, -1, {{a + 4, -39}, {a + 8, -39}, {a + 16, 3}, {a + 12, 3}},
        {{a + 7, -46}, {a + 11, -46}, {a + 16, 3}, {a + 12, 3}});
    // Figures 11 and 12 tell n = 0 from any other n only.
    for (const std::int32_t n : {2, 3, 11}) {
        // 2, 3 and even 11 must give the row of n = 1, where figures 0 and 1 would stretch the leg
        // or fall back to a stub.
        add(11, n,
            {{p - 5, 19},
             {p - 9, 19},
             {p - 26, 54},
             {p - c - 9, 54},
             {p - c - 9, 57},
             {p - 24, 57}},
            {{p - 8, 26},
             {p - 12, 26},
             {p - 26, 54},
             {p - c - 9, 54},
             {p - c - 9, 57},
             {p - 24, 57}});
        add(12, n,
            {{p - c - 9, 3}, {p - 24, 3}, {p - 5, 41}, {p - 9, 41}, {p - 26, 6}, {p - c - 9, 6}},
            {{p - c - 9, 3}, {p - 24, 3}, {p - 8, 34}, {p - 12, 34}, {p - 26, 6}, {p - c - 9, 6}});
    }
    add(11, 0, {{p - 5, 20}, {p - 9, 20}, {p - 17, 35}, {p - 13, 35}},
        {{p - 8, 26}, {p - 12, 26}, {p - 17, 35}, {p - 13, 35}});
    // Joined, the stub covers y 2 to 19, with a gap 3 to 12; as in figure 3 both ends change.
    add(12, 0, {{p - 17, 2}, {p - 13, 2}, {p - 5, 19}, {p - 9, 19}},
        {{p - 17, 3}, {p - 13, 3}, {p - 8, 12}, {p - 12, 12}});
    return cases;
}

// Figures whose diverging leg is the left-hand one, set when LiesLeft.
bool DivergesLeft(std::int32_t code) {
    // Codes not listed give false, so callers set the diverging leg there by clearing LiesLeft.
    // The crossings 8 and 9 are not looked up by the row tests.
    for (const std::int32_t left : {1, 2, 5, 6, 10, 11}) {
        if (code == left) {
            return true;
        }
    }
    return false;
}

// One turnout is painted twice per case: first with the diverging leg set and joined, then with it
// unset. The second paint shows the gap form although SetLegJoined stays true, because the flag
// concerns the set leg only.
TEST(TurnoutRowTest, DivergingLegRowsInBothForms) {
    for (const RowCase& rc : RowCases()) {
        TestHost host;
        TWeiche turnout(nullptr, host);
        SetGeometry(turnout);
        turnout.StateBits = 1;
        turnout.ShapeCode = rc.code;
        turnout.BranchRows = rc.n;
        turnout.SetLegJoined = true;
        // Sufficient for the codes in the table. The crossings 8 and 9 have no approach either,
        // but they do not occur in it.
        const bool hasApproach = rc.code < 10;
        const std::size_t setAt = hasApproach ? 1 : 0; // after the approach piece
        const std::size_t unsetAt = setAt + 2;         // after the set leg and the points
        turnout.LiesLeft = DivergesLeft(rc.code);
        EXPECT_EQ(PaintOps(turnout).at(setAt), Poly(rc.joined, kRed, kRed))
            << "figure " << rc.code << " n " << rc.n << " joined";
        // Reversing the position turns the diverging leg into the unset one, whatever side the
        // figure uses.
        turnout.LiesLeft = !turnout.LiesLeft;
        EXPECT_EQ(PaintOps(turnout).at(unsetAt), Poly(rc.gap, kWhite, kWhite))
            << "figure " << rc.code << " n " << rc.n << " gap";
    }
}

// A fresh turnout with its default fields; tests that need distinct lengths call SetGeometry
// themselves.
class TurnoutTest : public ::testing::Test {
protected:
    TestHost host;
    TWeiche turnout{nullptr, host};
};

// The defaults are figure 0 with the diverging leg set in its gap form and no state bit, hence
// yellow. Points at 20, and ends at 89 and 88, follow from an offset of 20 and two lengths of 60.
// The label "1" is 6 pixels wide, so it starts at 20 - 3 = 17.
TEST_F(TurnoutTest, DefaultTurnout) {
    // The diverging leg reaches x = 88 in a 60-pixel-wide control; the canvas clips it.
    EXPECT_EQ(
        PaintOps(turnout),
        (std::vector<DrawOp>{
            Rect(0, 14, 19, 18, kYellow, kYellow),
            Poly({{27, 26}, {31, 26}, {45, 54}, {88, 54}, {88, 57}, {43, 57}}, kYellow, kYellow),
            Rect(20, 14, 28, 18, kWhite, kWhite),
            Rect(37, 14, 89, 18, kWhite, kWhite),
            Text(17, 0, " 1 ", kYellow, kBlack),
        }));
    EXPECT_EQ(turnout.IdentityItem->Caption, "30W1");
}

// The reference is painted with the default code and BranchRows 3, so the fallback must also honor
// the rows and not draw a fixed picture.
TEST_F(TurnoutTest, FigureCodesOutsideOneToThirteenDrawFigureZero) {
    SetGeometry(turnout);
    turnout.StateBits = 2;
    turnout.BranchRows = 3;
    turnout.LiesLeft = true;
    const std::vector<DrawOp> figure0 = PaintOps(turnout);
    for (const std::int32_t code : {14, 255, -1, INT32_MIN, INT32_MAX}) {
        turnout.ShapeCode = code;
        EXPECT_EQ(PaintOps(turnout), figure0) << code;
    }
}

// The lowest of the bits 1, 2 and 4 wins: 3 is red although bit 2 is also set, 6 is green although
// bit 4 is. Other bits count for nothing, so 8 is yellow like 0 and 9 is red. White remains the
// color of the unset leg in each state.
TEST_F(TurnoutTest, StateColorHasNoWhite) {
    const struct {
        std::int32_t bits;
        TColor color;
    } cases[] = {{8, kYellow},     {3, kRed}, {6, vcl::clGreen},
                 {4, vcl::clBlue}, {9, kRed}, {0, kYellow}};
    for (const auto& sc : cases) {
        turnout.StateBits = sc.bits;
        const std::vector<DrawOp> ops = PaintOps(turnout);
        EXPECT_EQ(ops[0], Rect(0, 14, 19, 18, sc.color, sc.color)) << sc.bits;
        // The set leg keeps the state color in its gap form.
        EXPECT_EQ(std::get<vcl::PolygonOp>(ops[1]).Brush.Color, sc.color) << sc.bits;
        EXPECT_EQ(ops[3], Rect(37, 14, 89, 18, kWhite, kWhite)) << sc.bits;
    }
}

// With highlighting the points take the state color, except for StateBits 0, where they turn green
// while the legs stay yellow. 8 also looks yellow elsewhere but is not 0, so its points are
// yellow.
TEST_F(TurnoutTest, HighlightedPointsAreGreenOnlyAtRest) {
    const struct {
        std::int32_t bits;
        TColor points;
    } cases[] = {{0, vcl::clGreen}, {8, kYellow}, {4, vcl::clBlue}, {1, kRed}, {2, vcl::clGreen}};
    turnout.PointsHighlighted = true;
    for (const auto& hc : cases) {
        turnout.StateBits = hc.bits;
        const std::vector<DrawOp> ops = PaintOps(turnout);
        // The highlighted points replace the white ones, so the count stays at five: approach, set
        // leg, points, unset leg, label. Stopping here also protects the indexing below.
        ASSERT_EQ(ops.size(), 5U) << hc.bits;
        // Drawn right after the set leg; no white points segment follows.
        EXPECT_EQ(ops[2], Rect(20, 14, 28, 18, hc.points, hc.points)) << hc.bits;
        EXPECT_EQ(ops[3], Rect(37, 14, 89, 18, kWhite, kWhite)) << hc.bits;
    }
}

TEST_F(TurnoutTest, FrameWhileShowWeicheTicked) {
    host.ShowWeiche.Checked = true;
    // The frame is added in front of the other pieces and covers the default size, 60 by 58.
    // Everything else moves up by one index.
    const std::vector<DrawOp> ops = PaintOps(turnout);
    ASSERT_EQ(ops.size(), 6U);
    EXPECT_EQ(ops[0], Rect(0, 0, 60, 58, kWhite, vcl::clMaroon));
    EXPECT_EQ(ops[1], Rect(0, 14, 19, 18, kYellow, kYellow));
    host.ShowWeiche.Checked = false;
    // The switches for other element types must not bring the frame back.
    host.ShowGleis.Checked = host.ShowBlock.Checked = true;
    EXPECT_EQ(PaintOps(turnout).size(), 5U);
}

// The two flags act separately: LabelOnRed changes the ground, LabelGreen the letters.
TEST_F(TurnoutTest, LabelColors) {
    const struct {
        bool onRed, green;
        TColor font, ground;
    } cases[] = {{false, false, kYellow, kBlack},
                 {true, false, kYellow, kRed},
                 {false, true, vcl::clGreen, kBlack},
                 {true, true, vcl::clGreen, kRed}};
    for (const auto& lc : cases) {
        turnout.LabelOnRed = lc.onRed;
        turnout.LabelGreen = lc.green;
        EXPECT_EQ(PaintOps(turnout).back(), Text(17, 0, " 1 ", lc.font, lc.ground));
    }
}

// Without a name the half width is 0, so the label stands exactly at W - a - 9 = 31, and just the
// two padding spaces are drawn.
TEST_F(TurnoutTest, EmptyNameDrawsTwoSpacesAtTheUnshiftedPosition) {
    turnout.ElementName = "";
    turnout.ShapeCode = 2;
    EXPECT_EQ(PaintOps(turnout).back(), Text(60 - 20 - 9, 0, "  ", kYellow, kBlack));
    EXPECT_EQ(turnout.IdentityItem->Caption, "30W");
}

TEST_F(TurnoutTest, MainTrackLineFollowsRows) {
    // For figures 1 and 3 the line is 40 * n, so 11 gives 440 and -2 gives -80, except that 0
    // gives 18. Figures 10 and 12 add 3, which makes 21 and 443. Figures 0 and 2 stay on 14
    // whatever the rows.
    const struct {
        std::int32_t code, n, pointsTop;
    } cases[] = {{1, 0, 18},  {1, 11, 440},  {3, 0, 18},  {3, 11, 440}, {1, -2, -80},
                 {10, 0, 21}, {12, 11, 443}, {0, 11, 14}, {2, 5, 14}};
    SetGeometry(turnout);
    for (const auto& mc : cases) {
        turnout.ShapeCode = mc.code;
        turnout.BranchRows = mc.n;
        const std::vector<DrawOp> ops = PaintOps(turnout);
        // The points come after the set leg, and after the approach too where there is one; a
        // figure from 10 on has none, so the index drops to 1.
        const auto& points = std::get<vcl::RectangleOp>(ops.at(mc.code < 10 ? 2 : 1));
        EXPECT_EQ(points.Brush.Color, kWhite) << mc.code << " " << mc.n;
        EXPECT_EQ(points.P1.Y, mc.pointsTop) << mc.code << " " << mc.n;
        EXPECT_EQ(points.P2.Y, mc.pointsTop + 4) << mc.code << " " << mc.n;
    }
}

TEST_F(TurnoutTest, Figure4GivesOnlyItsUnsetRowAShorterEnd) {
    SetGeometry(turnout);
    turnout.ShapeCode = 4;
    turnout.BranchRows = 2;
    turnout.StateBits = 1;
    // Set in the gap form, the row's end keeps its top at 58.
    EXPECT_EQ(
        PaintOps(turnout)[1],
        Poly({{27, 30}, {31, 30}, {45, 58}, {c + 28, 58}, {c + 28, 61}, {43, 61}}, kRed, kRed));
}

// The crossing follows the longer of the two lengths: 150 - 70 - 9 = 71 for both orders of 70 and
// 40. With 55 twice it is 86. The run with the longer length then ends at 150 and the other one
// earlier.
TEST_F(TurnoutTest, CrossingSitsByTheLongerRightHandRun) {
    const struct { std::int32_t b, c; } cases[] = {{70, 40}, {40, 70}, {55, 55}};
    turnout.Width = 150;
    turnout.ShapeCode = 8;
    turnout.LiesLeft = true;
    for (const auto& cc : cases) {
        turnout.StraightLength = cc.b;
        turnout.BranchLength = cc.c;
        const std::vector<DrawOp> ops = PaintOps(turnout);
        const int X = cc.b == cc.c ? 150 - 55 - 9 : 71;
        // Diagonal (set), crossing, then the two straight pieces.
        EXPECT_EQ(ops.at(2), Rect(X, 40, X + 8, 44, kWhite, kWhite)) << cc.b << "/" << cc.c;
        // Point 3 is the far corner of the upper right diagonal, and op 4 the straight piece to
        // the right of the crossing.
        const auto& upper = std::get<vcl::PolygonOp>(ops.at(0));
        const auto& right = std::get<vcl::RectangleOp>(ops.at(4));
        EXPECT_EQ(upper.Points[3].X, X + cc.c + 9);
        EXPECT_EQ(right.P2.X, X + cc.b + 9);
        EXPECT_EQ(std::max(upper.Points[3].X, right.P2.X), 150) << cc.b << "/" << cc.c;
    }
}

// A crossing has a single form, so both paints must agree in either position.
TEST_F(TurnoutTest, CrossingsIgnoreSetLegJoined) {
    for (const std::int32_t code : {8, 9}) {
        for (const bool left : {false, true}) {
            turnout.ShapeCode = code;
            turnout.LiesLeft = left;
            turnout.SetLegJoined = false;
            const std::vector<DrawOp> gap = PaintOps(turnout);
            turnout.SetLegJoined = true;
            EXPECT_EQ(PaintOps(turnout), gap) << code << " " << left;
        }
    }
}

// One leading minus is not drawn but moves the label to the left of the crossing. With X = 81 the
// name "-7" starts at 81 - 12 - 5 = 64, because the width is still that of the whole name. A
// second minus is drawn, and a trailing one has no effect on the place.
TEST_F(TurnoutTest, CrossingLabelWithLeadingMinus) {
    const int X = 150 - 60 - 9; // b = c = 60
    const struct {
        std::int32_t code;
        const char* name;
        const char* text;
        TPoint at;
    } cases[] = {
        // hw is half the width of the whole name "-7": 6.
        {8, "-7", " 7 ", {X - 12 - 5, 40 - 15}}, {8, "7-", " 7- ", {X + 5, 40 + 5}},
        {9, "-7", " 7 ", {X - 12 - 5, 40 + 6}},  {9, "7-", " 7- ", {X + 5, 40 - 17}},
        {8, "-", "  ", {X - 6 - 5, 40 - 15}},    {8, "--12", " -12 ", {X - 24 - 5, 40 - 15}},
    };
    turnout.Width = 150;
    for (const auto& lc : cases) {
        turnout.ShapeCode = lc.code;
        turnout.ElementName = lc.name;
        EXPECT_EQ(PaintOps(turnout).back(), Text(lc.at.X, lc.at.Y, lc.text, kYellow, kBlack))
            << lc.code << " " << lc.name;
        // The caption keeps the minus that the label drops.
        EXPECT_EQ(turnout.IdentityItem->Caption, std::string("30W") + lc.name);
    }
}

// With y = 120 the label goes to 120 - 11 = 109 and the hook to 120 - 8 = 112, while the diverging
// row remains on 54 to 57.
TEST_F(TurnoutTest, Figure11KeepsItsRowWhileLabelAndHookFollowTheLine) {
    SetGeometry(turnout);
    turnout.ShapeCode = 11;
    turnout.BranchRows = 3; // y = 120
    const int p = W - a;
    const std::vector<DrawOp> ops = PaintOps(turnout);
    ASSERT_EQ(ops.size(), 5U);
    EXPECT_EQ(ops[2], Poly({{p - 8, 26},
                            {p - 12, 26},
                            {p - 26, 54},
                            {p - c - 9, 54},
                            {p - c - 9, 57},
                            {p - 24, 57}},
                           kWhite, kWhite));
    EXPECT_EQ(ops[3], Text(p - 1, 109, " 12 ", kYellow, kBlack));
    EXPECT_EQ(std::get<vcl::PolygonOp>(ops[4]).Points[0], (TPoint{p - 6, 112}));
}

// The hook is the last op, after the label. Bits 2 is combined with highlighting to show that the
// green of the points does not spill over to it.
TEST_F(TurnoutTest, HookStaysYellowInEveryState) {
    SetGeometry(turnout);
    for (const std::int32_t code : {10, 11, 12, 13}) {
        for (const std::int32_t bits : {1, 2, 4}) {
            turnout.ShapeCode = code;
            turnout.StateBits = bits;
            turnout.PointsHighlighted = bits == 2;
            const std::vector<DrawOp> ops = PaintOps(turnout);
            const auto& hook = std::get<vcl::PolygonOp>(ops.back());
            EXPECT_EQ(hook.Pen.Color, kYellow) << code << " " << bits;
            EXPECT_EQ(hook.Brush.Color, kYellow) << code << " " << bits;
        }
    }
}

TEST_F(TurnoutTest, CaptionFollowsIdentityAtNextPaint) {
    EXPECT_EQ(turnout.IdentityItem->Caption, "");
    PaintOps(turnout);
    turnout.AreaPrefix = "44";
    turnout.ElementName = "12";
    // Changing the fields does not touch the caption; it still shows the identity of the last
    // paint.
    EXPECT_EQ(turnout.IdentityItem->Caption, "30W1");
    PaintOps(turnout);
    EXPECT_EQ(turnout.IdentityItem->Caption, "44W12");
}

std::vector<std::string> Captions(const vcl::TMenuItem& parent) {
    std::vector<std::string> result;
    // Takes direct children only, so submenus have to be checked through their own parent item.
    for (const vcl::TMenuItem* item : parent.SubItems()) {
        result.push_back(item->Caption);
    }
    return result;
}

TEST_F(TurnoutTest, MenuTree) {
    // The paint fills the identity caption, which would otherwise be empty in the list below.
    PaintOps(turnout);
    EXPECT_EQ(Captions(turnout.Menu->Items()),
              (std::vector<std::string>{"30W1", "-", "WU", "FPÜ", "AZG", "Andere"}));
    EXPECT_EQ(Captions(*turnout.FPUEItem), (std::vector<std::string>{"GHU", "THU", "FHU"}));
    EXPECT_EQ(Captions(*turnout.AndereItem),
              (std::vector<std::string>{"WUS", "WUE", "WHU", "AWU", "FAE", "FHAE"}));
    EXPECT_EQ(turnout.Components().size(), 16U); // the menu and its fifteen items
    EXPECT_EQ(turnout.PopupMenu, turnout.Menu);
    EXPECT_EQ(turnout.Menu->Items().Items(0), turnout.IdentityItem);
}

TEST_F(TurnoutTest, EveryCommandOnce) {
    const struct {
        std::vector<std::string> path;
        const char* command;
        bool prompt;
    } cases[] = {{{"WU"}, "WU,30W1", true},
                 {{"AZG"}, "AZG,30W1", true},
                 {{"Andere", "WUS"}, "WUS,30W1", true},
                 {{"Andere", "WUE"}, "WUE,30W1", true},
                 {{"Andere", "WHU"}, "WHU,30W1", false},
                 {{"Andere", "FAE"}, "FAE,30W1", true},
                 {{"Andere", "FHAE"}, "FHAE,30W1", true}};
    for (const auto& cc : cases) {
        // The starting text shows that commands are appended here. The prompt gets a text of its
        // own, so that WHU, the one command that leaves it alone, can be told from the others.
        host.CommandLine.Text = "A,";
        host.PromptText.Text = "bleibt";
        host.ProcessButton.Enabled = host.CancelButton.Enabled = false;
        vcl::TMenuItem* item = FindItem(*turnout.Menu, cc.path);
        // Ends the test when the path leads nowhere, before the null pointer is used.
        ASSERT_NE(item, nullptr) << cc.command;
        EXPECT_TRUE(item->Click()) << cc.command;
        EXPECT_EQ(host.CommandLine.Text, std::string("A,") + cc.command);
        EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled) << cc.command;
        EXPECT_EQ(host.PromptText.Text, cc.prompt ? kProcessPrompt : "bleibt") << cc.command;
    }
}

// Each click adds its command with the identity valid at that moment, without a separator, and
// later field changes do not alter what is already in the line.
TEST_F(TurnoutTest, CommandsQueueUpWithTheIdentityOfTheClick) {
    turnout.WUItem->Click();
    turnout.AZGItem->Click();
    EXPECT_EQ(host.CommandLine.Text, "WU,30W1AZG,30W1");
    turnout.AreaPrefix = "12";
    turnout.ElementName = "7";
    turnout.WHUItem->Click(); // before any paint: the fields, not the caption
    EXPECT_EQ(host.CommandLine.Text, "WU,30W1AZG,30W1WHU,12W7");
}

TEST_F(TurnoutTest, DisabledItemsWriteNothing) {
    // Three signs are checked for each: disabled, no handler, and a click that returns false.
    for (vcl::TMenuItem* item :
         {turnout.GHUItem, turnout.THUItem, turnout.FHUItem, turnout.AWUItem}) {
        EXPECT_FALSE(item->Enabled) << item->Caption;
        EXPECT_FALSE(item->OnClick) << item->Caption;
        EXPECT_FALSE(item->Click()) << item->Caption;
    }
    // Items that merely open a submenu or separate entries may take the click, so the result is
    // not checked, just that the host stays unchanged.
    for (vcl::TMenuItem* parent : {turnout.FPUEItem, turnout.AndereItem, turnout.SeparatorItem}) {
        parent->Click();
    }
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_FALSE(host.ProcessButton.Enabled || host.CancelButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "");
}

// Adds table records to the turnout fixture. Record 256 is the last valid one and holds the
// extremes of a signed 16-bit number, so that sign and width survive the formatting.
class TurnoutStatusTest : public TurnoutTest {
protected:
    void SetUp() override {
        host.tables->WeicheTab[5].Block = 12;
        host.tables->WeicheTab[5].Melder = 3;
        host.tables->WeicheTab[256].Block = -32768;
        host.tables->WeicheTab[256].Melder = 32767;
    }
};

TEST_F(TurnoutStatusTest, ShowsBlockAndMelderOfRecord) {
    turnout.TableIndex = 5;
    turnout.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Weiche Nr.5 Block 12 Melder 3");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    turnout.TableIndex = 256;
    turnout.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Weiche Nr.256 Block -32768 Melder 32767");
    // Record 1 was not filled in, so its fields read 0.
    turnout.TableIndex = 1; // the default
    turnout.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Weiche Nr.1 Block 0 Melder 0");
    EXPECT_EQ(host.CommandLine.Text, "");
}

TEST_F(TurnoutStatusTest, IndexOutsideTableIsARangeError) {
    host.StatusText.Text = "vorher";
    for (const std::int32_t index : {0, 257, -1, INT32_MIN, INT32_MAX}) {
        turnout.TableIndex = index;
        // Calls the handler directly, so the exception reaches the test without passing through
        // the menu item.
        EXPECT_THROW(turnout.IdentityClick(), vcl::ERangeError) << index;
    }
    turnout.TableIndex = 257;
    EXPECT_EQ(ErrorOf([&] { turnout.IdentityClick(); }),
              "Weiche Index 257 liegt außerhalb von WeicheTab (1..256)");
    // The record is looked up before anything is written, so after the error both the text and the
    // state are unchanged.
    EXPECT_EQ(host.StatusText.Text, "vorher");
    EXPECT_EQ(host.Globals.StatusTextState, 0);
}

// ---- TWeicheB ----

// A 2-pixel polyline: a move to the first point and lines through the others.
std::vector<DrawOp> Path(const std::vector<TPoint>& points, TColor color) {
    std::vector<DrawOp> ops;
    // points must not be empty, since its first element is read unconditionally. A path of k
    // points gives k ops, one move and k - 1 lines.
    ops.emplace_back(vcl::MoveToOp{points[0], {color, 2}});
    for (std::size_t i = 1; i < points.size(); ++i) {
        ops.emplace_back(vcl::LineToOp{points[i - 1], points[i], {color, 2}});
    }
    return ops;
}

std::vector<DrawOp> Concat(std::vector<std::vector<DrawOp>> parts) {
    std::vector<DrawOp> all;
    // Keeps the parts in the given order, because overlapping lines make the order visible.
    for (auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// One slim figure in one state (StateBits 1): the polylines in drawing order with their
// colors: red for the approach and the set leg, yellow for the hook and the unset leg.
struct SlimCase {
    const char* name;
    // n goes into BranchRows. There is no field for a joined leg, as the slim lines have one form
    // only.
    std::int32_t code, n;
    bool liesLeft;
    std::vector<DrawOp> ops;

    friend void PrintTo(const SlimCase& sc, std::ostream* os) { *os << sc.name; }
};

// Lines at the top lie on y 2 and those at the bottom on H - 2 = 118, so figures 1, 3, 10 and 12
// follow the height and not the rows. The row of figure 0 is on 32 for n = 1. A hook comes between
// the set and the unset leg, and no label is drawn.
std::vector<SlimCase> SlimCases() {
    const TColor r = kRed, y = kYellow;
    const int p = W - a;
    return {
        {"Fig0StraightSet", 0, 1, true,
         Concat({Path({{-1, 2}, {a, 2}}, r), Path({{a, 2}, {a + b, 2}}, r),
                 Path({{a, 3}, {a + 15, 32}, {a + c, 32}}, y)})},
        {"Fig1DivergingSet", 1, 1, true,
         Concat({Path({{-1, H - 2}, {a, H - 2}}, r), Path({{a, H - 2}, {a + 15, 2}, {a + c, 2}}, r),
                 Path({{a, H - 2}, {a + b, H - 2}}, y)})},
        {"Fig2StraightSet", 2, 1, false,
         Concat({Path({{p, 2}, {W, 2}}, r), Path({{p - b - 1, 2}, {p, 2}}, r),
                 Path({{p - c - 1, 32}, {p - 15, 32}, {p, 2}}, y)})},
        {"Fig3DivergingSet", 3, 1, false,
         Concat({Path({{p, H - 2}, {W, H - 2}}, r),
                 Path({{p - c - 1, 2}, {p - 15, 2}, {p, H - 3}}, r),
                 Path({{p - b - 1, H - 2}, {p, H - 2}}, y)})},
        {"Fig4StraightSet", 4, 2, true,
         Concat({Path({{1, 0}, {8, 14}}, r), Path({{8, 15}, {b + 8, 15}}, r),
                 Path({{8, 15}, {23, 45}, {c + 8, 45}}, y)})},
        {"Fig5DivergingSet", 5, 3, true,
         Concat({Path({{0, H}, {8, H - 15}}, r),
                 Path({{8, H - 15}, {38, H - 75}, {c + 8, H - 75}}, r),
                 Path({{8, H - 15}, {b + 8, H - 15}}, y)})},
        {"Fig6StraightSet", 6, 2, false,
         Concat({Path({{W - 9, 15}, {W - 2, 1}}, r), Path({{W - b - 10, 15}, {W - 10, 15}}, r),
                 Path({{W - c - 10, 45}, {W - 25, 45}, {W - 10, 15}}, y)})},
        {"Fig7DivergingSet", 7, 3, false,
         Concat({Path({{W - 9, H - 15}, {W - 1, H}}, r),
                 Path({{W - c - 10, 1}, {W - 39, 1}, {W - 9, H - 15}}, r),
                 Path({{W - b - 10, H - 15}, {W - 9, H - 15}}, y)})},
        {"Fig7UnsetStub", 7, 1, true,
         Concat({Path({{W - 9, H - 15}, {W - 1, H}}, r),
                 Path({{W - b - 10, H - 15}, {W - 9, H - 15}}, r),
                 Path({{W - 17, -1}, {W - 9, H - 15}}, y)})},
        // The crossings draw the unset route first, so the set one lies on top.
        {"Fig8DiagonalSet", 8, 1, true,
         Concat({Path({{-1, 15}, {W, 15}}, y), Path({{a - 7, 30}, {a + 8, 0}}, r)})},
        {"Fig8StraightSet", 8, 0, false,
         Concat({Path({{a - 7, 30}, {a + 8, 0}}, y), Path({{-1, 15}, {W, 15}}, r)})},
        {"Fig9DiagonalSet", 9, 7, true,
         Concat({Path({{-1, 15}, {W, 15}}, y), Path({{a - 7, 0}, {a + 8, 30}}, r)})},
        {"Fig10StraightSet", 10, 1, false,
         Concat({Path({{a, H - 2}, {a + b, H - 2}}, r),
                 Path({{a - 10, H - 7}, {a - 3, H - 7}, {a, H - 13}}, y),
                 Path({{a, H - 2}, {a + 15, 2}, {a + c, 2}}, y)})},
        {"Fig11DivergingSet", 11, 1, true,
         Concat({Path({{p - c - 1, 32}, {p - 15, 32}, {p, 2}}, r),
                 Path({{p, 12}, {p + 3, 7}, {p + 9, 7}}, y), Path({{p - b - 1, 2}, {p, 2}}, y)})},
        // Figure 10's hook mirrored at the points: it ends at the tip (W-a, H-13).
        {"Fig12StraightSet", 12, 1, true,
         Concat({Path({{p - b - 1, H - 2}, {p, H - 2}}, r),
                 Path({{p + 10, H - 7}, {p + 3, H - 7}, {p, H - 13}}, y),
                 Path({{p - c - 1, 2}, {p - 15, 2}, {p, H - 3}}, y)})},
        {"Fig13DivergingSet", 13, 1, false,
         Concat({Path({{a, 3}, {a + 15, 32}, {a + c, 32}}, r),
                 Path({{a - 9, 7}, {a - 2, 7}, {a + 1, 13}}, y), Path({{a, 2}, {a + b, 2}}, y)})},
    };
}

// Sets no name, unlike the overload for the full turnout, because the slim one draws no label.
void SetGeometry(TWeicheB& turnout) {
    turnout.PointsOffset = a;
    turnout.StraightLength = b;
    turnout.BranchLength = c;
    turnout.Width = W;
    turnout.Height = H;
}

class SlimFigureTest : public ::testing::TestWithParam<SlimCase> {};

// The position and the rows come from the case; the ticked switch for frames must not add an op to
// the list.
TEST_P(SlimFigureTest, DrawsPolylinesInOrder) {
    const SlimCase& sc = GetParam();
    TestHost host;
    host.ShowWeiche.Checked = true; // never a frame
    TWeicheB turnout(nullptr, host);
    SetGeometry(turnout);
    turnout.StateBits = 1;
    turnout.ShapeCode = sc.code;
    turnout.BranchRows = sc.n;
    turnout.LiesLeft = sc.liesLeft;
    EXPECT_EQ(PaintOps(turnout), sc.ops);
}

INSTANTIATE_TEST_SUITE_P(AllFigures, SlimFigureTest, ::testing::ValuesIn(SlimCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows are 30 pixels apart here: figure 0 reaches y 62 for n = 2 and 122 for n = 4. Up to two rows
// a single slope is enough; from three on figures 0, 2 and 13 insert a vertical run. Figures 4 to
// 7 slope directly for 2 and 3 rows and draw a stub otherwise.
TEST(SlimTurnoutTest, DivergingLegRows) {
    const int p = W - a;
    const struct {
        std::int32_t code, n;
        std::vector<TPoint> leg;
    } cases[] = {
        {0, 2, {{a, 3}, {a + 30, 62}, {a + c, 62}}},
        // n = 4 ends on y 122.
        {0, 4, {{a, 3}, {a + 8, 18}, {a + 8, 108}, {a + 15, 122}, {a + c, 122}}},
        {0, 0, {{a, 2}, {a + 8, 17}}},
        {0, 11, {{a, 2}, {a + 8, 17}}},
        {13, 3, {{a, 3}, {a + 8, 18}, {a + 8, 78}, {a + 15, 92}, {a + c, 92}}},
        {1, 2, {{a, H - 2}, {a + 30, 2}, {a + c, 2}}},
        // n = 7: the vertical run from H-17 up to 16, whatever n.
        {1, 7, {{a, H - 2}, {a + 8, H - 17}, {a + 8, 16}, {a + 15, 2}, {a + c, 2}}},
        {1, 0, {{a, H - 2}, {a + 8, 0}}},
        {10, -5, {{a, H - 2}, {a + 8, 0}}},
        {2, 2, {{p - c - 1, 62}, {p - 30, 62}, {p, 2}}},
        {2, 3, {{p - c - 1, 92}, {p - 15, 92}, {p - 8, 78}, {p - 8, 18}, {p, 2}}},
        {2, -1, {{p - 8, 17}, {p, 2}}},
        {11, 2, {{p - c - 1, 62}, {p - 30, 62}, {p, 2}}},
        {3, 2, {{p - c - 1, 2}, {p - 30, 2}, {p, H - 3}}},
        {3, 10, {{p - c - 1, 2}, {p - 15, 2}, {p - 8, 17}, {p - 8, H - 20}, {p, H - 3}}},
        {3, 0, {{p - 10, 2}, {p, H - 3}}},
        {12, 12, {{p - 10, 2}, {p, H - 3}}},
        {4, 3, {{8, 15}, {38, 75}, {c + 8, 75}}},
        {4, 1, {{8, 15}, {16, 30}}},
        {4, 10, {{8, 15}, {16, 30}}},
        {5, 2, {{8, H - 15}, {23, H - 45}, {c + 8, H - 45}}},
        {5, 0, {{8, H - 15}, {16, H - 31}}},
        {6, 3, {{W - c - 10, 75}, {W - 40, 75}, {W - 10, 15}}},
        {6, 5, {{W - 17, 30}, {W - 9, 15}}},
        {7, 2, {{W - c - 10, 1}, {W - 24, 1}, {W - 9, H - 15}}},
        {7, 1, {{W - 17, H - 32}, {W - 9, H - 15}}},
    };
    for (const auto& rc : cases) {
        TestHost host;
        TWeicheB turnout(nullptr, host);
        SetGeometry(turnout);
        turnout.StateBits = 1;
        turnout.ShapeCode = rc.code;
        turnout.BranchRows = rc.n;
        // Makes the diverging leg the set one, so it is red and follows directly after the
        // approach.
        turnout.LiesLeft = DivergesLeft(rc.code);
        const std::vector<DrawOp> ops = PaintOps(turnout);
        // The approach is one line and takes two ops, a move and a line. Figures from 10 on start
        // with the leg itself.
        const std::ptrdiff_t from = rc.code < 10 ? 2 : 0; // after the approach line
        // A leg with k points takes k ops, so the size of the expected list is also the length of
        // the slice.
        const std::vector<DrawOp> leg(
            ops.begin() + from, ops.begin() + from + static_cast<std::ptrdiff_t>(rc.leg.size()));
        EXPECT_EQ(leg, Path(rc.leg, kRed)) << "figure " << rc.code << " n " << rc.n;
    }
}

// The same priority of bits as in the full control, but the unset leg is yellow, so at rest all
// lines share one color and the legs cannot be told apart.
TEST(SlimTurnoutTest, StateColorAndYellowUnsetLeg) {
    TestHost host;
    TWeicheB turnout(nullptr, host);
    const std::vector<DrawOp> allYellow =
        Concat({Path({{-1, 2}, {20, 2}}, kYellow), Path({{20, 3}, {35, 32}, {80, 32}}, kYellow),
                Path({{20, 2}, {80, 2}}, kYellow)});
    EXPECT_EQ(PaintOps(turnout), allYellow);
    const struct {
        std::int32_t bits;
        TColor color;
    } cases[] = {{0, kYellow}, {8, kYellow}, {1, kRed}, {6, vcl::clGreen}, {4, vcl::clBlue}};
    for (const auto& sc : cases) {
        turnout.StateBits = sc.bits;
        EXPECT_EQ(PaintOps(turnout), Concat({Path({{-1, 2}, {20, 2}}, sc.color),
                                             Path({{20, 3}, {35, 32}, {80, 32}}, sc.color),
                                             Path({{20, 2}, {80, 2}}, kYellow)}))
            << sc.bits;
    }
    // 14 and -1 lie just outside the known codes and must fall back to figure 0.
    turnout.ShapeCode = 14;
    turnout.StateBits = 0;
    EXPECT_EQ(PaintOps(turnout), allYellow);
    turnout.ShapeCode = -1;
    EXPECT_EQ(PaintOps(turnout), allYellow);
}

// The menu consists of a single item that shows the identity and has no handler. Clicking it must
// leave the status text, the state and the command line alone, unlike the item of the full
// turnout.
TEST(SlimTurnoutTest, IdentityOnlyMenuWithoutAction) {
    TestHost host;
    TWeicheB turnout(nullptr, host);
    EXPECT_EQ(turnout.PopupMenu, turnout.Menu);
    EXPECT_EQ(turnout.IdentityItem->Caption, "");
    turnout.ElementName = "9";
    PaintOps(turnout);
    EXPECT_EQ(Captions(turnout.Menu->Items()), std::vector<std::string>{"30W9"});
    // The menu and its one item.
    EXPECT_EQ(turnout.Components().size(), 2U);
    EXPECT_FALSE(turnout.IdentityItem->OnClick);
    turnout.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "");
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_EQ(host.Globals.StatusTextState, 0);
}

} // namespace
} // namespace zolt::test
