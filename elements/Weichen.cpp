#include <zolt/elements/TableAccess.h>
#include <zolt/elements/Weichen.h>

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace zolt {

namespace {

using vcl::Integer;
using vcl::TPoint;

// Which rows a diverging leg crosses: n = 1, n = 2, n = 3 to 10, and the stub for any other n.
enum class Row { One, Two, Many, Stub };

Row RowOf(Integer n) {
    if (n == 1) {
        return Row::One;
    }
    if (n == 2) {
        return Row::Two;
    }
    return n >= 3 && n <= 10 ? Row::Many : Row::Stub;
}

// Figures 1 to 13 as given; any other code draws figure 0.
std::int32_t FigureCode(std::int32_t shapeCode) {
    return shapeCode >= 1 && shapeCode <= 13 ? shapeCode : 0;
}

// ---- TWeiche: filled pieces ----

// The form a leg is drawn in. The unset leg is always drawn in the gap form; figure 4 alone
// gives its unset diverging leg a vertex of its own, hence the third value.
enum class LegForm { Joined, Gap, Unset };

template <class T> T ByForm(LegForm form, T joined, T gap) {
    return form == LegForm::Joined ? joined : gap;
}

// A filled piece: a rectangle between two corners, or a polygon through its vertices in the
// order given.
struct Piece {
    enum class Kind { None, Rectangle, Polygon };
    Kind kind = Kind::None;
    std::array<TPoint, 10> points{};
    std::size_t count = 0;
};

Piece Box(Integer x1, Integer y1, Integer x2, Integer y2) {
    Piece piece;
    piece.kind = Piece::Kind::Rectangle;
    piece.points[0] = Pt(x1, y1);
    piece.points[1] = Pt(x2, y2);
    piece.count = 2;
    return piece;
}

Piece Polygon(std::initializer_list<TPoint> vertices) {
    Piece piece;
    assert(vertices.size() <= piece.points.size() && "a turnout polygon has up to ten vertices");
    piece.kind = Piece::Kind::Polygon;
    for (const TPoint& vertex : vertices) {
        piece.points[piece.count++] = vertex;
    }
    return piece;
}

void DrawPiece(vcl::TCanvas& canvas, const Piece& piece) {
    switch (piece.kind) {
    case Piece::Kind::None:
        break;
    case Piece::Kind::Rectangle:
        canvas.Rectangle(piece.points[0].X, piece.points[0].Y, piece.points[1].X,
                         piece.points[1].Y);
        break;
    case Piece::Kind::Polygon:
        canvas.Polygon(std::span<const TPoint>(piece.points.data(), piece.count));
        break;
    }
}

// A leg of a turnout is one piece; a route of a crossing is two.
struct Leg {
    Piece first, second;
};

void DrawLeg(vcl::TCanvas& canvas, const Leg& leg) {
    DrawPiece(canvas, leg.first);
    DrawPiece(canvas, leg.second);
}

struct Label {
    Integer x = 0, y = 0;
    std::string text;
};

Label NameLabel(Integer x, Integer y, const std::string& name) {
    return {x, y, " " + name + " "};
}

// Everything a figure draws, with both legs in one form.
struct TurnoutFigure {
    Piece approach;
    Piece points;
    Leg leftHand;  // the leg branching to the left seen from the tip; a crossing's diagonal
    Leg rightHand; // the other leg; a crossing's straight route
    Label label;
    Piece hook; // figures 10 to 13
};

// a, b, c, n, W as the fields give them, y the main-track line, hw half the name's width.
struct TurnoutGeometry {
    Integer a, b, c, n, W, y, hw;
    const std::string& name;
};

// Points at the left, main track at the top (y 14 to 18), diverging leg down to the right.
TurnoutFigure Figure0(const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    TurnoutFigure f;
    f.approach = Box(0, 14, a - 1, 18);
    f.points = Box(a, 14, a + 8, 18);
    f.leftHand.first = Box(ByForm(form, a + 9, a + 17), 14, a + b + 9, 18);
    const TPoint s1 = ByForm(form, Pt(a + 4, 19), Pt(a + 7, 26));
    const TPoint s2 = ByForm(form, Pt(a + 8, 19), Pt(a + 11, 26));
    Piece& leg = f.rightHand.first;
    switch (RowOf(n)) {
    case Row::One:
        leg =
            Polygon({s1, s2, Pt(a + 25, 54), Pt(a + c + 8, 54), Pt(a + c + 8, 57), Pt(a + 23, 57)});
        break;
    case Row::Two:
        leg = Polygon(
            {s1, s2, Pt(a + 45, 94), Pt(a + c + 28, 94), Pt(a + c + 28, 97), Pt(a + 43, 97)});
        break;
    case Row::Many:
        leg = Polygon({s1, s2, Pt(a + 16, 35), Pt(a + 16, y - 3), Pt(a + 25, y + 14),
                       Pt(a + c + 8, y + 14), Pt(a + c + 8, y + 17), Pt(a + 22, y + 17),
                       Pt(a + 12, y - 2), Pt(a + 12, 35)});
        break;
    case Row::Stub:
        leg = Polygon({s1, s2, Pt(a + 16, 35), Pt(a + 12, 35)});
        break;
    }
    f.label = NameLabel(a - hw, 0, name);
    return f;
}

// Points at the left, main track on the line y, diverging leg up to the right. Figure 10
// draws the same legs dy = 3 pixels lower.
TurnoutFigure Figure1(const TurnoutGeometry& g, LegForm form, Integer dy) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer t = y + dy; // the main track's top edge
    TurnoutFigure f;
    f.approach = Box(0, t, a - 1, t + 4);
    f.points = Box(a, t, a + 8, t + 4);
    f.rightHand.first = Box(ByForm(form, a + 9, a + 17), t, a + b + 9, t + 4);
    const TPoint s1 = ByForm(form, Pt(a + 4, t - 2), Pt(a + 7, t - 9));
    const TPoint s2 = ByForm(form, Pt(a + 8, t - 2), Pt(a + 11, t - 9));
    Piece& leg = f.leftHand.first;
    switch (RowOf(n)) {
    case Row::One:
        leg = Polygon(
            {s1, s2, Pt(a + 25, dy + 3), Pt(a + c + 8, dy + 3), Pt(a + c + 8, dy), Pt(a + 23, dy)});
        break;
    case Row::Two:
        leg = Polygon(
            {s1, s2, Pt(a + 45, dy + 3), Pt(a + c + 8, dy + 3), Pt(a + c + 8, dy), Pt(a + 43, dy)});
        break;
    case Row::Many:
        leg = Polygon({s1, s2, Pt(a + 16, t - 18), Pt(a + 16, dy + 17), Pt(a + 25, dy + 3),
                       Pt(a + c + 8, dy + 3), Pt(a + c + 8, dy), Pt(a + 22, dy),
                       Pt(a + 12, dy + 17), Pt(a + 12, t - 18)});
        break;
    case Row::Stub:
        leg = Polygon({s1, s2, Pt(a + 16, dy), Pt(a + 12, dy)});
        break;
    }
    f.label = NameLabel(a - hw, y + 5, name);
    return f;
}

// Points at the right, main track at the top (y 14 to 18), diverging leg down to the left.
TurnoutFigure Figure2(const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer p = W - a; // the points' approach edge
    TurnoutFigure f;
    f.approach = Box(p, 14, W, 18);
    f.points = Box(p - 9, 14, p - 1, 18);
    f.rightHand.first = Box(p - b - 9, 14, ByForm(form, p - 10, p - 18), 18);
    const TPoint s1 = ByForm(form, Pt(p - 9, 19), Pt(p - 12, 26));
    const TPoint s2 = ByForm(form, Pt(p - 5, 19), Pt(p - 8, 26));
    Piece& leg = f.leftHand.first;
    switch (RowOf(n)) {
    case Row::One:
        leg =
            Polygon({Pt(p - c - 9, 54), Pt(p - 26, 54), s1, s2, Pt(p - 24, 57), Pt(p - c - 9, 57)});
        break;
    case Row::Two:
        leg =
            Polygon({Pt(p - c - 9, 94), Pt(p - 46, 94), s1, s2, Pt(p - 44, 97), Pt(p - c - 9, 97)});
        break;
    case Row::Many:
        leg = Polygon({Pt(p - c - 9, y + 14), Pt(p - 26, y + 14), Pt(p - 17, y - 3), Pt(p - 17, 35),
                       s1, s2, Pt(p - 13, 35), Pt(p - 13, y - 2), Pt(p - 23, y + 17),
                       Pt(p - c - 9, y + 17)});
        break;
    case Row::Stub:
        // The stub starts one pixel lower than the rows in its joined form.
        leg = Polygon({Pt(p - 17, 35), ByForm(form, Pt(p - 9, 20), Pt(p - 12, 26)),
                       ByForm(form, Pt(p - 5, 20), Pt(p - 8, 26)), Pt(p - 13, 35)});
        break;
    }
    f.label = NameLabel(p - 9 - hw, 0, name);
    return f;
}

// Points at the right, main track on the line y, diverging leg up to the left. Figure 12
// draws the same legs dy = 3 pixels lower and tells only the n = 1 row from the stub.
TurnoutFigure Figure3(const TurnoutGeometry& g, LegForm form, Row row, Integer dy) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer p = W - a;
    const Integer t = y + dy;
    TurnoutFigure f;
    f.approach = Box(p, t, W, t + 4);
    f.points = Box(p - 9, t, p - 1, t + 4);
    f.leftHand.first = Box(p - b - 9, t, ByForm(form, p - 10, p - 18), t + 4);
    Piece& leg = f.rightHand.first;
    switch (row) {
    case Row::One:
        leg = Polygon({Pt(p - c - 9, dy), Pt(p - 24, dy),
                       ByForm(form, Pt(p - 5, dy + 38), Pt(p - 8, dy + 31)),
                       ByForm(form, Pt(p - 9, dy + 38), Pt(p - 12, dy + 31)), Pt(p - 26, dy + 3),
                       Pt(p - c - 9, dy + 3)});
        break;
    case Row::Two:
        leg = Polygon({Pt(p - c - 9, dy), Pt(p - 44, dy),
                       ByForm(form, Pt(p - 5, dy + 78), Pt(p - 8, dy + 71)),
                       ByForm(form, Pt(p - 9, dy + 78), Pt(p - 12, dy + 71)), Pt(p - 46, dy + 3),
                       Pt(p - c - 9, dy + 3)});
        break;
    case Row::Many:
        leg = Polygon({Pt(p - c - 9, dy), Pt(p - 23, dy), Pt(p - 13, dy + 16), Pt(p - 13, t - 18),
                       ByForm(form, Pt(p - 5, t - 2), Pt(p - 8, t - 9)),
                       ByForm(form, Pt(p - 9, t - 2), Pt(p - 12, t - 9)), Pt(p - 17, t - 18),
                       Pt(p - 17, dy + 17), Pt(p - 26, dy + 3), Pt(p - c - 9, dy + 3)});
        break;
    case Row::Stub:
        // A fixed height: the stub does not follow the line y.
        leg = Polygon({ByForm(form, Pt(p - 17, dy - 1), Pt(p - 17, dy)),
                       ByForm(form, Pt(p - 13, dy - 1), Pt(p - 13, dy)),
                       ByForm(form, Pt(p - 5, dy + 16), Pt(p - 8, dy + 9)),
                       ByForm(form, Pt(p - 9, dy + 16), Pt(p - 12, dy + 9))});
        break;
    }
    f.label = NameLabel(p - 9 - hw, y + 5, name);
    return f;
}

