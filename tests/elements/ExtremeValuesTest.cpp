/*
 * Sets size and position fields of many element classes to values near the ends of the 32-bit
 * range and checks the coordinates that come out of painting and hit testing. A table pairs a
 * class name and field values with one drawing operation; the first test builds the control from
 * them, paints it and looks for that operation among the recorded ones. The second test presses
 * the mouse near a crossing that lies close to either end of the range and counts the popups that
 * follow.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/BahnUG.h>

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every formula on fields computes as the platform's 32-bit integers do: each sum,
// difference and product wraps round in two's complement and div truncates toward zero, so
// a difference that wraps is halved as wrapped. The expected values below are the formulas'
// results in that arithmetic.

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;

// Signed overflow is undefined in C++, so an expected value that has wrapped is written from the
// opposite limit. Width kMin makes W - 1 equal to kMax, and MastLength kMax makes m + 29 equal to
// kMin + 28.
constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

constexpr TColor kYellow = vcl::clYellow;
constexpr TColor kWhite = vcl::clWhite;
constexpr TColor kBlack = vcl::clBlack;
constexpr TColor kRed = vcl::clRed;
constexpr TColor kBlue = vcl::clBlue;
constexpr TColor kSilver = vcl::clSilver;

// Builds a single line operation with its start point included, so that it can be searched for
// among a paint's operations.
DrawOp LineTo(vcl::TPoint from, vcl::TPoint to, TColor pen, std::int32_t width) {
    return vcl::LineToOp{from, to, {pen, width}};
}

// Worked example: with Width kMin and a text 6 wide, -2147483648 - 6 wraps to 2147483642, and half
// of that is the expected x 1073741821. Arithmetic in wider integers would give -1073741827
// instead. With Width kMin + 6 the difference is exactly INT32_MIN, nothing wraps and the half
// stays negative at -1073741824, so neighbouring rows pin down the point where the sign flips.
struct ExtremeCase {
    // Appears in the failure message only and has no influence on the result, so it has to be kept
    // in step with the row by hand.
    const char* formula;
    const char* className;
    // Field names with their values; some rows add a second list, as those with SignalKind8Enabled
    // do.
    ElementState state;
    // A row checks one operation and says nothing about the others or their order. In the slim
    // step label, LeftY INT32_MAX minus RightY INT32_MIN wraps to -1, so A is 7 and the text lands
    // at y 1.
    DrawOp expected; // among the paint's ops
};

// Widens a field value to 64 bits for the state list. A sum such as kMin + 5 is still computed in
// 32 bits before the call, so it must stay in range there.
std::int64_t I(std::int32_t v) {
    return v;
}

// The line controls draw at fixed places whatever their fields; every other class has its
// size- and position-dependent formulas here.
const ExtremeCase kCases[] = {
    // Signal marks: the name at (Width - TW) div 2, TW = 6 for "A".
    {"kind 6 name: (W - TW) div 2 with W - TW wrapping",
     "TSignal",
     {{{"SignalKind", I(6)}, {"IndicatorState", I(1)}, {"Width", I(kMin)}}},
     Text(1073741821, 19, "A", kRed, kBlack)},
    {"kind 6 name: W - TW wraps to INT32_MAX",
     "TSignal",
     {{{"SignalKind", I(6)}, {"IndicatorState", I(1)}, {"Width", I(kMin + 5)}}},
     Text(1073741823, 19, "A", kRed, kBlack)},
    {"kind 6 name: W - TW is INT32_MIN, no wrap",
     "TSignal",
     {{{"SignalKind", I(6)}, {"IndicatorState", I(1)}, {"Width", I(kMin + 6)}}},
     Text(-1073741824, 19, "A", kRed, kBlack)},
    {"kind 6 name at the top of the range",
     "TSignal",
     {{{"SignalKind", I(6)}, {"IndicatorState", I(1)}, {"Width", I(kMax)}}},
     Text(1073741820, 19, "A", kRed, kBlack)},
    {"kind 7 name pointing left: (W - TW) div 2 + 2",
     "TSignal",
     {{{"SignalKind", I(7)}, {"IndicatorState", I(1)}, {"Orientation", I(1)}, {"Width", I(kMin)}}},
     Text(1073741823, 3, "A", kRed, kBlack)},
    {"kind 8 name: (W - TW) div 2",
     "TSignal",
     {{{"SignalKind", I(8)}, {"IndicatorState", I(1)}, {"Width", I(kMin)}}},
     Text(1073741821, 3, "A", kRed, kBlack)},
    {"kind 8 frame of the same control: W - 1",
     "TSignal",
     {{{"SignalKind", I(8)},
       {"IndicatorState", I(1)},
       {"Selected", true},
       {"Orientation", I(9)},
       {"Width", I(kMin)}}},
     LineTo({1, 1}, {kMax, 1}, kBlue, 2)},
    {"main signal mast: m + 29",
     "TSignal",
     {{{"MastLength", I(kMax)}}},
     Rect(30, 6, kMin + 28, 10, kYellow, kYellow)},
    {"slim two-way mark: the right triangle m pixels further right",
     "TSignalB",
     {{{"SignalKind", I(8)}, {"Orientation", I(4)}, {"MastLength", I(kMax - 1)}},
      {{"SignalKind8Enabled", 1}}},
     Poly({{kMin, 3}, {kMin + 12, 9}, {kMin, 15}}, kBlue, kBlue)},
    {"slim two-way mark: its frame from m + 1 to m + 16",
     "TSignalB",
     {{{"SignalKind", I(8)},
       {"Orientation", I(4)},
       {"Selected", true},
       {"MastLength", I(kMax - 1)}},
      {{"SignalKind8Enabled", 1}}},
     LineTo({kMax, 1}, {kMin + 14, 1}, kBlue, 2)},
    // Main track.
    {"white bar: W - 1",
     "THauptgleis",
     {{{"FigureMode", I(1)}, {"Width", I(kMin)}}},
     Rect(0, 4, kMax, 8, kWhite, kWhite)},
    {"right arrow: W - 17 and W - 23",
     "THauptgleis",
     {{{"ArrowRight", true}, {"Width", I(kMin + 5)}}},
     Poly({{kMax - 11, 6}, {kMax - 17, 2}, {kMax - 17, 9}}, vcl::clGreen, kSilver)},
    {"train number: W div 3 when W > 81",
     "THauptgleis",
     {{{"TrainNumber", std::string("7")}, {"Width", I(kMax)}}},
     Text(715827882, 0, " 7 ", kWhite, kBlack)},
    {"train number: W div 4 otherwise, truncated toward zero",
     "THauptgleis",
     {{{"TrainNumber", std::string("7")}, {"Width", I(kMin + 3)}}},
     Text(-536870911, 0, " 7 ", kWhite, kBlack)},
    {"vertical train number: H div 3",
     "THauptgleis",
     {{{"FigureMode", I(3)}, {"TrainNumber", std::string("7")}, {"Height", I(kMin)}}},
     Text(0, -715827882, " 7 ", kWhite, kBlack)},
    {"slim vertical train number: Round(H / 3) - 7",
     "THauptgleisB",
     {{{"FigureMode", I(3)}, {"TrainNumber", std::string("7")}, {"Height", I(kMin)}}},
     Text(0, -715827890, " 7 ", kWhite, kBlack)},
    {"slim train number: Round(W / 3) - 7",
     "THauptgleisB",
     {{{"TrainNumber", std::string("7")}, {"Width", I(kMax)}}},
     Text(715827875, 0, " 7 ", kWhite, kBlack)},
    // Track.
    {"bar: L - 1", "TGleis", {{{"TrackLength", I(kMin)}}}, Rect(0, 6, kMax, 10, kYellow, kYellow)},
    {"step label: K div 3, truncated toward zero",
     "TGleis",
     {{{"ShapeCode", I(5)}, {"BendX", I(kMin)}}},
     Text(-715827882, 2, " 1 ", kWhite, kBlack)},
    {"bend to the left: X1 = L - K + 5 wraps round and back",
     "TGleis",
     {{{"ShapeCode", I(7)}, {"TrackLength", I(kMax)}, {"BendX", I(kMin)}}},
     Poly({{0, 7}, {0, 10}, {2, 6}, {kMax, 6}, {kMax, 9}, {4, 9}, {4, 10}, {4, 7}}, kYellow,
          kYellow)},
    {"slim step label: A - 6 with A = F - E + 8",
     "TGleisB",
     {{{"ShapeCode", I(5)}, {"LeftY", I(kMax)}, {"RightY", I(kMin)}}},
     Text(0, 1, " 1 ", kWhite, kBlack)},
    // Turnouts; the name "1" is 6 pixels wide, so hw is 3.
    {"label: a - hw",
     "TWeiche",
     {{{"PointsOffset", I(kMin)}}},
     Text(kMax - 2, 0, " 1 ", kYellow, kBlack)},
    {"main-track line: y = 40 n, the product wrapping",
     "TWeiche",
     {{{"ShapeCode", I(1)}, {"BranchRows", I(53687092)}}},
     Text(17, -2147483611, " 1 ", kYellow, kBlack)},
    {"crossing: X = W - max(b, c) - 9",
     "TWeiche",
     {{{"ShapeCode", I(8)}, {"Width", I(kMin)}}},
     Text(kMax - 63, 45, " 1 ", kYellow, kBlack)},
    {"slim approach on the bottom line: H - 2",
     "TWeicheB",
     {{{"ShapeCode", I(1)}, {"Height", I(kMin)}}},
     LineTo({-1, kMax - 1}, {20, kMax - 1}, kYellow, 2)},
    // Other elements.
    {"scale bar end tick: W - 1",
     "TSonst",
     {{{"ElementKind", I(2)}, {"Width", I(kMin)}}},
     LineTo({kMax, 1}, {kMax, 6}, kWhite, 2)},
    {"arrow head: W - 3 then W - 6",
     "TSonst",
     {{{"ElementKind", I(5)}, {"SizeCode", I(0)}, {"Width", I(kMin + 3)}}},
     LineTo({kMin, 3}, {kMax - 2, 0}, kSilver, 1)},
    {"slim scale bar end tick: W - 1",
     "TSonstB",
     {{{"ElementKind", I(2)}, {"Width", I(kMin)}}},
     LineTo({kMax, 1}, {kMax, 5}, kWhite, 1)},
    // Level crossings.
    {"right \"FÜ\" triangle: X0 + 18 and X0 + 24",
     "TBahnUG",
     {{{"ShapeFlags", I(16)}, {"CrossingX", I(kMax)}}},
     Poly({{kMin + 17, 30}, {kMin + 23, 26}, {kMin + 23, 34}}, kYellow, kYellow)},
    {"track right of the road: TrackRight - 1",
     "TBahnUG",
     {{{"TrackRight", I(kMin)}}},
     Rect(18, 40, kMax, 44, kYellow, kYellow)},
    {"slim kilometre text: X0 + 5 - half its width",
     "TBahnUGB",
     {{{"CrossingX", I(kMin + 3)}}},
     Text(kMax - 6, 52, " km  ", vcl::FontState{"Arial", 8, kYellow, {}}, kBlack)},
};

// The classes are found by name, so one loop covers normal and slim controls alike. A row that
// fails does not stop the rows after it.
TEST(ExtremeValuesTest, EveryFormulaWrapsAsThePlatformsIntegers) {
    // One host serves all rows, so whatever a row changes in it is still there for the next one.
    TestHost host;
    for (const ExtremeCase& c : kCases) {
        const ElementClassDescription& d = ClassNamed(c.className);
        const auto control = Created(d, host, c.state);
        // Operations are compared as text, which lets a failure print the wanted operation next to
        // the complete list that was painted.
        const std::vector<std::string> ops = Described(PaintOps(*control));
        EXPECT_TRUE(std::find(ops.begin(), ops.end(), vcl::Describe(c.expected)) != ops.end())
            << c.className << ", " << c.formula << ": expected " << vcl::Describe(c.expected)
            << " among\n"
            << ::testing::PrintToString(ops);
    }
}

// The crossing's hit areas are formulas on CrossingX like its drawing.
TEST(ExtremeValuesTest, CrossingHitAreasWrapAsThePlatformsIntegers) {
    // The rows with y 40 test the bound at X0 + 20 and those with y 10 the bound at X0 - 10, each
    // once just inside the range and once wrapped. For crossingX kMax - 5 the sum wraps to kMin +
    // 14, so even a press at kMax lies beyond it.
    const struct {
        std::int32_t crossingX, x, y;
        bool opens;
    } cases[] = {
        {kMax - 25, kMax - 10, 40, true}, // X0 + 20 is INT32_MAX - 5
        {kMax - 5, kMax, 40, false},      // X0 + 20 wraps below every X
        {kMin + 5, kMin + 10, 10, false}, // X0 - 10 wraps above every X
        {kMin + 15, kMin + 10, 10, true}, // X0 - 10 is INT32_MIN + 5
    };
    TestHost host;
    // The same crossing is moved from row to row; hit testing has to follow CrossingX without a
    // paint in between.
    TBahnUG crossing(nullptr, host);
    for (const auto& c : cases) {
        // A new interface for each row starts with no popups, so the count below belongs to this
        // press alone. It is declared before the scope object, which is therefore destroyed first.
        ScriptedUserInterface ui;
        const vcl::ScopedUserInterface scoped(ui);
        crossing.CrossingX = c.crossingX;
        crossing.MouseDown(vcl::TMouseButton::mbLeft, {}, c.x, c.y);
        // A hit opens exactly one popup and a miss none; the message gives the crossing's position
        // and the pressed x.
        EXPECT_EQ(ui.Popups.size(), c.opens ? 1u : 0u) << c.crossingX << " " << c.x;
    }
}

} // namespace
} // namespace zolt::test
