#include <zolt/elements/Signal.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zolt {

namespace {

using vcl::Integer;

// A box in the platform's terms: right and bottom exclusive.
struct Box {
    Integer x1, y1, x2, y2;
};

void Draw(vcl::TCanvas& canvas, const Box& box) {
    DrawRectangle(canvas, box.x1, box.y1, box.x2, box.y2);
}

// An unfilled closed line of pen width 2 through the corners and back to the first; the pen
// width is 1 again afterwards, as every other piece is drawn with it.
void DrawClosedLine(vcl::TCanvas& canvas, std::span<const vcl::TPoint> corners) {
    canvas.Pen.Width = 2;
    canvas.MoveTo(corners.front().X, corners.front().Y);
    for (const vcl::TPoint& corner : corners.subspan(1)) {
        canvas.LineTo(corner.X, corner.Y);
    }
    canvas.LineTo(corners.front().X, corners.front().Y);
    canvas.Pen.Width = 1;
}

// A frame: the closed line top-left, top-right, bottom-right, bottom-left, in the pen's
// color.
void DrawFrameLine(vcl::TCanvas& canvas, vcl::TColor color, const Box& box) {
    canvas.Pen.Color = color;
    const std::array<vcl::TPoint, 4> corners{Pt(box.x1, box.y1), Pt(box.x2, box.y1),
                                             Pt(box.x2, box.y2), Pt(box.x1, box.y2)};
    DrawClosedLine(canvas, corners);
}

// The frame of a selected signal is blue while a shunting route is being entered or shunt
// mode is on, else green.
vcl::TColor SelectionColor(const Host& host) {
    return host.Globals.ShuntMode != 0 || host.Globals.ShuntRouteEntry != 0 ? vcl::clBlue
                                                                            : vcl::clGreen;
}

// Which frame of a two-way mark a selected signal shows, by Orientation and whether the
// route entry has reached its destination (stage 2). Both variants share the table's shape.
enum class MarkFrame { None, First, Second, Whole };

struct MarkFrameRow {
    MarkFrame destination, other;
};

// Orientation 0 to 7; every other value frames the whole mark. First and Second are the
// two triangles' frames: right and left for the full control, left and shifted for the
// compact one.
MarkFrame TwoWayFrame(const std::array<MarkFrameRow, 8>& rows, std::int32_t orientation,
                      std::int16_t stage) {
    if (orientation < 0 || orientation >= static_cast<std::int32_t>(rows.size())) {
        return MarkFrame::Whole;
    }
    const MarkFrameRow& row = rows[static_cast<std::size_t>(orientation)];
    return stage == 2 ? row.destination : row.other;
}

// Which triangles a two-way mark shows: 0, 2 or 6 one, 1, 3 or 7 the other, else both.
enum class MarkTriangles { Right, Left, Both };

MarkTriangles TwoWayTriangles(std::int32_t orientation) {
    switch (orientation) {
    case 0:
    case 2:
    case 6:
        return MarkTriangles::Right;
    case 1:
    case 3:
    case 7:
        return MarkTriangles::Left;
    default:
        return MarkTriangles::Both;
    }
}

// How the two signal controls differ in route entry.
struct RouteRules {
    // The full control clears ShuntMode when a main signal of kind 1 to 3 starts a route.
    bool mainSignalsClearShuntMode;
    // The full control's two-way mark in orientation 2 or 3 can only start a route.
    bool twoWayMarkRestrictsDestination;
};

// A route click of either signal control: stage 0 makes the signal the start, stage 1 the
// destination, and any other stage only repaints. Kind 7, and kind 8 below orientation 2,
// cannot start a route; kinds 5, 7 and above start shunting routes ("-" instead of ".").
// A refused click changes nothing and does not repaint.
template <class Signal> void EnterRoute(Signal& signal, const RouteRules& rules) {
    Host& host = signal.host;
    const std::int32_t kind = signal.SignalKind;
    const std::int32_t orientation = signal.Orientation;
    // The menu may have put an accelerator mark in front of the identity caption; one
    // leading "&" is removed from the caption itself.
    std::string& caption = signal.IdentityItem->Caption;
    if (!caption.empty() && caption.front() == '&') {
        caption.erase(0, 1);
    }
    switch (host.Globals.RouteEntryStage) {
    case 0: {
        if ((kind == 8 && orientation < 2) || kind == 7) {
            return;
        }
        host.Globals.ShuntRouteEntry = kind == 5 || kind > 6 ? 1 : 0;
        if (rules.mainSignalsClearShuntMode && kind >= 1 && kind <= 3) {
            host.Globals.ShuntMode = 0;
        }
        const bool shunting = host.Globals.ShuntRouteEntry != 0 || host.Globals.ShuntMode != 0;
        host.CommandLine.Text += caption + (shunting ? "-" : ".");
        signal.Selected = true;
        host.Globals.RouteEntryStage = 1;
        host.CancelButton.Enabled = true;
        break;
    }
    case 1:
        if (rules.twoWayMarkRestrictsDestination && kind == 8 &&
            (orientation == 2 || orientation == 3)) {
            return;
        }
        host.CommandLine.Text += caption;
        host.ProcessButton.Enabled = true;
        host.PromptText.Text = kProcessPrompt;
        signal.Selected = true;
        host.Globals.RouteEntryStage = 2;
        break;
    default:
        break;
    }
    signal.Repaint();
}

// What both signal menus do alike before opening outside a route entry, once R is shown or
// hidden for the block signals (kinds 2 and 3): marks (kinds above 6) hide HaGT, R and SB;
// the others show HaGT, R from kind 4 except on kind 5, and SB while SbState is above 0. R
// is captioned by the shunt mode; SBE and SBA are enabled by SbState.
template <class Signal> void PrepareSignalItems(Signal& signal) {
    const std::int32_t kind = signal.SignalKind;
    if (kind > 6) {
        signal.HaGTItem->Visible = false;
        signal.RItem->Visible = false;
        signal.SBItem->Visible = false;
    } else {
        signal.HaGTItem->Visible = true;
        if (kind > 3) {
            signal.RItem->Visible = true;
        }
        if (kind == 5) {
            signal.RItem->Visible = false;
        }
        signal.SBItem->Visible = signal.SbState > 0;
    }
    signal.RItem->Caption = signal.host.Globals.ShuntMode != 0 ? "Z" : "R";
    signal.SBEItem->Enabled = signal.SbState != 0;
    signal.SBAItem->Enabled = signal.SbState != 0;
}

// Both controls start at 30, 42 with 60 by 34 pixels.
void SetSignalBounds(vcl::TGraphicControl& control) {
    control.Left = 30;
    control.Top = 42;
    control.Height = 34;
    control.Width = 60;
}

void ToggleShuntMode(Host& host) {
    host.Globals.ShuntMode = host.Globals.ShuntMode == 0 ? 1 : 0;
    host.ViewTable.Repaint(1);
}

void PrefixRouteCommand(Host& host) {
    host.CommandLine.Text = "F," + host.CommandLine.Text;
}

// The caption R gets at creation, before the first opening renames it.
std::string CreationShuntCaption(const Host& host) {
    return host.Globals.ShuntMode != 0 ? "R" : "F";
}

// The pieces of a main signal in one of its four layouts; m is MastLength.
struct MainSignalLayout {
    Box mast;
    std::optional<Box> foot; // layouts 1 and other, with a mast longer than 1
    Box markerBox;
    Box bandBar;
    Box plainBar;
    Box cap;
    std::array<vcl::TPoint, 6> band;
    Box lamp;
    std::optional<Box> stopBlock; // layouts 1 and other
    std::array<vcl::TPoint, 3> ee1;
    std::array<vcl::TPoint, 3> ee2;
    Box frame;
    bool other; // the layout of every Orientation but 1, 2 and 3
};

MainSignalLayout MainLayout(std::int32_t orientation, Integer m) {
    const std::optional<Box> noFoot;
    switch (orientation) {
    case 1:
        return {{10, 24, m + 9, 28},
                m > 1 ? std::optional<Box>(Box{10, 22, 12, 24}) : noFoot,
                {24, 22, 31, 30},
                {23, 8, 39, 12},
                {21, 8, 39, 12},
                {39, 5, 41, 15},
                {{{21, 8}, {21, 5}, {24, 5}, {30, 11}, {30, 14}, {27, 14}}},
                {11, 5, 21, 15},
                Box{21, 5, 28, 15},
                {{{30, 4}, {30, 14}, {23, 9}}},
                {{{23, 4}, {23, 14}, {30, 9}}},
                {11, 1, 41, 33},
                false};
    case 2:
        return {{3, 1, 8, m},
                noFoot,
                {1, 11, 9, 18},
                {22, 14, 26, 28},
                {22, 11, 26, 28},
                {19, 28, 29, 30},
                {{{28, 14}, {28, 11}, {25, 11}, {19, 17}, {19, 20}, {22, 20}}},
                {19, 1, 29, 11},
                std::nullopt,
                {{{19, 17}, {27, 17}, {23, 10}}},
                {{{19, 10}, {27, 10}, {23, 17}}},
                {1, 1, 33, 33},
                false};
    case 3:
        return {{36, 14, 41, m + 13},
                noFoot,
                {34, m, 43, m - 7},
                {20, 14, 24, 31},
                {20, 16, 24, 34},
                {17, 14, 27, 16},
                {{{26, 27}, {26, 24}, {23, 24}, {17, 30}, {17, 33}, {20, 33}}},
                {17, 34, 27, 44},
                std::nullopt,
                {{{17, 25}, {25, 25}, {21, 32}}},
                {{{17, 32}, {25, 32}, {21, 25}}},
                {10, 13, 42, 44},
                false};
    default:
        return {{30, 6, m + 29, 10},
                m > 1 ? std::optional<Box>(Box{30, 4, 32, 6}) : noFoot,
                {40, 4, 47, 12},
                {32, 22, 46, 26},
                {32, 22, 50, 26},
                {30, 19, 32, 29},
                {{{40, 22}, {40, 19}, {43, 19}, {49, 25}, {49, 29}, {46, 28}}},
                {50, 19, 60, 29},
                Box{43, 19, 50, 29},
                {{{41, 18}, {41, 28}, {48, 23}}},
                {{{48, 18}, {48, 28}, {41, 23}}},
                {29, 1, 59, 33},
                true};
    }
}

// Where a main signal's name starts, tw being the text's width.
vcl::TPoint MainNamePosition(std::int32_t orientation, Integer tw) {
    switch (orientation) {
    case 1:
        return Pt(43, 3);
    case 2:
        return Pt(24 - tw / 2, 30);
    case 3:
        return Pt(22 - tw / 2, 1);
    default:
        return Pt(28 - tw, 17);
    }
}

} // namespace