// Slanted approach from the upper left; fixed x positions.
TurnoutFigure Figure4(const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    TurnoutFigure f;
    f.approach = Polygon({Pt(12, -1), Pt(16, -1), Pt(24, 16), Pt(20, 16)});
    f.points = Box(20, 18, 28, 22);
    f.leftHand.first = Box(ByForm(form, 29, 37), 18, b + 29, 22);
    const TPoint s1 = ByForm(form, Pt(24, 23), Pt(27, 30));
    const TPoint s2 = ByForm(form, Pt(28, 23), Pt(31, 30));
    Piece& leg = f.rightHand.first;
    if (n == 2) {
        // Drawn as the unset leg, the row's end starts one pixel lower.
        const Integer endTop = form == LegForm::Unset ? 59 : 58;
        leg = Polygon({s1, s2, Pt(45, 58), Pt(c + 28, endTop), Pt(c + 28, 61), Pt(43, 61)});
    } else if (n == 3) {
        leg = Polygon({s1, s2, Pt(65, 98), Pt(c + 28, 98), Pt(c + 28, 101), Pt(63, 101)});
    } else {
        leg = Polygon({s1, s2, Pt(36, 39), Pt(32, 39)});
    }
    f.label = NameLabel(15 - 2 * hw, 22, name);
    return f;
}

