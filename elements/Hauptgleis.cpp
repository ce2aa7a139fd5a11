/*
 * Draws a section of main track in two styles, filled shapes for THauptgleis and 2-pixel lines for
 * THauptgleisB, and turns a train number typed by the user into command text. In both classes
 * FigureMode picks the figure and StateBits its colour, except that the solid and dashed figures
 * are white and carry no number. The EIN click builds its command from Identity, and a paint ends
 * by copying the same text into the menu caption. The constructors build the menus first, because
 * painting dereferences the identity item.
 */
#include <zolt/elements/Hauptgleis.h>
#include <zolt/elements/TableAccess.h>
#include <zolt/platform/UserInterface.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

namespace zolt {

namespace {

using vcl::Integer;

// Calls drawDash(i) for the dashes i = 0 to W div 15 (10 pixels long every 15 pixels) as far
// as they can reach the canvas's clip: a track as wide as the 32-bit range has 143 million
// dashes, and those outside the clip draw nothing. The last one's end may pass the 32-bit
// range and wrap round, and then it reaches across the whole track: it is always drawn.
// Which dashes reach the clip is worked out on the device's side, in 64 bits.
template <class DrawDash>
void ForEachDash(vcl::TCanvas& canvas, std::int32_t width, DrawDash drawDash) {
    using I64 = std::int64_t;
    constexpr I64 kSpacing = 15;
    constexpr I64 kLength = 10;
    const vcl::TRect clip = canvas.ClipRect();
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) {
        return;
    }
    // Width 100 gives last = 6, the dash from 90 to 100.
    const I64 last = width / kSpacing;
    // A pen reaches less than its width beyond a dash's ends.
    const I64 reach = kLength + std::max<I64>(canvas.Pen.Width, 1);
    // The range is slightly generous at both ends. With pen width 1 the reach is 11, so a clip
    // from 100 to 130 gives first = 89 div 15 = 5 and end = 141 div 15 = 9, although dashes 6 to 8
    // already cover it.
    const I64 first = std::max<I64>(0, FloorDiv(I64{clip.Left} - reach, kSpacing));
    const I64 end = std::min(last, FloorDiv(I64{clip.Right} + reach, kSpacing));
    // Every i lies within 0 to W div 15, a 32-bit value.
    for (I64 i = first; i <= end; ++i) {
        drawDash(Integer::Wrap(i));
    }
    // Width 2147483647 gives last = 143165576, whose end 2147483650 no longer fits in 32 bits. The
    // test against first and end keeps a dash the loop has already drawn from being drawn again.
    if ((last < first || last > end) && kSpacing * last + kLength > INT32_MAX) {
        drawDash(Integer::Wrap(last));
    }
}

void DrawTriangle(vcl::TCanvas& canvas, vcl::TPoint a, vcl::TPoint b, vcl::TPoint c) {
    const std::array<vcl::TPoint, 3> points{a, b, c};
    canvas.Polygon(points);
}

// The brush is the background behind the text, so this must run after the shapes are filled and
// just before the number is written.
void PrepareNumberText(vcl::TCanvas& canvas, std::int32_t numberColor) {
    canvas.Brush.Color = vcl::clBlack;
    canvas.Font.Color = LabelColor(numberColor);
}

// Cancelling the box gives the empty default; the box opens where the control is shown.
std::string AskTrainNumber(const vcl::TGraphicControl& control) {
    return vcl::InputBox(vcl::InterfaceOf(control), "Zugnummer eingeben", "", "");
}

bool UsesWhiteBar(std::int32_t figureMode) {
    return figureMode == 1 || figureMode == 2;
}

} // namespace

THauptgleis::THauptgleis(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    Left = 10;
    Top = 4;
    Height = 12;
    Width = 100;
    BuildMenus(Description());
}

std::string THauptgleis::Identity() const {
    return IdentityText(AreaPrefix, "B", ElementName);
}