// ---- TSignal -------------------------------------------------------------------------------

TSignal::TSignal(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    SetSignalBounds(*this);
    BuildMenus(Description());
    RItem->Caption = CreationShuntCaption(host);
    OnClick = [this](vcl::TObject*) { RouteClick(); };
}

std::string TSignal::Identity() const {
    return IdentityText(AreaPrefix, "", ElementName);
}

void TSignal::IdentityClick() {
    ShowStatusLine("Signal " + AreaPrefix + ElementName + "  Index " + std::to_string(TableIndex));
}

void TSignal::SSClick() {
    AppendCommand(SignalKind > 1 ? "BS" : "SS", Identity(), Prompt::Write);
}

void TSignal::SEClick() {
    AppendCommand(SignalKind > 1 ? "BE" : "SE", Identity(), Prompt::Write);
}

void TSignal::RClick() {
    ToggleShuntMode(host);
}

void TSignal::FClick() {
    PrefixRouteCommand(host);
    RouteClick();
}

void TSignal::RouteClick() {
    EnterRoute(*this, {.mainSignalsClearShuntMode = true, .twoWayMarkRestrictsDestination = true});
}

void TSignal::PreparePopup() {
    const bool routeEntry = host.Globals.RouteEntryStage != 0;
    for (vcl::TMenuItem* item : {FPItem, DWegItem, UWegItem, MWItem, RouteAndereItem}) {
        item->Visible = routeEntry;
    }
    if (routeEntry) {
        // Captions and enabling keep what the last opening outside a route entry left.
        for (vcl::TMenuItem* item :
             {HaGTItem, RItem, FPUEItem, SBItem, StellenItem, AndereItem, TopFAItem, TopFHAItem}) {
            item->Visible = false;
        }
        return;
    }
    FPUEItem->Visible = true;
    StellenItem->Visible = SignalKind <= 2;
    const bool blockSignal = SignalKind == 2 || SignalKind == 3;
    for (vcl::TMenuItem* item : {RItem, FAItem, FHAItem, DHAItem, SSItem, SEItem}) {
        item->Visible = !blockSignal;
    }
    for (vcl::TMenuItem* item : {BHAItem, BSItem, BEItem}) {
        item->Visible = blockSignal;
    }
    PrepareSignalItems(*this);
    // Marks offer FA and FHA at the top instead of under Andere.
    const bool mark = SignalKind > 6;
    AndereItem->Visible = !mark;
    TopFAItem->Visible = mark;
    TopFHAItem->Visible = mark;
    EE1Item->Enabled = Ee1State != 0;
    EE2Item->Enabled = Ee2State != 0;
}

