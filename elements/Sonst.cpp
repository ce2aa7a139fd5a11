/*
 * Paints the panel items selected by ElementKind for a full and a slim control, using one shared
 * template for both. A paint enters through DrawElement and passes to DrawOtherElement, which sets
 * default colours and font, runs the figure for the kind and then writes the menu caption. The
 * text figures store their measured width in the control, whereas the scale bar and the arrow read
 * the stored Width. Menus must exist before the first paint, because the caption is written
 * through a menu item pointer.
 */
#include <zolt/elements/Sonst.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace zolt {

namespace {

using vcl::Integer;

// Both classes draw the same kinds; the slim one a little smaller and without the lamp.
enum class Variant { Full, Slim };

// Calls drawTick(i) for the scale bar's ticks i = 1 to width div 10 (at x = 10 i) that can
// reach the canvas's clip. A bar as wide as the 32-bit range has 200 million ticks; those
// outside the clip draw nothing, so they are skipped. Which ticks reach the clip is worked
// out on the device's side, in 64 bits.
template <class DrawTick>
void ForEachVisibleTick(vcl::TCanvas& canvas, std::int32_t width, DrawTick drawTick) {
    using I64 = std::int64_t;
    constexpr I64 kSpacing = 10; // also covers the pen's width on either side of a tick
    const vcl::TRect clip = canvas.ClipRect();
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) {
        return;
    }
    // Widening to 64 bits before the subtraction keeps clip edges near the 32-bit limits from
    // overflowing. A clip from 95 to 130 on a bar 125 wide gives first = 8 and last = min(12, 14)
    // = 12, so the ticks at x = 80 to 120 are drawn. A width below 10 gives last = 0 or less, and
    // the loop does not run.
    const I64 first = std::max<I64>(1, FloorDiv(I64{clip.Left} - kSpacing, kSpacing));
    const I64 last =
        std::min<I64>(width / kSpacing, FloorDiv(I64{clip.Right} + kSpacing, kSpacing));
    // Every i lies within 1 to width div 10, a 32-bit value.
    for (I64 i = first; i <= last; ++i) {
        drawTick(Integer::Wrap(i));
    }
}

template <class T> void DrawFreeText(T& control, vcl::TCanvas& canvas, Variant variant) {
    const std::int32_t minimum = variant == Variant::Full ? 8 : 6;
    // The raised size is stored in the control, so it outlasts the paint: a SizeCode of 4 becomes
    // 8 in the full variant and 6 in the slim one.
    control.SizeCode = std::max(control.SizeCode, minimum);
    canvas.Font.Size = control.SizeCode;
    canvas.Font.Style = FreeTextStyle(control.StyleCode);
    const std::string text = control.NamePrefix + control.ExtraText;
    control.Width = (Integer{canvas.TextWidth(text)} + 5).Value();
    // A fixed sample is measured, so the height does not depend on the text, even when that is
    // empty.
    control.Height = canvas.TextHeight("(Ay");
    DrawTextAt(canvas, 0, 0, text);
}

void DrawScaleBar(vcl::TCanvas& canvas, std::int32_t width, std::int32_t sizeCode) {
    const Integer w = width;
    canvas.Pen.Color = vcl::clWhite;
    canvas.Pen.Width = 2;
    ForEachVisibleTick(canvas, width, [&](Integer i) { DrawLine(canvas, 10 * i, 2, 10 * i, 6); });
    DrawLine(canvas, 1, 1, 1, 7);
    DrawLine(canvas, w - 1, 1, w - 1, 6);
    // SizeCode 2 keeps only the upper line and 3 only the lower one, at y = 7; other values get
    // both, with the lower at y = 8.
    if (sizeCode != 3) {
        DrawLine(canvas, 0, 1, w - 1, 1);
    }
    if (sizeCode == 3) {
        DrawLine(canvas, 0, 7, w - 1, 7);
    } else if (sizeCode != 2) {
        DrawLine(canvas, 0, 8, w - 1, 8);
    }
}