void THauptgleis::IdentityClick() {
    const HauptgleisRecord& record = HauptgleisRecordAt(host.Tables(), TableIndex);
    ShowStatusLine("Hauptgleis Block " + std::to_string(record.Block) + "  Hauptblock " +
                   std::to_string(record.Hauptblock));
}

void THauptgleis::EINClick() {
    // A train number can only be entered on an occupied block.
    if (StateBits != 1) {
        // The comparison is with exactly 1, not a bit test: a value of 3 also returns here, before
        // the input box and before EnableHostButtons.
        return;
    }
    const std::string number = AskTrainNumber(*this);
    // Cancelling and confirming an empty box look the same here: no command is appended, but the
    // buttons are still enabled below. Entering 12 gives "ZN 12,", then the identity, then " ZNS".
    if (!number.empty()) {
        AppendCommandText("ZN " + number + "," + Identity() + " ZNS", Prompt::Keep);
    }
    EnableHostButtons();
}

void THauptgleis::DrawElement(vcl::TCanvas& canvas) {
    const Integer W = Width;
    const Integer H = Height;
    // Zero width skips the frame and the figure, but the caption at the end is still refreshed.
    if (W != 0) {
        DrawFrame(canvas, host.ShowBlock, vcl::clYellow, vcl::clGray);
        SetPenAndBrush(canvas, UsesWhiteBar(FigureMode) ? vcl::clWhite : StateColor(StateBits));
        if (FigureMode == 1) {
            DrawRectangle(canvas, 0, 4, W - 1, 8);
        } else if (FigureMode == 2) {
            ForEachDash(canvas, Width,
                        [&](Integer i) { DrawRectangle(canvas, 15 * i, 4, 15 * i + 10, 8); });
        } else if (FigureMode == 3) {
            if (PlainEndMark) {
                DrawRectangle(canvas, 2, H - 2, 9, H);
                DrawRectangle(canvas, 4, 1, 9, H - 2);
            } else {
                // The bar stops at H - 8 and the end section starts at H - 7, so the section can
                // have its own colour. It turns white unless EndSectionColoured keeps the state
                // colour.
                DrawRectangle(canvas, 4, 1, 9, H - 8);
                if (!EndSectionColoured) {
                    SetPenAndBrush(canvas, vcl::clWhite);
                }
                DrawRectangle(canvas, 2, H - 2, 9, H);
                DrawRectangle(canvas, 4, H - 7, 9, H);
                canvas.Pen.Color = vcl::clBlack;
                canvas.Brush.Color = vcl::clGreen;
                // In the vertical figure CircleRight lies at the bottom and CircleLeft near the
                // top. They are drawn after the bar so that they lie over it.
                if (CircleRight) {
                    DrawEllipse(canvas, 2, H - 14, 10, H - 6);
                }
                if (CircleLeft) {
                    DrawEllipse(canvas, 2, 12, 10, 20);
                }
            }
            PrepareNumberText(canvas, NumberColour);
            // The vertical bar has room for two characters only.
            const std::size_t length = vcl::CharCount(TrainNumber);
            // Characters are counted, not bytes, so an umlaut counts as one. An empty number or
            // one of three or more characters is not drawn.
            if (length == 1) {
                DrawTextAt(canvas, 0, H / 3, " " + TrainNumber + " ");
            } else if (length == 2) {
                DrawTextAt(canvas, 0, H / 3, TrainNumber);
            }
        } else {
            if (PlainEndMark) {
                DrawRectangle(canvas, 0, 2, 2, 8);
                DrawRectangle(canvas, 2, 4, W - 1, 8);
            } else {
                DrawRectangle(canvas, 8, 4, W - 1, 8);
                if (!EndSectionColoured) {
                    SetPenAndBrush(canvas, vcl::clWhite);
                }
                DrawRectangle(canvas, 0, 2, 2, 8);
                DrawRectangle(canvas, 0, 4, 7, 8);
                canvas.Pen.Color = vcl::clBlack;
                canvas.Brush.Color = vcl::clGreen;
                if (CircleRight) {
                    DrawEllipse(canvas, W - 14, 2, W - 6, 10);
                }
                if (CircleLeft) {
                    DrawEllipse(canvas, 12, 2, 20, 10);
                }
            }
            canvas.Brush.Color = vcl::clSilver;
            canvas.Pen.Color = vcl::clGreen;
            // The tip is the point nearer the track's end: x = 17 against a base at 23, or for W =
            // 100 on the right, 83 against 77.
            if (ArrowLeft) {
                DrawTriangle(canvas, Pt(17, 6), Pt(23, 2), Pt(23, 9));
            }
            if (ArrowRight) {
                DrawTriangle(canvas, Pt(W - 17, 6), Pt(W - 23, 2), Pt(W - 23, 9));
            }
            PrepareNumberText(canvas, NumberColour);
            if (!TrainNumber.empty()) {
                // Narrow tracks start the number further left: W = 84 gives x = 28, W = 80 gives x
                // = 20.
                const Integer x = W > 81 ? W / 3 : W / 4;
                DrawTextAt(canvas, x, 0, " " + TrainNumber + " ");
            }
        }
    }
    IdentityItem->Caption = Identity();
}