void TSignal::DrawElement(vcl::TCanvas& canvas) {
    DrawFrame(canvas, host.ShowSignal, vcl::clRed, vcl::clTeal);
    SetPenAndBrush(canvas, StateColor(StateBits));
    switch (SignalKind) {
    case 4:
    case 5:
        DrawTwoPartBar(canvas);
        break;
    case 6:
    case 7:
        DrawMark(canvas);
        break;
    case 8:
        DrawTwoWayMark(canvas);
        break;
    case 9:
        DrawBandSymbol(canvas);
        break;
    default:
        DrawMainSignal(canvas);
        break;
    }
    IdentityItem->Caption = Identity();
}

void TSignal::DrawMainSignal(vcl::TCanvas& canvas) const {
    const MainSignalLayout layout = MainLayout(Orientation, MastLength);
    // The mast and its foot in the StateBits color.
    Draw(canvas, layout.mast);
    if (layout.foot) {
        Draw(canvas, *layout.foot);
    }
    if (MarkBox) {
        canvas.Pen.Color = vcl::clBlack;
        canvas.Brush.Color = vcl::clGreen;
        Draw(canvas, layout.markerBox);
    }
    const vcl::TColor c = Aspect == 1 || Aspect == 2 ? vcl::clGreen : vcl::clRed;
    const bool bandShown =
        SignalKind > 0 && Aspect == 1 && (layout.other ? IndicatorState > 0 : IndicatorState == 1);
    if (bandShown) {
        SetPenAndBrush(canvas, DistantAspect == 0 ? vcl::clYellow : c);
        Draw(canvas, layout.bandBar);
        Draw(canvas, layout.cap);
        canvas.Polygon(layout.band);
        SetPenAndBrush(canvas, vcl::clGreen);
    } else {
        SetPenAndBrush(canvas, c);
        Draw(canvas, layout.plainBar);
        Draw(canvas, layout.cap);
    }
    const Box& lamp = layout.lamp;
    if (Aspect == 2) {
        SetPenAndBrush(canvas, vcl::clWhite);
        DrawEllipse(canvas, lamp.x1, lamp.y1, lamp.x2, lamp.y2);
    } else {
        DrawEllipse(canvas, lamp.x1, lamp.y1, lamp.x2, lamp.y2);
        if (Aspect == 3) {
            SetPenAndBrush(canvas, vcl::clWhite);
        }
        if (layout.stopBlock && SignalKind == 0 && Aspect != 1 && Ee1State != 2 && Ee2State != 2) {
            Draw(canvas, *layout.stopBlock);
        }
    }
    if (Ee1State == 2) {
        SetPenAndBrush(canvas, vcl::clWhite);
        canvas.Polygon(layout.ee1);
    }
    if (Ee2State == 2) {
        SetPenAndBrush(canvas, vcl::clYellow);
        canvas.Polygon(layout.ee2);
    }
    canvas.Brush.Color = vcl::clBlack;
    canvas.Font.Color = SbState == 2 ? vcl::clGreen : vcl::clRed;
    if (NameHighlight) {
        canvas.Brush.Color = vcl::clRed;
        canvas.Font.Color = vcl::clWhite;
    }
    const vcl::TPoint name = MainNamePosition(Orientation, canvas.TextWidth(ElementName));
    canvas.TextOut(name.X, name.Y, ElementName);
    if (Selected) {
        DrawFrameLine(canvas, SelectionColor(host), layout.frame);
    }
}

