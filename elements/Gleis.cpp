/*
 * Draws two track elements, a thick one that builds menus and a thin one that does not, as bars or
 * eight-point polygons picked by ShapeCode. Each paint copies the fields into a TrackShape, from
 * which the figure helpers work out their corners. The helpers use the current pen and brush, so
 * the state color is set before them; the name label changes font and brush and therefore comes
 * last.
 */
#include <zolt/elements/Gleis.h>
#include <zolt/elements/TableAccess.h>

#include <array>
#include <cstdint>
#include <string>

namespace zolt {

namespace {

using vcl::Integer;

// The quantities every sloped or bent figure is built from. Only (LeftY - RightY) matters.
struct TrackShape {
    // Members initialise in the order declared, so d, half the height difference, must stay after
    // F and E.
    Integer F, E, K, L, d;
    // Canvas y grows downward, so a higher right end has the smaller y; equal heights count as not
    // rising.
    bool rising; // right end higher

    TrackShape(std::int32_t leftY, std::int32_t rightY, std::int32_t bendX,
               std::int32_t trackLength)
        : F(leftY), E(rightY), K(bendX), L(trackLength), d((F - E) / 2), rising(rightY < leftY) {}
};

void DrawPolygon(vcl::TCanvas& canvas, const std::array<vcl::TPoint, 8>& points) {
    canvas.Polygon(points);
}

// Draws figure 4/5 of the full track and returns the label x.
Integer DrawStep(vcl::TCanvas& canvas, const TrackShape& s) {
    // The bar runs at A up to the bend and at B from X1 on. X1 lies half the height difference
    // right of K, so the slope changes two pixels in y for each in x: F 20, E 10, K 30 give A 16,
    // B 6, X1 35.
    Integer A = 6, B = 6, X1 = 0, X2 = 0, X3 = 0;
    if (s.rising) {
        A = s.F - s.E + 6;
        X1 = s.K + s.d;
        X2 = X1 + 2;
        X3 = s.K + 2;
    } else {
        B = s.E - s.F + 6;
        // d is zero or negative here, so subtracting it still moves X1 to the right.
        X1 = s.K - s.d;
        X2 = X1 - 2;
        X3 = s.K - 2;
    }
    DrawPolygon(canvas, {Pt(0, A), Pt(s.K, A), Pt(X1, B), Pt(s.L - 2, B), Pt(s.L - 2, B + 3),
                         Pt(X2, B + 3), Pt(X3, A + 3), Pt(0, A + 3)});
    return s.K / 3;
}

// Bends into an upright at the right end. Rising with F 40, E 10, K 50, L 60, one edge climbs from
// (50, 36) to (58, 20), and the upright goes on to y 9.
void DrawBendRight(vcl::TCanvas& canvas, const TrackShape& s) {
    const Integer X2 = s.L - 2;
    Integer P = 9, Q = 6, X1 = s.K - 2, Y3 = 2 * (s.L - s.K) + 3, Y4 = s.E - s.F + 7;
    if (s.rising) {
        P = s.F - s.E + 6;
        Q = s.F - s.E + 9;
        X1 = s.K;
        Y3 = P - 2 * (s.L - 2 - s.K);
        Y4 = 9;
    }
    DrawPolygon(canvas, {Pt(0, P), Pt(X1, P), Pt(X2, Y3), Pt(X2, Y4), Pt(X2 + 4, Y4),
                         Pt(X2 + 4, Y3), Pt(X1 + 3, Q), Pt(0, Q)});
}

void DrawBendLeft(vcl::TCanvas& canvas, const TrackShape& s) {
    // Here K counts from the right end: L 60 and K 50 give X1 15, with the upright between x 0 and
    // 4.
    const Integer X1 = s.L - s.K + 5;
    Integer P = 6, Q = 9, Y3 = 2 * (X1 - 1) + 4, Y4 = s.E - s.F + 7;
    if (s.rising) {
        P = s.F - s.E + 9;
        Q = s.F - s.E + 6;
        Y3 = Q - 2 * (X1 - 1) + 6;
        Y4 = 9;
    }
    DrawPolygon(canvas, {Pt(0, Y4), Pt(0, Y3), Pt(X1 - 2, P), Pt(s.L, P), Pt(s.L, Q), Pt(X1, Q),
                         Pt(4, Y3), Pt(4, Y4)});
}

struct LabelPos {
    Integer x, y;
};

// Figure 4/5 of the slim track; returns the label position.
LabelPos DrawStepB(vcl::TCanvas& canvas, const TrackShape& s) {
    Integer A = 8, B = 8, X1 = 0, X2 = 0, X3 = 0;
    if (s.rising) {
        A = s.F - s.E + 8;
        X1 = s.K + s.d;
        X2 = X1 + 1;
        X3 = s.K + 1;
    } else {
        B = s.E - s.F + 8;
        X1 = s.K - s.d;
        X2 = X1 - 1;
        X3 = s.K - 1;
    }
    DrawPolygon(canvas, {Pt(0, A), Pt(s.K, A), Pt(X1, B), Pt(s.L - 1, B), Pt(s.L - 1, B + 1),
                         Pt(X2, B + 1), Pt(X3, A + 1), Pt(0, A + 1)});
    // The label stays six above the left part, so it moves with A, unlike on the full track: a
    // rise of 10 gives A 18 and y 12.
    return {s.K / 3, A - 6};
}

void DrawBendRightB(vcl::TCanvas& canvas, const TrackShape& s) {
    Integer P = 2, Q = 1, Y3 = 2 * (s.L - s.K) + 1, Y4 = s.E - s.F + 1;
    if (s.rising) {
        P = s.F - s.E;
        Q = s.F - s.E - 1;
        Y3 = P - 2 * (s.L - s.K);
        Y4 = 0;
    }
    DrawPolygon(canvas, {Pt(0, P), Pt(s.K, P), Pt(s.L, Y3), Pt(s.L, Y4), Pt(s.L + 1, Y4),
                         Pt(s.L + 1, Y3), Pt(s.K + 1, Q), Pt(0, Q)});
}

void DrawBendLeftB(vcl::TCanvas& canvas, const TrackShape& s) {
    const Integer X1 = s.L - s.K + 5;
    Integer P = 1, Q = 2, Y3 = 2 * (X1 - 1), Y4 = s.E - s.F + 1;
    // With F - E 30, L 60 and K 50, X1 is 15, Q 29 and Y3 1, and the upright ends at y 0.
    if (s.rising) {
        P = s.F - s.E;
        Q = s.F - s.E - 1;
        Y3 = Q - 2 * (X1 - 1);
        Y4 = 0;
    }
    DrawPolygon(canvas, {Pt(0, Y4), Pt(0, Y3), Pt(X1 - 1, P), Pt(s.L - 1, P), Pt(s.L - 1, Q),
                         Pt(X1, Q), Pt(1, Y3 + 1), Pt(1, Y4)});
}

bool IsOdd(std::int32_t v) {
    return (v & 1) != 0;
}

void DrawNameLabel(vcl::TCanvas& canvas, Integer x, Integer y, const std::string& name) {
    canvas.Font.Color = vcl::clWhite;
    canvas.Brush.Color = vcl::clBlack;
    DrawTextAt(canvas, x, y, " " + name + " ");
}

} // namespace

TGleis::TGleis(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    Left = 10;
    Top = 4;
    Height = 56;
    Width = 80;
    // Painting dereferences IdentityItem without a test, so the menus must exist before the first
    // paint.
    BuildMenus(Description());
}

std::string TGleis::Identity() const {
    return IdentityText(AreaPrefix, "G", ElementName);
}

void TGleis::IdentityClick() {
    // Fetched before the status line is touched, so an exception here leaves the old text
    // standing.
    const GleisRecord& record = GleisRecordAt(host.Tables(), TableIndex);
    ShowStatusLine("Gleis Index " + std::to_string(TableIndex) + "  Block " +
                   std::to_string(record.Block) + "  Melder " + std::to_string(record.Melder));
}

void TGleis::DrawElement(vcl::TCanvas& canvas) {
    if (Width != 0) {
        DrawFrame(canvas, host.ShowGleis, vcl::clGreen, vcl::clOlive);
        SetPenAndBrush(canvas, StateColor(StateBits));
        const TrackShape s(LeftY, RightY, BendX, TrackLength);
        // Figures without a label position of their own (7, codes outside 0..8) put the
        // label at the bend.
        Integer labelX = s.K;
        switch (ShapeCode) {
        case 0:
        case 1:
            DrawRectangle(canvas, 0, 6, s.L - 1, 10);
            break;
        case 2:
        case 3:
            DrawRectangle(canvas, 0, 4, 2, 10);
            DrawRectangle(canvas, 2, 6, s.L - 1, 10);
            break;
        case 4:
        case 5:
            labelX = DrawStep(canvas, s);
            break;
        case 6:
            DrawBendRight(canvas, s);
            break;
        case 7:
            DrawBendLeft(canvas, s);
            break;
        case 8:
            SetPenAndBrush(canvas, vcl::clWhite);
            DrawRectangle(canvas, 0, 6, s.L - 1, 10);
            break;
        default:
            break;
        }
        // Codes 1, 3, 5 and 7 carry the name; an odd code outside the cases draws the name alone.
        if (IsOdd(ShapeCode)) {
            DrawNameLabel(canvas, labelX, 2, ElementName);
        }
    }
    // Kept outside the width test, so the caption is refreshed even when Width is zero and nothing
    // is drawn.
    IdentityItem->Caption = Identity();
}

TGleisB::TGleisB(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    Left = 10;
    Top = 4;
    Height = 56;
    Width = 80;
}

void TGleisB::DrawElement(vcl::TCanvas& canvas) {
    if (Width == 0) {
        return;
    }
    SetPenAndBrush(canvas, StateColor(StateBits));
    const TrackShape s(LeftY, RightY, BendX, TrackLength);
    // Holds for every figure except codes 4 and 5, where DrawStepB supplies the position.
    LabelPos label{s.K, 2};
    switch (ShapeCode) {
    case 0:
    case 1:
    case 2:
    case 3:
        DrawRectangle(canvas, 0, 7, s.L - 1, 9);
        break;
    case 4:
    case 5:
        label = DrawStepB(canvas, s);
        break;
    case 6:
        DrawBendRightB(canvas, s);
        break;
    case 7:
        DrawBendLeftB(canvas, s);
        break;
    case 8:
        SetPenAndBrush(canvas, vcl::clWhite);
        DrawRectangle(canvas, 0, 7, s.L - 1, 9);
        break;
    default:
        break;
    }
    if (IsOdd(ShapeCode)) {
        DrawNameLabel(canvas, label.x, label.y, ElementName);
    }
}

} // namespace zolt