// How far figures 5 and 7 move down so that their leg reaches the row above.
Integer RowDrop(Integer n) {
    return n == 2 ? 22 : n == 3 ? 62 : 0;
}

// Slanted approach from the lower left; fixed x positions.
TurnoutFigure Figure5(const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer d = RowDrop(n);
    TurnoutFigure f;
    f.approach = Polygon({Pt(12, 40 + d), Pt(16, 40 + d), Pt(24, 24 + d), Pt(20, 24 + d)});
    f.points = Box(20, 18 + d, 28, 22 + d);
    f.rightHand.first = Box(ByForm(form, 29, 37), 18 + d, b + 29, 22 + d);
    const TPoint s1 = ByForm(form, Pt(24, 16 + d), Pt(27, 9 + d));
    const TPoint s2 = ByForm(form, Pt(28, 16 + d), Pt(31, 9 + d));
    Piece& leg = f.leftHand.first;
    if (n == 2) {
        leg = Polygon({s1, s2, Pt(45, 3), Pt(c + 28, 3), Pt(c + 28, 0), Pt(43, 0)});
    } else if (n == 3) {
        leg = Polygon({s1, s2, Pt(65, 3), Pt(c + 28, 3), Pt(c + 28, 0), Pt(63, 0)});
    } else {
        leg = Polygon({s1, s2, Pt(36, 0), Pt(32, 0)});
    }
    f.label = NameLabel(15 - 2 * hw, 2 + d, name);
    return f;
}