void TSignal::DrawTwoPartBar(vcl::TCanvas& canvas) const {
    const bool turned = Orientation == 1;
    const vcl::TColor a = SignalKind == 4 && Aspect != 3 ? vcl::clGreen : vcl::clRed;
    SetPenAndBrush(canvas, a);
    canvas.Font.Color = vcl::clRed;
    if (turned) {
        Draw(canvas, {30, 8, 39, 12});
        Draw(canvas, {39, 5, 41, 15});
    } else {
        Draw(canvas, {42, 22, 51, 26});
        Draw(canvas, {40, 19, 42, 29});
    }
    SetPenAndBrush(canvas, Aspect == 3 ? vcl::clWhite : vcl::clRed);
    if (turned) {
        Draw(canvas, {28, 8, 30, 12});
        Draw(canvas, {21, 5, 28, 15});
    } else {
        Draw(canvas, {51, 22, 53, 26});
        Draw(canvas, {53, 19, 60, 29});
    }
    canvas.Brush.Color = vcl::clBlack;
    if (turned) {
        canvas.TextOut(44, 3, ElementName);
    } else {
        DrawTextAt(canvas, 38 - Integer{canvas.TextWidth(ElementName)}, 17, ElementName);
    }
    if (Selected) {
        DrawFrameLine(canvas, SelectionColor(host),
                      turned ? Box{20, 1, 43, 33} : Box{38, 1, 60, 33});
    }
}

