/*
 * Draws a level crossing in a full and a slim form, and lets the full one open its menus under the
 * mouse. Both hang the figure on CrossingX and read ShapeFlags through the same small helpers, so
 * painting and mouse handling agree on whether there is a label. Colors travel through the canvas:
 * one step sets pen, brush or font and a later one draws with them, so the steps of a paint cannot
 * be reordered freely. Painting the full crossing also writes to the control: it can change
 * CrossingState and it refreshes the captions of the identity items.
 */
#include <zolt/elements/BahnUG.h>
#include <zolt/elements/TableAccess.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zolt {

namespace {

using vcl::Integer;

// The figure kind: the low four bits of ShapeFlags. From 4 on there is no name label.
std::int32_t FigureKind(std::int32_t shapeFlags) {
    // The marks' bits 16 and 32 drop out here: ShapeFlags 19 (16 + 3) is still figure 3.
    return shapeFlags & 15;
}

bool ShowsLabel(std::int32_t shapeFlags) {
    return FigureKind(shapeFlags) < 4;
}

// Half a text width, truncated toward zero.
Integer HalfWidth(vcl::TCanvas& canvas, const std::string& text) {
    return Integer{canvas.TextWidth(text)} / 2;
}

void SetFont(vcl::TCanvas& canvas, std::int32_t size, bool bold) {
    canvas.Font.Name = "Arial";
    canvas.Font.Size = size;
    canvas.Font.Style = vcl::TFontStyles{bold, false, false};
}

// A vertical dash of the road's centre line at x.
void Dash(vcl::TCanvas& canvas, Integer x, Integer top, Integer bottom) {
    DrawLine(canvas, x, top, x, bottom);
}

// Sits just above the track band (40 to 44) and draws with the pen and brush the caller has set.
void UpperBarrier(vcl::TCanvas& canvas, Integer x0) {
    DrawRectangle(canvas, x0 + 6, 30, x0 + 13, 36);
    DrawLine(canvas, x0 + 6, 25, x0 + 11, 25);
    DrawLine(canvas, x0 + 9, 30, x0 + 9, 25);
}

void LowerBarrier(vcl::TCanvas& canvas, Integer x0) {
    DrawRectangle(canvas, x0 + 6, 49, x0 + 13, 55);
    DrawLine(canvas, x0 + 6, 59, x0 + 11, 59);
    DrawLine(canvas, x0 + 9, 59, x0 + 9, 54);
}

// The "FÜ" mark: a yellow triangle and the text beside it.
void ForeignMark(vcl::TCanvas& canvas, const std::array<vcl::TPoint, 3>& triangle, Integer textX,
                 Integer textY) {
    // Sets every color it needs itself, because the label, the state bar or another mark may have
    // drawn before it. The brush is yellow to fill the triangle and then black as the background
    // of the text.
    canvas.Pen.Color = vcl::clYellow;
    canvas.Pen.Width = 1;
    canvas.Brush.Color = vcl::clYellow;
    canvas.Font.Color = vcl::clYellow;
    canvas.Font.Size = 8;
    canvas.Font.Style = {};
    canvas.Polygon(triangle);
    canvas.Brush.Color = vcl::clBlack;
    DrawTextAt(canvas, textX, textY, "FÜ");
}

// The barrier symbols and the centre dashes (4 pixels long, from these tops) of a figure kind.
struct RoadFigure {
    bool upperBarrier = false;
    bool lowerBarrier = false;
    std::span<const Integer> dashTops;
};

RoadFigure RoadFigureOf(std::int32_t shapeFlags) {
    // These arrays must be static: the returned RoadFigure holds only a span on them, which would
    // dangle after the return if they were locals.
    static constexpr Integer kWholeRoad[] = {24, 32, 40, 48, 56};
    static constexpr Integer kLowerHalf[] = {48, 56};
    static constexpr Integer kUpperHalf[] = {24, 32};
    switch (FigureKind(shapeFlags)) {
    case 1:
        return {true, true, {}};
    case 3:
        return {true, false, kLowerHalf};
    case 9:
        return {false, true, kUpperHalf};
    default:
        return {false, false, kWholeRoad};
    }
}

// What paint makes of CrossingState while bit value 1 of ShapeFlags is set.
std::int32_t RewrittenState(std::int32_t state) {
    // Applying this twice changes nothing more (0 gives 7 and stays 7, 2 gives 4 and stays 4), so
    // repeated paints settle on one value.
    return state == 0 || state == 7 ? 7 : 4;
}

// The bar across the track for CrossingState and the label color it gives.
void DrawStateBar(vcl::TCanvas& canvas, Integer x0, std::int32_t state) {
    switch (state) {
    // States 0, 5 and 6 draw no bar, so the gap between the two track halves stays open; only the
    // label color is set.
    case 0:
        canvas.Font.Color = vcl::clYellow;
        return;
    case 1:
    case 2:
        canvas.Pen.Color = vcl::clBlack;
        canvas.Brush.Color = vcl::clWhite;
        DrawRectangle(canvas, x0 - 1, 39, x0 + 18, 45);
        canvas.Font.Color = state == 1 ? vcl::clRed : vcl::clBlack;
        return;
    case 5:
        canvas.Font.Color = vcl::clRed;
        return;
    case 6:
        canvas.Font.Color = vcl::clBlack;
        return;
    default: // 3, 4, 7 and every value outside 0..7: the closed bar
        break;
    }
    // Pen and brush still have the track color.
    DrawRectangle(canvas, x0, 40, x0 + 20, 44);
    // The edges come after the fill so that they lie on top of it.
    canvas.Pen.Color = vcl::clBlack;
    canvas.Pen.Width = 2;
    DrawLine(canvas, x0 - 2, 39, x0 + 21, 39);
    DrawLine(canvas, x0 - 2, 45, x0 + 21, 45);
    canvas.Font.Color = state == 7 ? vcl::clYellow : vcl::clRed;
}

} // namespace