// Slanted approach from the upper right.
TurnoutFigure Figure6(const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer p = W - a;
    TurnoutFigure f;
    f.approach = Polygon({Pt(p + 3, 0), Pt(p + 7, 0), Pt(p - 1, 16), Pt(p - 5, 16)});
    f.points = Box(p - 9, 18, p - 1, 22);
    f.rightHand.first = Box(p - b - 9, 18, ByForm(form, p - 10, p - 18), 22);
    const TPoint s1 = ByForm(form, Pt(p - 5, 23), Pt(p - 8, 30));
    const TPoint s2 = ByForm(form, Pt(p - 9, 23), Pt(p - 12, 30));
    Piece& leg = f.leftHand.first;
    if (n == 2) {
        leg =
            Polygon({s1, s2, Pt(p - 26, 58), Pt(p - c - 9, 58), Pt(p - c - 9, 61), Pt(p - 24, 61)});
    } else if (n == 3) {
        leg = Polygon(
            {s1, s2, Pt(p - 46, 98), Pt(p - c - 9, 98), Pt(p - c - 9, 101), Pt(p - 44, 101)});
    } else {
        leg = Polygon({s1, s2, ByForm(form, Pt(p - 17, 40), Pt(p - 17, 39)),
                       ByForm(form, Pt(p - 13, 40), Pt(p - 13, 39))});
    }
    f.label = NameLabel(p - 4, 22, name);
    return f;
}

// Slanted approach from the lower right.
TurnoutFigure Figure7(const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer p = W - a;
    const Integer d = RowDrop(n);
    TurnoutFigure f;
    f.approach =
        Polygon({Pt(p + 3, 39 + d), Pt(p + 7, 39 + d), Pt(p - 1, 24 + d), Pt(p - 5, 24 + d)});
    f.points = Box(p - 9, 18 + d, p - 1, 22 + d);
    f.leftHand.first = Box(p - b - 9, 18 + d, ByForm(form, p - 10, p - 18), 22 + d);
    const TPoint s1 = ByForm(form, Pt(p - 5, 16 + d), Pt(p - 8, 9 + d));
    const TPoint s2 = ByForm(form, Pt(p - 9, 16 + d), Pt(p - 12, 9 + d));
    // The joined form ends its row two pixels short of the row's lower corner.
    const TPoint end = ByForm(form, Pt(p - c - 11, 3), Pt(p - c - 9, 3));
    Piece& leg = f.rightHand.first;
    if (n == 2) {
        leg = Polygon({s1, s2, Pt(p - 26, 3), end, Pt(p - c - 9, 0), Pt(p - 24, 0)});
    } else if (n == 3) {
        leg = Polygon({s1, s2, Pt(p - 46, 3), end, Pt(p - c - 9, 0), Pt(p - 44, 0)});
    } else {
        leg = Polygon({s1, s2, Pt(p - 17, 0), Pt(p - 13, 0)});
    }
    f.label = NameLabel(p - 4, 2 + d, name);
    return f;
}