void DrawSlimScaleBar(vcl::TCanvas& canvas, std::int32_t width, std::int32_t sizeCode) {
    const Integer w = width;
    canvas.Pen.Color = vcl::clWhite;
    canvas.Pen.Width = 1;
    // Ticks follow the lines that are drawn: 3 to 5 for SizeCode 3, which has no upper line, 1 to
    // 4 for 2, which has no lower line, and 1 to 5 otherwise.
    const Integer top = sizeCode == 3 ? 3 : 1;
    const Integer bottom = sizeCode == 2 ? 4 : 5;
    ForEachVisibleTick(canvas, width,
                       [&](Integer i) { DrawLine(canvas, 10 * i, top, 10 * i, bottom); });
    DrawLine(canvas, 1, 1, 1, 5);
    DrawLine(canvas, w - 1, 1, w - 1, 5);
    if (sizeCode != 3) {
        DrawLine(canvas, 1, 1, w, 1);
    }
    if (sizeCode != 2) {
        DrawLine(canvas, 1, 5, w, 5);
    }
}

// The red text tag, with an arrow right of the text (SizeCode 2) or left of it (3); the
// control takes the tag's width. SizeCode 0 and below draw nothing.
template <class T> void DrawTextTag(T& control, vcl::TCanvas& canvas, const std::string& text) {
    const std::int32_t variant = control.SizeCode;
    if (variant <= 0) {
        return;
    }
    canvas.Font.Size = 9;
    canvas.Font.Style = {};
    const Integer c = canvas.TextWidth(text);
    // Variants above 1 reserve 26 more pixels than the plain tag: a text 40 wide gives 43 for
    // variant 1 and 69 for variants 2 and 3, where the arrow spans 25 pixels beside the text.
    control.Width = (variant == 1 ? c + 3 : c + 29).Value();
    if (variant == 2) {
        SetPenAndBrush(canvas, vcl::clWhite);
        const std::array<vcl::TPoint, 7> arrow{Pt(c + 3, 6),  Pt(c + 20, 6),  Pt(c + 20, 3),
                                               Pt(c + 28, 8), Pt(c + 20, 12), Pt(c + 20, 9),
                                               Pt(c + 3, 9)};
        canvas.Polygon(arrow);
    } else if (variant == 3) {
        SetPenAndBrush(canvas, vcl::clWhite);
        const std::array<vcl::TPoint, 7> arrow{Pt(0, 8),  Pt(8, 3), Pt(8, 6), Pt(25, 6),
                                               Pt(25, 9), Pt(8, 9), Pt(8, 12)};
        canvas.Polygon(arrow);
    }
    // Set after the arrow, whose white brush would otherwise become the background of the text.
    canvas.Pen.Color = vcl::clWhite;
    canvas.Brush.Color = vcl::clRed;
    DrawTextAt(canvas, variant == 3 ? 29 : 0, 0, text);
}

// The silver arrow is drawn with the pen width every paint starts with.
void DrawArrow(vcl::TCanvas& canvas, std::int32_t width, std::int32_t sizeCode) {
    const Integer w = width;
    canvas.Pen.Color = vcl::clSilver;
    canvas.Brush.Color = vcl::clBlack;
    if (sizeCode == 1) {
        DrawLine(canvas, 0, 3, w - 2, 3);
        DrawLine(canvas, 0, 3, 3, 0);
        DrawLine(canvas, 0, 3, 3, 6);
        return;
    }
    DrawLine(canvas, 0, 3, w - 3, 3);
    // Continues from where the shaft ended, so no other drawing may come between the two calls.
    // With w = 40 the upper barb runs from (37, 3) to (34, 0).
    canvas.LineTo((w - 6).Value(), 0);
    DrawLine(canvas, w - 3, 3, w - 6, 6);
}

void DrawLamp(vcl::TCanvas& canvas, std::int32_t sizeCode, std::int32_t styleCode) {
    canvas.Pen.Color = vcl::clSilver;
    canvas.Brush.Color = vcl::clGray;
    const bool postLeft = sizeCode == 1;
    if (postLeft) {
        canvas.Rectangle(2, 6, 9, 8);
        canvas.Rectangle(0, 4, 2, 10);
    } else {
        canvas.Rectangle(12, 6, 19, 8);
        canvas.Rectangle(19, 4, 20, 10);
    }
    // Yellow is chosen only after the post is drawn, so the post stays silver and gray whether or
    // not the lamp is lit.
    if (styleCode == 1) {
        SetPenAndBrush(canvas, vcl::clYellow);
    }
    if (postLeft) {
        canvas.Ellipse(10, 3, 18, 12);
    } else {
        canvas.Ellipse(2, 3, 11, 12);
    }
}