std::string WithoutLastCharacter(const std::string& text) {
    // "1A" gives "1". For a name ending in "Ü" (two bytes) the loop skips the second byte and
    // substr then drops the first, so no half character is left.
    std::size_t end = text.size();
    // Step over the continuation bytes of the last code point, then over its first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end > 0 ? end - 1 : 0);
}

std::string CrossingLabel(const std::string& elementName) {
    // "1A" gives " 1 "; an empty name still gives two spaces.
    return " " + WithoutLastCharacter(elementName) + " ";
}

TBahnUG::TBahnUG(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    // Runs here and not in the base constructor because it fills this class's menu pointers, whose
    // nullptr initializers run after the base constructor and would wipe them.
    BuildMenus(Description());
    OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, std::int32_t X,
                         std::int32_t Y) { CrossingMouseDown(X, Y); };
}

std::string TBahnUG::Identity() const {
    return IdentityText(AreaPrefix, "U", ElementName);
}

std::string TBahnUG::ShortIdentity() const {
    return IdentityText(AreaPrefix, "U", WithoutLastCharacter(ElementName));
}

void TBahnUG::IdentityClick() {
    const BahnUGRecord& record = BahnUGRecordAt(host.Tables(), TableIndex);
    ShowStatusLine("BahnUG Idx." + std::to_string(TableIndex) + " Block " +
                   std::to_string(record.Block) + " Melder " + std::to_string(record.Melder));
}

void TBahnUG::CrossingMouseDown(std::int32_t X, std::int32_t Y) {
    const Integer x0 = CrossingX;
    // All bounds are exclusive. With CrossingX 40 the crossing takes X 41 to 59 and Y 31 to 49,
    // the label X 31 to 67 and Y up to 14. The two areas cannot overlap, and a press elsewhere
    // does nothing.
    if (30 < Y && Y < 50 && x0 < X && X < x0 + 20) {
        OpenAt(*CrossingMenu, X, Y);
    } else if (Y < 15 && x0 - 10 < X && X < x0 + 28 && ShowsLabel(ShapeFlags)) {
        OpenAt(*LabelMenu, X, Y);
    }
}

void TBahnUG::OpenAt(vcl::TPopupMenu& menu, std::int32_t X, std::int32_t Y) const {
    // With FormLeft 100, PopupOffsetX 50 and a press at X 45 the menu opens at 195.
    menu.Popup((Integer{host.FormLeft} + PopupOffsetX + X).Value(),
               (Integer{host.FormTop} + PopupOffsetY + Y).Value());
}