// A straight route across a diagonal one, rising to the right (figure 8) or falling (9).
// The crossing sits so that the longer of the straight piece to its right (b) and the
// diagonal's run to the right (c) ends at the right edge. A name with a leading "-" puts
// the label on the other side, without the "-".
TurnoutFigure Crossing(const TurnoutGeometry& g, bool falling) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    const Integer m = b > c ? b : c;
    const Integer X = W - m - 9;
    TurnoutFigure f;
    f.points = Box(X, y, X + 8, y + 4);
    f.rightHand = {Box(X - b, y, X - 1, y + 4), Box(X + 9, y, X + b + 9, y + 4)};
    if (!falling && n != 0) {
        f.leftHand = {Polygon({Pt(X + 4, y - 2), Pt(X + 8, y - 2), Pt(X + 25, 3), Pt(X + c + 9, 3),
                               Pt(X + c + 9, 0), Pt(X + 23, 0)}),
                      // Fixed rows: the lower piece does not follow n.
                      Polygon({Pt(X + 4, 46), Pt(X, 46), Pt(X - 17, 80), Pt(X - c, 80),
                               Pt(X - c, 83), Pt(X - 15, 83)})};
    } else if (!falling) {
        f.leftHand = {
            Polygon({Pt(X + 4, y - 2), Pt(X + 8, y - 2), Pt(X + 16, 0), Pt(X + 12, 0)}),
            Polygon({Pt(X + 4, y + 5), Pt(X, y + 5), Pt(X - 8, y + 22), Pt(X - 4, y + 22)})};
    } else if (n != 0) {
        f.leftHand = {Polygon({Pt(X, y - 2), Pt(X + 4, y - 2), Pt(X - 15, 0), Pt(X - c, 0),
                               Pt(X - c, 3), Pt(X - 17, 3)}),
                      Polygon({Pt(X + 4, 46), Pt(X + 8, 46), Pt(X + 25, 80), Pt(X + c + 9, 80),
                               Pt(X + c + 9, 83), Pt(X + 23, 83)})};
    } else {
        f.leftHand = {
            Polygon({Pt(X - 8, 0), Pt(X - 4, 0), Pt(X + 4, y - 2), Pt(X, y - 2)}),
            Polygon({Pt(X + 4, y + 5), Pt(X + 8, y + 5), Pt(X + 16, y + 22), Pt(X + 12, y + 22)})};
    }
    if (!name.empty() && name.front() == '-') {
        // hw stays the half width of the whole name.
        f.label = NameLabel(X - 2 * hw - 5, falling ? y + 6 : y - 15, name.substr(1));
    } else {
        f.label = NameLabel(X + 5, falling ? y - 17 : y + 5, name);
    }
    return f;
}

TurnoutFigure FigureOf(std::int32_t code, const TurnoutGeometry& g, LegForm form) {
    const auto& [a, b, c, n, W, y, hw, name] = g;
    TurnoutFigure f;
    switch (code) {
    case 1:
        return Figure1(g, form, 0);
    case 2:
        return Figure2(g, form);
    case 3:
        return Figure3(g, form, RowOf(n), 0);
    case 4:
        return Figure4(g, form);
    case 5:
        return Figure5(g, form);
    case 6:
        return Figure6(g, form);
    case 7:
        return Figure7(g, form);
    case 8:
        return Crossing(g, false);
    case 9:
        return Crossing(g, true);
    case 10:
        f = Figure1(g, form, 3);
        f.label = NameLabel(a - 2 * hw - 6, y - 20, name);
        f.hook = Polygon({Pt(a - 12, y - 1), Pt(a, y - 1), Pt(a + 4, y - 10), Pt(a + 1, y - 10),
                          Pt(a - 2, y - 3), Pt(a - 12, y - 3)});
        break;
    case 11: {
        // Figure 2's main track; the leg tells n = 0 from any other n and always reaches
        // the next row.
        f = Figure2(g, form);
        const Integer p = W - a;
        const TPoint s1 = ByForm(form, Pt(p - 5, n == 0 ? 20 : 19), Pt(p - 8, 26));
        const TPoint s2 = ByForm(form, Pt(p - 9, n == 0 ? 20 : 19), Pt(p - 12, 26));
        if (n != 0) {
            f.leftHand.first = Polygon(
                {s1, s2, Pt(p - 26, 54), Pt(p - c - 9, 54), Pt(p - c - 9, 57), Pt(p - 24, 57)});
            f.label = NameLabel(p - 1, y - 11, name);
            f.hook = Polygon({Pt(p - 6, y - 8), Pt(p - 1, y - 18), Pt(p + 9, y - 18),
                              Pt(p + 9, y - 16), Pt(p + 1, y - 16), Pt(p - 3, y - 8)});
        } else {
            f.leftHand.first = Polygon({s1, s2, Pt(p - 17, 35), Pt(p - 13, 35)});
            f.label = NameLabel(p - 1, y + 7, name);
            f.hook = Polygon({Pt(p - 6, y + 12), Pt(p - 2, y + 3), Pt(p + 9, y + 3),
                              Pt(p + 9, y + 5), Pt(p, y + 5), Pt(p - 3, y + 12)});
        }
        break;
    }
    case 12: {
        f = Figure3(g, form, n != 0 ? Row::One : Row::Stub, 3);
        const Integer p = W - a;
        f.label = NameLabel(p - 1, y - 20, name);
        f.hook = Polygon({Pt(p - 6, y - 11), Pt(p - 1, y - 1), Pt(p + 9, y - 1), Pt(p + 9, y - 3),
                          Pt(p + 1, y - 3), Pt(p - 3, y - 11)});
        break;
    }
    case 13:
        f = Figure0(g, form);
        f.label = NameLabel(a - 2 * hw - 6, n == 0 ? y + 7 : y - 11, name);
        f.hook = Polygon({Pt(a - 12, 22), Pt(a, 22), Pt(a + 5, 32), Pt(a + 2, 32), Pt(a - 2, 24),
                          Pt(a - 12, 24)});
        break;
    default:
        return Figure0(g, form);
    }
    // Figures 10 to 13 repeat a basic shape without its approach piece.
    f.approach = {};
    return f;
}

