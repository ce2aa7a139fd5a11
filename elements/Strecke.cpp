/*
 * Draws a line's direction indicator as a filled triangle with a menu or as a bare chevron. Both
 * forms paint the black square first, since it would cover the arrow, and take direction and
 * colour from the same two functions, so equal LineState and Mirrored values agree in both.
 */
#include <zolt/elements/Strecke.h>

#include <array>

namespace zolt {

namespace {

// The black square is 18 x 18 whatever the control's size; a smaller control clips it.
void DrawSquare(vcl::TCanvas& canvas) {
    SetPenAndBrush(canvas, vcl::clBlack);
    canvas.Rectangle(0, 0, 18, 18);
}

} // namespace

// Testing the bit also works for negative states: -1 counts as odd. State 3 points left, or right
// when Mirrored is set.
bool LineArrowLeft(std::int32_t lineState, bool mirrored) {
    const bool odd = (lineState & 1) != 0;
    return odd != mirrored;
}

vcl::TColor LineColor(std::int32_t lineState) {
    return lineState > 1 ? vcl::clRed : vcl::clYellow;
}

TStrecke::TStrecke(vcl::TComponent* AOwner, Host& host)
    : TElementControl(AOwner, host, CanvasLocking::Unlocked) {
    Left = 50;
    Top = 41;
    // Two pixels less than the square, whose bottom rows are therefore cut off at this size.
    Height = 16;
    Width = 18;
    BuildMenus(Description());
}

void TStrecke::IdentityClick() {
    ClearStatusLine();
}

void TStrecke::ELClick() {
    AppendCommand("EL", ElementName, Prompt::Write);
    // These flags are why EL has its own click handler instead of being a plain menu command like
    // EA.
    host.Globals.LineElFlagA = 1;
    host.Globals.LineElFlagB = 1;
}

void TStrecke::DrawElement(vcl::TCanvas& canvas) {
    DrawSquare(canvas);
    SetPenAndBrush(canvas, LineColor(LineState));
    std::array<vcl::TPoint, 3> arrow{};
    if (LineArrowLeft(LineState, Mirrored)) {
        arrow = {vcl::TPoint{2, 9}, vcl::TPoint{14, 2}, vcl::TPoint{14, 15}};
    } else {
        arrow = {vcl::TPoint{2, 2}, vcl::TPoint{2, 15}, vcl::TPoint{14, 9}};
    }
    canvas.Polygon(arrow);
    IdentityItem->Caption = ElementName;
}

TStreckeB::TStreckeB(vcl::TComponent* AOwner, Host& host)
    : TElementControl(AOwner, host, CanvasLocking::Unlocked) {
    Left = 50;
    Top = 41;
    Height = 16;
    Width = 18;
}

void TStreckeB::DrawElement(vcl::TCanvas& canvas) {
    DrawSquare(canvas);
    canvas.Pen.Color = LineColor(LineState);
    canvas.Pen.Width = 2;
    if (LineArrowLeft(LineState, Mirrored)) {
        DrawLine(canvas, 2, 9, 14, 3);
        DrawLine(canvas, 2, 8, 14, 14);
    } else {
        DrawLine(canvas, 2, 3, 14, 9);
        DrawLine(canvas, 2, 14, 14, 8);
    }
}

} // namespace zolt