void TSignal::DrawMark(vcl::TCanvas& canvas) const {
    const Integer m = MastLength;
    const bool pointsRight = Orientation == 0;
    SetPenAndBrush(canvas, vcl::clGreen);
    if (pointsRight) {
        canvas.Polygon(std::array{Pt(m + 20, 18), Pt(m + 20, 31), Pt(m + 32, 25)});
    } else {
        canvas.Polygon(std::array{Pt(2, 9), Pt(14, 2), Pt(14, 15)});
    }
    // A start mark is framed while it is the chosen start, a destination mark once the
    // route is complete.
    const std::int16_t stage = host.Globals.RouteEntryStage;
    if (Selected && ((SignalKind == 6 && stage == 1) || (SignalKind == 7 && stage == 2))) {
        const vcl::TColor color = SignalKind == 7 ? SelectionColor(host) : vcl::clGreen;
        DrawFrameLine(canvas, color, pointsRight ? Box{m + 18, 1, m + 33, 33} : Box{1, 1, 17, 33});
    }
    if (pointsRight) {
        DrawMarkName(canvas, 0, 19);
    } else {
        DrawMarkName(canvas, 2, 3);
    }
}

void TSignal::DrawMarkName(vcl::TCanvas& canvas, Integer xOffset, Integer y) const {
    canvas.Font.Color = LabelColor(IndicatorState);
    canvas.Brush.Color = vcl::clBlack;
    if (IndicatorState > 0) {
        DrawTextAt(canvas, (Integer{Width} - canvas.TextWidth(ElementName)) / 2 + xOffset, y,
                   ElementName);
    }
}