// ---- TWeicheB: 2-pixel polylines ----

// A move to the first point and lines through the others.
struct Polyline {
    std::array<TPoint, 5> points{};
    std::size_t count = 0;
};

Polyline Line(std::initializer_list<TPoint> points) {
    Polyline line;
    assert(points.size() <= line.points.size() && "a turnout polyline has up to five points");
    for (const TPoint& point : points) {
        line.points[line.count++] = point;
    }
    return line;
}

void DrawPolyline(vcl::TCanvas& canvas, const Polyline& line) {
    if (line.count == 0) {
        return;
    }
    canvas.MoveTo(line.points[0].X, line.points[0].Y);
    for (std::size_t i = 1; i < line.count; ++i) {
        canvas.LineTo(line.points[i].X, line.points[i].Y);
    }
}

// The slim figures have no gap form; only figure 7's stub differs between set and unset.
enum class SlimLeg { Set, Unset };

struct SlimFigure {
    Polyline approach;
    Polyline leftHand; // as in TurnoutFigure
    Polyline rightHand;
    Polyline hook;
};

struct SlimGeometry {
    Integer a, b, c, n, W, H;
};

// Points at the left on the top line, diverging leg down to the right, 30 pixels a row.
SlimFigure SlimFigure0(const SlimGeometry& g) {
    const auto& [a, b, c, n, W, H] = g;
    SlimFigure f;
    f.approach = Line({Pt(-1, 2), Pt(a, 2)});
    f.leftHand = Line({Pt(a, 2), Pt(a + b, 2)});
    switch (RowOf(n)) {
    case Row::One:
        f.rightHand = Line({Pt(a, 3), Pt(a + 15, 32), Pt(a + c, 32)});
        break;
    case Row::Two:
        f.rightHand = Line({Pt(a, 3), Pt(a + 30, 62), Pt(a + c, 62)});
        break;
    case Row::Many:
        f.rightHand = Line({Pt(a, 3), Pt(a + 8, 18), Pt(a + 8, 30 * n - 12), Pt(a + 15, 30 * n + 2),
                            Pt(a + c, 30 * n + 2)});
        break;
    case Row::Stub:
        f.rightHand = Line({Pt(a, 2), Pt(a + 8, 17)});
        break;
    }
    return f;
}

// Points at the left on the bottom line, diverging leg up to the top line.
SlimFigure SlimFigure1(const SlimGeometry& g) {
    const auto& [a, b, c, n, W, H] = g;
    SlimFigure f;
    f.approach = Line({Pt(-1, H - 2), Pt(a, H - 2)});
    f.rightHand = Line({Pt(a, H - 2), Pt(a + b, H - 2)});
    switch (RowOf(n)) {
    case Row::One:
        f.leftHand = Line({Pt(a, H - 2), Pt(a + 15, 2), Pt(a + c, 2)});
        break;
    case Row::Two:
        f.leftHand = Line({Pt(a, H - 2), Pt(a + 30, 2), Pt(a + c, 2)});
        break;
    case Row::Many:
        f.leftHand =
            Line({Pt(a, H - 2), Pt(a + 8, H - 17), Pt(a + 8, 16), Pt(a + 15, 2), Pt(a + c, 2)});
        break;
    case Row::Stub:
        f.leftHand = Line({Pt(a, H - 2), Pt(a + 8, 0)});
        break;
    }
    return f;
}

// Figure 0 mirrored: points at the right (x W-a) on the top line.
SlimFigure SlimFigure2(const SlimGeometry& g) {
    const auto& [a, b, c, n, W, H] = g;
    const Integer p = W - a;
    SlimFigure f;
    f.approach = Line({Pt(p, 2), Pt(W, 2)});
    f.rightHand = Line({Pt(p - b - 1, 2), Pt(p, 2)});
    switch (RowOf(n)) {
    case Row::One:
        f.leftHand = Line({Pt(p - c - 1, 32), Pt(p - 15, 32), Pt(p, 2)});
        break;
    case Row::Two:
        f.leftHand = Line({Pt(p - c - 1, 62), Pt(p - 30, 62), Pt(p, 2)});
        break;
    case Row::Many:
        f.leftHand = Line({Pt(p - c - 1, 30 * n + 2), Pt(p - 15, 30 * n + 2),
                           Pt(p - 8, 30 * n - 12), Pt(p - 8, 18), Pt(p, 2)});
        break;
    case Row::Stub:
        f.leftHand = Line({Pt(p - 8, 17), Pt(p, 2)});
        break;
    }
    return f;
}

