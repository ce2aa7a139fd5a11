#include "elements/Hauptgleis.h"

#include "elements/TableAccess.h"
#include "platform/UserInterface.h"

#include <array>
#include <cstdint>
#include <string>

namespace zolt {

namespace {

using I64 = std::int64_t;

// Dashes 10 pixels long every 15 pixels, from x = 0 to the one starting at or before W.
template <class DrawDash> void ForEachDash(std::int32_t width, DrawDash drawDash) {
    const I64 last = width / 15;
    for (I64 i = 0; i <= last; ++i) {
        drawDash(15 * i);
    }
}

void DrawTriangle(vcl::TCanvas& canvas, vcl::TPoint a, vcl::TPoint b, vcl::TPoint c) {
    const std::array<vcl::TPoint, 3> points{a, b, c};
    canvas.Polygon(points);
}

void PrepareNumberText(vcl::TCanvas& canvas, std::int32_t numberColour) {
    canvas.Brush.Color = vcl::clBlack;
    canvas.Font.Color = LabelColour(numberColour);
}

// Cancelling the box gives the empty default.
std::string AskTrainNumber() {
    return vcl::InputBox("Zugnummer eingeben", "", "");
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
        return;
    }
    const std::string number = AskTrainNumber();
    if (!number.empty()) {
        AppendCommandText("ZN " + number + "," + Identity() + " ZNS", Prompt::Keep);
    }
    EnableHostButtons();
}

void THauptgleis::DrawElement(vcl::TCanvas& canvas) {
    const I64 W = Width;
    const I64 H = Height;
    if (W != 0) {
        DrawFrame(canvas, host.ShowBlock, vcl::clYellow, vcl::clGray);
        SetPenAndBrush(canvas, UsesWhiteBar(FigureMode) ? vcl::clWhite : StateColour(StateBits));
        if (FigureMode == 1) {
            DrawRectangle(canvas, 0, 4, W - 1, 8);
        } else if (FigureMode == 2) {
            ForEachDash(Width, [&](I64 x) { DrawRectangle(canvas, x, 4, x + 10, 8); });
        } else if (FigureMode == 3) {
            if (PlainEndMark) {
                DrawRectangle(canvas, 2, H - 2, 9, H);
                DrawRectangle(canvas, 4, 1, 9, H - 2);
            } else {
                DrawRectangle(canvas, 4, 1, 9, H - 8);
                if (!EndSectionColoured) {
                    SetPenAndBrush(canvas, vcl::clWhite);
                }
                DrawRectangle(canvas, 2, H - 2, 9, H);
                DrawRectangle(canvas, 4, H - 7, 9, H);
                canvas.Pen.Color = vcl::clBlack;
                canvas.Brush.Color = vcl::clGreen;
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
            if (length == 1) {
                DrawTextAt(canvas, 0, Height / 3, " " + TrainNumber + " ");
            } else if (length == 2) {
                DrawTextAt(canvas, 0, Height / 3, TrainNumber);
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
            if (ArrowLeft) {
                DrawTriangle(canvas, Pt(17, 6), Pt(23, 2), Pt(23, 9));
            }
            if (ArrowRight) {
                DrawTriangle(canvas, Pt(W - 17, 6), Pt(W - 23, 2), Pt(W - 23, 9));
            }
            PrepareNumberText(canvas, NumberColour);
            if (!TrainNumber.empty()) {
                const I64 x = Width > 81 ? Width / 3 : Width / 4;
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

void THauptgleisB::EINClick() {
    const std::string number = AskTrainNumber();
    if (!number.empty()) {
        AppendCommandText("ZN " + number + "," + Identity() + " ZNS", Prompt::Keep);
    }
    EnableHostButtons();
}

void THauptgleisB::DrawElement(vcl::TCanvas& canvas) {
    const I64 W = Width;
    const I64 H = Height;
    if (W != 0) {
        canvas.Pen.Color = UsesWhiteBar(FigureMode) ? vcl::clWhite : StateColour(StateBits);
        canvas.Pen.Width = 2;
        if (FigureMode == 1) {
            DrawLine(canvas, -1, 6, W, 6);
        } else if (FigureMode == 2) {
            ForEachDash(Width, [&](I64 x) { DrawLine(canvas, x, 6, x + 10, 6); });
        } else if (FigureMode == 3) {
            DrawLine(canvas, 6, -1, 6, H);
            PrepareNumberText(canvas, NumberColour);
            const I64 y = RoundDiv(Height, 3) - 7;
            const std::size_t length = vcl::CharCount(TrainNumber);
            if (length == 1) {
                DrawTextAt(canvas, 0, y, " " + TrainNumber + " ");
            } else if (length == 2) {
                DrawTextAt(canvas, 0, y, TrainNumber);
            }
        } else {
            DrawLine(canvas, -1, 6, W, 6);
            PrepareNumberText(canvas, NumberColour);
            if (!TrainNumber.empty()) {
                DrawTextAt(canvas, RoundDiv(Width, 3) - 7, 0, " " + TrainNumber + " ");
            }
        }
    }
    IdentityItem->Caption = Identity();
}

} // namespace zolt