void TSignal::DrawTwoWayMark(vcl::TCanvas& canvas) const {
    const Integer m = MastLength;
    SetPenAndBrush(canvas, vcl::clBlue);
    const MarkTriangles triangles = TwoWayTriangles(Orientation);
    if (triangles != MarkTriangles::Left) {
        canvas.Polygon(std::array{Pt(m + 20, 2), Pt(m + 20, 15), Pt(m + 32, 9)});
    }
    if (triangles != MarkTriangles::Right) {
        canvas.Polygon(std::array{Pt(2, 9), Pt(14, 2), Pt(14, 15)});
    }
    if (Selected) {
        // First: the right mark, second: the left mark.
        static constexpr std::array<MarkFrameRow, 8> kFrames{{
            {MarkFrame::First, MarkFrame::None},
            {MarkFrame::Second, MarkFrame::None},
            {MarkFrame::None, MarkFrame::First},
            {MarkFrame::None, MarkFrame::Second},
            {MarkFrame::Second, MarkFrame::First},
            {MarkFrame::First, MarkFrame::Second},
            {MarkFrame::First, MarkFrame::First},
            {MarkFrame::Second, MarkFrame::Second},
        }};
        const Integer right = Integer{Width} - 1;
        const Integer bottom = Integer{Height} - 1;
        switch (TwoWayFrame(kFrames, Orientation, host.Globals.RouteEntryStage)) {
        case MarkFrame::None:
            break;
        case MarkFrame::First:
            DrawFrameLine(canvas, vcl::clBlue, {m + 18, 1, right, bottom});
            break;
        case MarkFrame::Second:
            DrawFrameLine(canvas, vcl::clBlue, {1, 1, 16, bottom});
            break;
        case MarkFrame::Whole:
            DrawFrameLine(canvas, vcl::clBlue, {1, 1, right, bottom});
            break;
        }
    }
    DrawMarkName(canvas, 0, 3);
}

void TSignal::DrawBandSymbol(vcl::TCanvas& canvas) const {
    SetPenAndBrush(canvas, DistantAspect > 0 ? vcl::clGreen : vcl::clYellow);
    switch (Orientation) {
    case 1:
        Draw(canvas, {6, 3, 19, 7});
        Draw(canvas, {18, 0, 20, 10});
        canvas.Polygon(std::array{Pt(1, 3), Pt(1, 0), Pt(4, 0), Pt(10, 6), Pt(10, 9), Pt(7, 9)});
        break;
    case 2:
        Draw(canvas, {3, 6, 7, 19});
        Draw(canvas, {0, 18, 10, 20});
        canvas.Polygon(std::array{Pt(10, 4), Pt(10, 1), Pt(6, 1), Pt(0, 7), Pt(0, 10), Pt(4, 10)});
        break;
    case 3:
        Draw(canvas, {3, 2, 7, 15});
        Draw(canvas, {0, 0, 10, 2});
        canvas.Polygon(
            std::array{Pt(10, 12), Pt(10, 9), Pt(6, 9), Pt(0, 15), Pt(0, 18), Pt(4, 18)});
        break;
    default:
        Draw(canvas, {1, 3, 15, 7});
        Draw(canvas, {1, 0, 3, 10});
        canvas.Polygon(
            std::array{Pt(10, 3), Pt(10, 0), Pt(13, 0), Pt(19, 6), Pt(19, 9), Pt(16, 9)});
        break;
    }
}

// ---- TSignalB ------------------------------------------------------------------------------

namespace {

// The compact symbol's triangles; "shifted" is the right one moved m pixels further right.
using Triangle = std::array<vcl::TPoint, 3>;
constexpr Triangle kLeftTriangle{{{1, 9}, {13, 3}, {13, 15}}};
constexpr Triangle kRightTriangle{{{2, 3}, {14, 9}, {2, 15}}};
constexpr Triangle kUpTriangle{{{7, 3}, {1, 15}, {13, 15}}};
constexpr Triangle kDownTriangle{{{1, 3}, {13, 3}, {7, 15}}};

Triangle ShiftedRightTriangle(Integer m) {
    return {Pt(m + 2, 3), Pt(m + 14, 9), Pt(m + 2, 15)};
}

// Filled, or an outline while SbState is 2; the corners are the same.
void DrawTriangle(vcl::TCanvas& canvas, const Triangle& corners, bool outline) {
    if (outline) {
        DrawClosedLine(canvas, corners);
    } else {
        canvas.Polygon(corners);
    }
}

void DrawSixCorners(vcl::TCanvas& canvas, std::int32_t orientation) {
    if (orientation == 1) {
        canvas.Polygon(std::array{Pt(4, 6), Pt(8, 3), Pt(13, 3), Pt(13, 15), Pt(8, 15), Pt(4, 12)});
    } else {
        canvas.Polygon(std::array{Pt(2, 3), Pt(7, 3), Pt(11, 6), Pt(11, 12), Pt(7, 15), Pt(2, 15)});
    }
}

constexpr Box kSmallFrame{1, 1, 16, 18};
constexpr Box kWideFrame{1, 1, 20, 18};

} // namespace