// Figure 1 mirrored: points at the right on the bottom line.
SlimFigure SlimFigure3(const SlimGeometry& g) {
    const auto& [a, b, c, n, W, H] = g;
    const Integer p = W - a;
    SlimFigure f;
    f.approach = Line({Pt(p, H - 2), Pt(W, H - 2)});
    f.leftHand = Line({Pt(p - b - 1, H - 2), Pt(p, H - 2)});
    switch (RowOf(n)) {
    case Row::One:
        f.rightHand = Line({Pt(p - c - 1, 2), Pt(p - 15, 2), Pt(p, H - 3)});
        break;
    case Row::Two:
        f.rightHand = Line({Pt(p - c - 1, 2), Pt(p - 30, 2), Pt(p, H - 3)});
        break;
    case Row::Many:
        f.rightHand =
            Line({Pt(p - c - 1, 2), Pt(p - 15, 2), Pt(p - 8, 17), Pt(p - 8, H - 20), Pt(p, H - 3)});
        break;
    case Row::Stub:
        f.rightHand = Line({Pt(p - 10, 2), Pt(p, H - 3)});
        break;
    }
    return f;
}

SlimFigure SlimFigureOf(std::int32_t code, const SlimGeometry& g, SlimLeg leg) {
    const auto& [a, b, c, n, W, H] = g;
    SlimFigure f;
    switch (code) {
    case 1:
        return SlimFigure1(g);
    case 2:
        return SlimFigure2(g);
    case 3:
        return SlimFigure3(g);
    case 4:
        f.approach = Line({Pt(1, 0), Pt(8, 14)});
        f.leftHand = Line({Pt(8, 15), Pt(b + 8, 15)});
        f.rightHand = n == 2   ? Line({Pt(8, 15), Pt(23, 45), Pt(c + 8, 45)})
                      : n == 3 ? Line({Pt(8, 15), Pt(38, 75), Pt(c + 8, 75)})
                               : Line({Pt(8, 15), Pt(16, 30)});
        return f;
    case 5:
        f.approach = Line({Pt(0, H), Pt(8, H - 15)});
        f.rightHand = Line({Pt(8, H - 15), Pt(b + 8, H - 15)});
        f.leftHand = n == 2   ? Line({Pt(8, H - 15), Pt(23, H - 45), Pt(c + 8, H - 45)})
                     : n == 3 ? Line({Pt(8, H - 15), Pt(38, H - 75), Pt(c + 8, H - 75)})
                              : Line({Pt(8, H - 15), Pt(16, H - 31)});
        return f;
    case 6:
        f.approach = Line({Pt(W - 9, 15), Pt(W - 2, 1)});
        f.rightHand = Line({Pt(W - b - 10, 15), Pt(W - 10, 15)});
        f.leftHand = n == 2   ? Line({Pt(W - c - 10, 45), Pt(W - 25, 45), Pt(W - 10, 15)})
                     : n == 3 ? Line({Pt(W - c - 10, 75), Pt(W - 40, 75), Pt(W - 10, 15)})
                              : Line({Pt(W - 17, 30), Pt(W - 9, 15)});
        return f;
    case 7:
        f.approach = Line({Pt(W - 9, H - 15), Pt(W - 1, H)});
        f.leftHand = Line({Pt(W - b - 10, H - 15), Pt(W - 9, H - 15)});
        if (n == 2) {
            f.rightHand = Line({Pt(W - c - 10, 1), Pt(W - 24, 1), Pt(W - 9, H - 15)});
        } else if (n == 3) {
            f.rightHand = Line({Pt(W - c - 10, 1), Pt(W - 39, 1), Pt(W - 9, H - 15)});
        } else {
            // The one leg whose unset line differs from its set one.
            f.rightHand = Line(
                {leg == SlimLeg::Set ? Pt(W - 17, H - 32) : Pt(W - 17, -1), Pt(W - 9, H - 15)});
        }
        return f;
    case 8:
    case 9:
        f.rightHand = Line({Pt(-1, 15), Pt(W, 15)});
        f.leftHand =
            code == 8 ? Line({Pt(a - 7, 30), Pt(a + 8, 0)}) : Line({Pt(a - 7, 0), Pt(a + 8, 30)});
        return f;
    case 10:
        f = SlimFigure1(g);
        f.hook = Line({Pt(a - 10, H - 7), Pt(a - 3, H - 7), Pt(a, H - 13)});
        break;
    case 11:
        f = SlimFigure2(g);
        f.hook = Line({Pt(W - a, 12), Pt(W - a + 3, 7), Pt(W - a + 9, 7)});
        break;
    case 12:
        // Figure 10's mark mirrored at the points, so that it touches the tip as in the
        // other three hook figures.
        f = SlimFigure3(g);
        f.hook = Line({Pt(W - a + 10, H - 7), Pt(W - a + 3, H - 7), Pt(W - a, H - 13)});
        break;
    case 13:
        f = SlimFigure0(g);
        f.hook = Line({Pt(a - 9, 7), Pt(a - 2, 7), Pt(a + 1, 13)});
        break;
    default:
        return SlimFigure0(g);
    }
    f.approach = {};
    return f;
}

} // namespace