void TBahnUG::DrawElement(vcl::TCanvas& canvas) {
    const Integer x0 = CrossingX;
    const vcl::TColor outline = OutlineRed ? vcl::clRed : vcl::clYellow;
    canvas.Pen.Color = outline;
    canvas.Brush.Color = vcl::clYellow;
    canvas.Pen.Width = 2;

    const std::int32_t closing = ShapeFlags & 14;
    // The three bits are compared as one value, so only a single set bit leaves a line out: 2
    // omits the lower line, 8 the upper, 4 both. A combination such as 6 draws both.
    if (closing != 4 && closing != 8) {
        DrawLine(canvas, x0 + 1, 21, x0 + 17, 21);
    }
    if (closing != 4 && closing != 2) {
        DrawLine(canvas, x0 + 1, 63, x0 + 17, 63);
    }
    DrawLine(canvas, x0 + 1, 20, x0 + 1, 63);
    DrawLine(canvas, x0 + 17, 20, x0 + 17, 63);

    const RoadFigure figure = RoadFigureOf(ShapeFlags);
    if (figure.upperBarrier || figure.lowerBarrier) {
        // The barriers are filled in the outline color, which is red while OutlineRed is set; the
        // brush was yellow until here.
        canvas.Brush.Color = outline;
    }
    if (figure.upperBarrier) {
        UpperBarrier(canvas, x0);
    }
    if (figure.lowerBarrier) {
        LowerBarrier(canvas, x0);
    }
    for (const Integer top : figure.dashTops) {
        Dash(canvas, x0 + 9, top, top + 4);
    }

    canvas.Pen.Width = 1;
    // DrawStateBar relies on these colors for its closed bar, so nothing may change pen or brush
    // in between.
    SetPenAndBrush(canvas, StateColorNoWhite(StateBits));
    DrawRectangle(canvas, 0, 40, x0, 44);
    DrawRectangle(canvas, x0 + 18, 40, Integer{TrackRight} - 1, 44);

    // Must come before DrawStateBar, so that bar and label color follow the new state. The barrier
    // figures 1, 3 and 9 are all odd, so they are only ever drawn with state 4 or 7, which means
    // with the closed bar.
    if ((ShapeFlags & 1) != 0) {
        CrossingState = RewrittenState(CrossingState);
    }
    DrawStateBar(canvas, x0, CrossingState);

    if (ShowsLabel(ShapeFlags)) {
        // Without the highlight the label keeps the font color that DrawStateBar chose.
        if (MarkA && OutlineRed) {
            canvas.Brush.Color = vcl::clWhite;
            canvas.Font.Color = vcl::clRed;
        } else {
            canvas.Brush.Color = vcl::clBlack;
        }
        // The font has to be set before HalfWidth measures the label. A label 21 pixels wide
        // starts at x0 - 1, which centers it on the road's centre line at x0 + 9.
        SetFont(canvas, 10, true);
        const std::string label = CrossingLabel(ElementName);
        DrawTextAt(canvas, x0 + 9 - HalfWidth(canvas, label), 3, label);
    }
    // With OutlineRed set, MarkA shows in the label instead, so the letter is left out.
    if (MarkA && !OutlineRed) {
        canvas.Brush.Color = vcl::clBlack;
        canvas.Font.Color = vcl::clRed;
        SetFont(canvas, 10, true);
        DrawTextAt(canvas, x0 + 5, 23, "A");
    }
    // Each triangle points at the road: this one from the right above the track, the one for 32
    // from the left below it. Both can appear together.
    if ((ShapeFlags & 16) != 0) {
        ForeignMark(canvas, {Pt(x0 + 18, 30), Pt(x0 + 24, 26), Pt(x0 + 24, 34)}, x0 + 27, 23);
    }
    if ((ShapeFlags & 32) != 0) {
        ForeignMark(canvas, {Pt(x0 - 9, 49), Pt(x0 - 1, 53), Pt(x0 - 9, 57)}, x0 - 21, 47);
    }

    // The menus thus pick up a changed AreaPrefix or ElementName with the next paint, not before.
    CrossingIdentityItem->Caption = Identity();
    LabelIdentityItem->Caption = ShortIdentity();
}

TBahnUGB::TBahnUGB(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {}

void TBahnUGB::DrawElement(vcl::TCanvas& canvas) {
    const Integer x0 = CrossingX;
    SetPenAndBrush(canvas, vcl::clWhite);
    canvas.Pen.Width = 2;
    DrawLine(canvas, x0 + 1, 20, x0 + 1, 50);
    DrawLine(canvas, x0 + 9, 20, x0 + 9, 50);
    for (const Integer top : {22, 30, 38, 45}) {
        Dash(canvas, x0 + 5, top, top + 3);
    }

    // Only the colors change; the pen stays 2 wide for the track lines.
    SetPenAndBrush(canvas, StateColorNoWhite(StateBits));
    DrawLine(canvas, -1, 35, x0, 35);
    DrawLine(canvas, x0 + 9, 35, TrackRight, 35);

    canvas.Font.Color = vcl::clYellow;
    canvas.Brush.Color = vcl::clBlack;
    canvas.Font.Name = "Arial";
    canvas.Font.Size = 8;
    const std::int32_t closing = ShapeFlags & 14;
    // Together with ShowsLabel this gives: ShapeFlags 0 shows kilometres and name, 3 only the
    // name, 9 only the kilometres, 4 neither.
    if (closing == 0 || closing == 8) {
        const std::string km = " km " + KmText + " ";
        DrawTextAt(canvas, x0 + 5 - HalfWidth(canvas, km), 52, km);
    }
    if (!ShowsLabel(ShapeFlags)) {
        return;
    }
    // The later tests override the earlier ones, the highlight last of all. Unlike in the full
    // crossing, state 7 gives red here, and ShapeFlags never rewrites CrossingState.
    if (CrossingState > 0) {
        canvas.Font.Color = vcl::clRed;
    }
    if (CrossingState == 2 || CrossingState == 6) {
        canvas.Font.Color = vcl::clBlack;
    }
    if (MarkA && OutlineRed) {
        canvas.Brush.Color = vcl::clWhite;
        canvas.Font.Color = vcl::clRed;
    }
    canvas.Font.Style = {};
    const std::string label = CrossingLabel(ElementName);
    DrawTextAt(canvas, x0 + 6 - HalfWidth(canvas, label), 5, label);
}

} // namespace zolt