TSignalB::TSignalB(vcl::TComponent* AOwner, Host& host) : TElementControl(AOwner, host) {
    SetSignalBounds(*this);
    BuildMenus(Description());
    RItem->Caption = CreationShuntCaption(host);
    OnClick = [this](vcl::TObject*) { RouteClick(); };
}

std::string TSignalB::Identity() const {
    return IdentityText(AreaPrefix, "", ElementName);
}

void TSignalB::RClick() {
    ToggleShuntMode(host);
}

void TSignalB::FClick() {
    PrefixRouteCommand(host);
    RouteClick();
}

void TSignalB::RouteClick() {
    // Kind 8 takes part only while the host enables it; until then a click does nothing.
    if (SignalKind == 8 && host.Globals.SignalKind8Enabled == 0) {
        return;
    }
    EnterRoute(*this,
               {.mainSignalsClearShuntMode = false, .twoWayMarkRestrictsDestination = false});
}

void TSignalB::PreparePopup() {
    if (host.Globals.RouteEntryStage != 0) {
        // FA keeps what the last opening outside a route entry left.
        HaGTItem->Visible = false;
        RItem->Visible = false;
        SBItem->Visible = false;
        AndereItem->Visible = true;
        return;
    }
    AndereItem->Visible = false;
    const bool blockSignal = SignalKind == 2 || SignalKind == 3;
    RItem->Visible = !blockSignal;
    FAItem->Visible = !blockSignal;
    PrepareSignalItems(*this);
}

void TSignalB::DrawElement(vcl::TCanvas& canvas) {
    SetPenAndBrush(canvas, vcl::clRed);
    const bool outline = SbState == 2;
    const vcl::TColor selection = SelectionColor(host);
    switch (SignalKind) {
    case 1:
        if (Aspect == 1) {
            SetPenAndBrush(canvas, vcl::clGreen);
        }
        DrawTriangle(canvas, Orientation == 1 ? kLeftTriangle : kRightTriangle, outline);
        if (Selected) {
            DrawFrameLine(canvas, selection, kSmallFrame);
        }
        break;
    case 2:
    case 3:
        if (Aspect == 1) {
            SetPenAndBrush(canvas, vcl::clGreen);
        }
        DrawTriangle(canvas,
                     Orientation == 1   ? kLeftTriangle
                     : Orientation == 2 ? kUpTriangle
                     : Orientation == 3 ? kDownTriangle
                                        : kRightTriangle,
                     outline);
        if (Selected) {
            DrawFrameLine(canvas, selection, kSmallFrame);
        }
        break;
    case 4:
        SetPenAndBrush(canvas, Aspect == 3 ? vcl::clWhite : vcl::clRed);
        DrawSixCorners(canvas, Orientation);
        if (Selected) {
            DrawFrameLine(canvas, selection, kWideFrame);
        }
        break;
    case 5:
        // Shown only while kind-8 signals are enabled or the signal shows aspect 3.
        if (host.Globals.SignalKind8Enabled != 0 || Aspect == 3) {
            SetPenAndBrush(canvas, Aspect == 3 ? vcl::clWhite : vcl::clRed);
            DrawSixCorners(canvas, Orientation);
            if (Selected) {
                DrawFrameLine(canvas, vcl::clBlue, kSmallFrame);
            }
        }
        break;
    case 6:
    case 7:
        SetPenAndBrush(canvas, vcl::clBlue);
        canvas.Polygon(Orientation == 1 ? kLeftTriangle : kRightTriangle);
        if (Selected) {
            DrawFrameLine(canvas, selection, kSmallFrame);
        }
        break;
    case 8:
        if (host.Globals.SignalKind8Enabled != 0) {
            DrawTwoWayMark(canvas);
        }
        break;
    default:
        DrawMainSignal(canvas);
        if (Selected) {
            DrawFrameLine(canvas, selection, kWideFrame);
        }
        break;
    }
    IdentityItem->Caption = Identity();
}