TWeiche::TWeiche(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    Left = 30;
    Top = 34;
    Height = 58;
    Width = 60;
    BuildMenus(Description());
}

std::string TWeiche::Identity() const {
    return IdentityText(AreaPrefix, "W", ElementName);
}

void TWeiche::IdentityClick() {
    const WeicheRecord& record = WeicheRecordAt(host.Tables(), TableIndex);
    ShowStatusLine("Weiche Nr." + std::to_string(TableIndex) + " Block " +
                   std::to_string(record.Block) + " Melder " + std::to_string(record.Melder));
}

void TWeiche::DrawElement(vcl::TCanvas& canvas) {
    DrawFrame(canvas, host.ShowWeiche, vcl::clWhite, vcl::clMaroon);
    SetPenAndBrush(canvas, StateColorNoWhite(StateBits));
    const TurnoutGeometry g{PointsOffset,
                            StraightLength,
                            BranchLength,
                            BranchRows,
                            Width,
                            BranchRows == 0 ? 18 : Integer{40} * BranchRows,
                            Integer{canvas.TextWidth(ElementName)} / 2,
                            ElementName};
    const std::int32_t code = FigureCode(ShapeCode);
    const TurnoutFigure set = FigureOf(code, g, SetLegJoined ? LegForm::Joined : LegForm::Gap);
    const TurnoutFigure unset = FigureOf(code, g, LegForm::Unset);

    DrawPiece(canvas, set.approach);
    DrawLeg(canvas, LiesLeft ? set.leftHand : set.rightHand);
    if (PointsHighlighted) {
        // Highlighted points of a turnout at rest show green; otherwise the state color.
        if (StateBits == 0) {
            SetPenAndBrush(canvas, vcl::clGreen);
        }
        DrawPiece(canvas, set.points);
    }
    SetPenAndBrush(canvas, vcl::clWhite);
    if (!PointsHighlighted) {
        DrawPiece(canvas, set.points);
    }
    DrawLeg(canvas, LiesLeft ? unset.rightHand : unset.leftHand);
    canvas.Brush.Color = LabelOnRed ? vcl::clRed : vcl::clBlack;
    canvas.Font.Color = LabelGreen ? vcl::clGreen : vcl::clYellow;
    DrawTextAt(canvas, set.label.x, set.label.y, set.label.text);
    if (set.hook.kind != Piece::Kind::None) {
        // The hook mark is yellow whatever the state.
        SetPenAndBrush(canvas, vcl::clYellow);
        DrawPiece(canvas, set.hook);
    }
    IdentityItem->Caption = Identity();
}

TWeicheB::TWeicheB(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    Left = 30;
    Top = 34;
    Height = 58;
    Width = 60;
    BuildMenus(Description());
}

std::string TWeicheB::Identity() const {
    return IdentityText(AreaPrefix, "W", ElementName);
}

void TWeicheB::DrawElement(vcl::TCanvas& canvas) {
    const vcl::TColor color = StateColorNoWhite(StateBits);
    canvas.Pen.Color = color;
    canvas.Pen.Width = 2;
    const SlimGeometry g{PointsOffset, StraightLength, BranchLength, BranchRows, Width, Height};
    const std::int32_t code = FigureCode(ShapeCode);
    const SlimFigure set = SlimFigureOf(code, g, SlimLeg::Set);
    const SlimFigure unset = SlimFigureOf(code, g, SlimLeg::Unset);
    const Polyline& setLeg = LiesLeft ? set.leftHand : set.rightHand;
    const Polyline& unsetLeg = LiesLeft ? unset.rightHand : unset.leftHand;
    if (code == 8 || code == 9) {
        // The set route is drawn last, on top where the routes cross.
        canvas.Pen.Color = vcl::clYellow;
        DrawPolyline(canvas, unsetLeg);
        canvas.Pen.Color = color;
        DrawPolyline(canvas, setLeg);
    } else {
        DrawPolyline(canvas, set.approach);
        DrawPolyline(canvas, setLeg);
        canvas.Pen.Color = vcl::clYellow;
        DrawPolyline(canvas, set.hook);
        DrawPolyline(canvas, unsetLeg);
    }
    IdentityItem->Caption = Identity();
}

} // namespace zolt