THauptgleisB::THauptgleisB(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    Left = 10;
    Top = 4;
    Height = 12;
    Width = 100;
    BuildMenus(Description());
}

std::string THauptgleisB::Identity() const {
    return IdentityText(AreaPrefix, "B", ElementName);
}

// Unlike the full class, this one asks whatever StateBits holds.
void THauptgleisB::EINClick() {
    const std::string number = AskTrainNumber(*this);
    if (!number.empty()) {
        AppendCommandText("ZN " + number + "," + Identity() + " ZNS", Prompt::Keep);
    }
    EnableHostButtons();
}

void THauptgleisB::DrawElement(vcl::TCanvas& canvas) {
    const Integer W = Width;
    const Integer H = Height;
    if (W != 0) {
        canvas.Pen.Color = UsesWhiteBar(FigureMode) ? vcl::clWhite : StateColor(StateBits);
        // The width must be set before ForEachDash, which reads it from the pen to work out its
        // reach, here 12.
        canvas.Pen.Width = 2;
        if (FigureMode == 1) {
            // Starting at -1 and ending at W carries the line past both edges of the control.
            DrawLine(canvas, -1, 6, W, 6);
        } else if (FigureMode == 2) {
            ForEachDash(canvas, Width,
                        [&](Integer i) { DrawLine(canvas, 15 * i, 6, 15 * i + 10, 6); });
        } else if (FigureMode == 3) {
            DrawLine(canvas, 6, -1, 6, H);
            PrepareNumberText(canvas, NumberColour);
            // Round(H / 3) is exact and within 32 bits.
            const Integer y = Integer::Wrap(RoundDiv(Height, 3)) - 7;
            const std::size_t length = vcl::CharCount(TrainNumber);
            if (length == 1) {
                DrawTextAt(canvas, 0, y, " " + TrainNumber + " ");
            } else if (length == 2) {
                DrawTextAt(canvas, 0, y, TrainNumber);
            }
        } else {
            DrawLine(canvas, -1, 6, W, 6);
            PrepareNumberText(canvas, NumberColour);
            // Any length is written here, unlike in the vertical figure. Width 90 puts the text at
            // x = 30 - 7 = 23.
            if (!TrainNumber.empty()) {
                DrawTextAt(canvas, Integer::Wrap(RoundDiv(Width, 3)) - 7, 0,
                           " " + TrainNumber + " ");
            }
        }
    }
    // Done on each paint, so a changed AreaPrefix or ElementName reaches the menu with the next
    // one.
    IdentityItem->Caption = Identity();
}

} // namespace zolt