void TSignalB::DrawTwoWayMark(vcl::TCanvas& canvas) const {
    const Integer m = MastLength;
    SetPenAndBrush(canvas, vcl::clBlue);
    switch (TwoWayTriangles(Orientation)) {
    case MarkTriangles::Right:
        canvas.Polygon(kRightTriangle);
        break;
    case MarkTriangles::Left:
        canvas.Polygon(kLeftTriangle);
        break;
    case MarkTriangles::Both:
        canvas.Polygon(kLeftTriangle);
        canvas.Polygon(ShiftedRightTriangle(m));
        break;
    }
    if (!Selected) {
        return;
    }
    // First: the left frame, second: the shifted one.
    static constexpr std::array<MarkFrameRow, 8> kFrames{{
        {MarkFrame::First, MarkFrame::None},
        {MarkFrame::First, MarkFrame::None},
        {MarkFrame::None, MarkFrame::Second},
        {MarkFrame::None, MarkFrame::Second},
        {MarkFrame::First, MarkFrame::Second},
        {MarkFrame::Second, MarkFrame::First},
        {MarkFrame::Second, MarkFrame::Second},
        {MarkFrame::First, MarkFrame::First},
    }};
    switch (TwoWayFrame(kFrames, Orientation, host.Globals.RouteEntryStage)) {
    case MarkFrame::None:
        break;
    case MarkFrame::First:
        DrawFrameLine(canvas, vcl::clBlue, kSmallFrame);
        break;
    case MarkFrame::Second:
        DrawFrameLine(canvas, vcl::clBlue, {m + 1, 1, m + 16, 18});
        break;
    case MarkFrame::Whole:
        DrawFrameLine(canvas, vcl::clBlue, {1, 1, m + 16, 18});
        break;
    }
}

void TSignalB::DrawMainSignal(vcl::TCanvas& canvas) const {
    const bool left = Orientation == 1;
    const Triangle triangle = left ? kLeftTriangle : Triangle{{{8, 3}, {20, 9}, {8, 15}}};
    const Box square = left ? Box{13, 3, 19, 16} : Box{2, 3, 8, 16};
    const std::array<vcl::TPoint, 5> pentagon =
        left ? std::array<vcl::TPoint, 5>{{{1, 9}, {13, 3}, {19, 3}, {19, 15}, {13, 15}}}
             : std::array<vcl::TPoint, 5>{{{2, 3}, {8, 3}, {20, 9}, {8, 15}, {2, 15}}};
    const bool outline = SbState == 2;
    switch (Aspect) {
    case 1:
        SetPenAndBrush(canvas, vcl::clGreen);
        if (outline) {
            DrawClosedLine(canvas, triangle);
            Draw(canvas, square);
        } else {
            canvas.Polygon(pentagon);
        }
        break;
    case 2:
        DrawTriangle(canvas, triangle, outline);
        break;
    case 3:
        DrawTriangle(canvas, triangle, outline);
        SetPenAndBrush(canvas, vcl::clWhite);
        Draw(canvas, square);
        break;
    default:
        if (Ee1State == 1 || Ee2State == 1) {
            DrawTriangle(canvas, triangle, outline);
        } else if (outline) {
            DrawClosedLine(canvas, triangle);
            Draw(canvas, square);
        } else {
            canvas.Polygon(pentagon);
        }
        break;
    }
}

} // namespace zolt