// The name and its red tag "(ExtraText) AreaPrefix"; the control takes their size.
template <class T> void DrawNamePlate(T& control, vcl::TCanvas& canvas) {
    canvas.Font.Size = 14;
    canvas.Font.Style = {};
    const std::string name = control.NamePrefix + control.ElementName;
    const std::string tag = "(" + control.ExtraText + ") " + control.AreaPrefix;
    control.Width = (Integer{canvas.TextWidth(name + "  " + tag)} + 5).Value();
    control.Height = canvas.TextHeight("(Ay");
    DrawTextAt(canvas, 0, 0, name);
    // The two spaces must match those measured for Width above, or the tag would no longer fit the
    // control.
    const Integer x = canvas.TextWidth(name + "  ");
    canvas.Brush.Color = vcl::clRed;
    DrawTextAt(canvas, x, 0, tag);
}

template <class T> void DrawOtherElement(T& control, vcl::TCanvas& canvas, Variant variant) {
    const bool full = variant == Variant::Full;
    canvas.Brush.Color = vcl::clBlack;
    canvas.Font.Color = vcl::clWhite;
    canvas.Font.Name = "Arial";
    switch (control.ElementKind) {
    case 1:
        DrawFreeText(control, canvas, variant);
        break;
    case 2:
        if (full) {
            DrawScaleBar(canvas, control.Width, control.SizeCode);
        } else {
            DrawSlimScaleBar(canvas, control.Width, control.SizeCode);
        }
        break;
    case 3:
        SetPenAndBrush(canvas, vcl::clWhite);
        if (full) {
            canvas.Rectangle(0, 0, 5, 14);
        } else {
            canvas.Rectangle(0, 0, 3, 12);
        }
        break;
    case 4:
        DrawTextTag(control, canvas, full ? control.NamePrefix : control.ExtraText);
        break;
    case 5:
        DrawArrow(canvas, control.Width, control.SizeCode);
        break;
    // The slim variant needs this case too: without it a lamp would fall through to the name plate
    // instead of drawing nothing.
    case 6:
        if (full) {
            DrawLamp(canvas, control.SizeCode, control.StyleCode);
        }
        break;
    default:
        DrawNamePlate(control, canvas);
        break;
    }
    control.IdentityItem->Caption = control.NamePrefix + control.ElementName;
}

} // namespace

vcl::TFontStyles FreeTextStyle(std::int32_t styleCode) {
    switch (styleCode) {
    case 1:
        return {true, false, false};
    case 2:
        return {false, true, false};
    case 3:
        return {true, true, false};
    case 4:
        return {false, false, true};
    default:
        return {};
    }
}

// The menus are built in the body because the item pointers get their nullptr initializers after
// the base constructor has run; pointers filled in there would be reset.
TSonst::TSonst(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    BuildMenus(Description());
}

std::string TSonst::EKArgument() const {
    return AreaPrefix + ElementName;
}

void TSonst::IdentityClick() {
    ClearStatusLine();
}

void TSonst::PreparePopup() {
    if (ElementKind != 6) {
        return;
    }
    // SBA and ZLA need no entry of their own: they sit in the "Andere" submenu and disappear with
    // it.
    for (vcl::TMenuItem* item : {LSAItem, LSEItem, LGAItem, LGEItem, AndereItem, NEItem, TEItem}) {
        item->Visible = false;
    }
    EKItem->Visible = true;
}

void TSonst::DrawElement(vcl::TCanvas& canvas) {
    DrawFrame(canvas, host.ShowSonst, vcl::clBlue, vcl::clNavy);
    DrawOtherElement(*this, canvas, Variant::Full);
}

TSonstB::TSonstB(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    BuildMenus(Description());
}

void TSonstB::DrawElement(vcl::TCanvas& canvas) {
    DrawOtherElement(*this, canvas, Variant::Slim);
}

} // namespace zolt
