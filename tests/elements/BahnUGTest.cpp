/*
 * Compares what TBahnUG and TBahnUGB paint, and how TBahnUG answers menu clicks and mouse presses,
 * with exact expected values. Small builders return the drawing operations of one piece of the
 * figure, and the tests join them with Concat in painting order, so a changed order fails just
 * like a changed coordinate. The fixtures give each test a fresh TestHost and control; a test sets
 * fields, calls PaintOps and compares. Painting has side effects: it fills the identity captions
 * and may rewrite CrossingState, so captions must be read after a paint and the state set again
 * before the next one.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/BahnUG.h>

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;
using Ops = std::vector<DrawOp>;

constexpr TColor kYellow = vcl::clYellow;
constexpr TColor kRed = vcl::clRed;
constexpr TColor kBlack = vcl::clBlack;
constexpr TColor kWhite = vcl::clWhite;

vcl::FontState Arial(std::int32_t size, TColor color, bool bold) {
    return {"Arial", size, color, {bold, false, false}};
}

// The pieces of a crossing at CrossingX 30 whose track ends at TrackRight 80, outline
// pen 2 pixels wide.
Ops UpperClosing(TColor c = kYellow) {
    // The ends 31 and 47 lie 1 and 17 pixels right of CrossingX 30, on the two road edges. The
    // lower closing line uses the same ends.
    return Line(31, 21, 47, 21, c, 2);
}
Ops LowerClosing(TColor c = kYellow) {
    return Line(31, 63, 47, 63, c, 2);
}
Ops RoadEdges(TColor c = kYellow) {
    return Concat({Line(31, 20, 31, 63, c, 2), Line(47, 20, 47, 63, c, 2)});
}
// One dash of 4 pixels for each top. The full set 24, 32, 40, 48, 56 has a step of 8, so dashes
// and gaps are equally long. A barrier takes the place of some of them, which is why the caller
// passes the tops.
Ops Dashes(std::vector<std::int32_t> tops, TColor c = kYellow) {
    Ops ops;
    for (const std::int32_t top : tops) {
        const Ops dash = Line(39, top, 39, top + 4, c, 2);
        // Line returns a list of operations rather than a single one, so the lists are strung
        // together.
        ops.insert(ops.end(), dash.begin(), dash.end());
    }
    return ops;
}
Ops UpperBarrier(TColor c) {
    // Box, crosspiece and stem share one color, so the outline color also fills the symbol. The
    // box spans 30 to 36 and the stem reaches up to 25, which covers the dashes at 24 and 32.
    return Concat({{vcl::RectangleOp{{36, 30}, {43, 36}, {c, 2}, {c}}},
                   Line(36, 25, 41, 25, c, 2),
                   Line(39, 30, 39, 25, c, 2)});
}
Ops LowerBarrier(TColor c) {
    return Concat({{vcl::RectangleOp{{36, 49}, {43, 55}, {c, 2}, {c}}},
                   Line(36, 59, 41, 59, c, 2),
                   Line(39, 59, 39, 54, c, 2)});
}
Ops Track(TColor c = kYellow) {
    // Two pieces with a gap from 30 to 48 for the road. The right piece ends at 79, one less than
    // TrackRight 80. The color comes from StateBits and is independent of the outline color.
    return {Rect(0, 40, 30, 44, c, c), Rect(48, 40, 79, 44, c, c)};
}
Ops OpenBar() {
    return {Rect(29, 39, 48, 45, kBlack, kWhite)};
}
Ops ClosedBar(TColor track = kYellow) {
    // Five operations: one rectangle and two lines of two operations each. Tests that look at the
    // end of a paint count on this number. The filling follows the track color, the two border
    // lines stay black.
    return Concat({{Rect(30, 40, 50, 44, track, track)},
                   Line(28, 39, 51, 39, kBlack, 2),
                   Line(28, 45, 51, 45, kBlack, 2)});
}
// " 1 " is 18 pixels wide in the recorder's metric: x = 30 + 9 - 9.
Ops Label(TColor font, TColor brush = kBlack) {
    return {Text(30, 3, " 1 ", Arial(10, font, true), brush)};
}

// Places the crossing where the builders above expect it. Other fields keep the defaults of the
// control, among them the name that gives "10U1A".
class CrossingTest : public ::testing::Test {
protected:
    CrossingTest() {
        crossing.CrossingX = 30;
        crossing.TrackRight = 80;
    }

    // Declared before the control, which is constructed with a reference to it. Members are
    // destroyed in reverse order, so the host outlives the control.
    TestHost host;
    TBahnUG crossing{nullptr, host};
};

TEST_F(CrossingTest, DefaultsBeforeAndAfterTheFirstPaint) {
    EXPECT_EQ(crossing.PopupMenu, nullptr) << "the control opens its menus itself";
    // "xx" is a placeholder until the first paint writes the identities, as the end of this test
    // shows.
    EXPECT_EQ(crossing.CrossingIdentityItem->Caption, "xx");
    EXPECT_EQ(crossing.LabelIdentityItem->Caption, "xx");
    // Width and height of 0 do not keep the paint below from drawing the complete figure.
    EXPECT_EQ(crossing.Width, 0);
    EXPECT_EQ(crossing.Height, 0);

    EXPECT_EQ(PaintOps(crossing), Concat({UpperClosing(), LowerClosing(), RoadEdges(),
                                          Dashes({24, 32, 40, 48, 56}), Track(), Label(kYellow)}));
    EXPECT_EQ(crossing.CrossingIdentityItem->Caption, "10U1A");
    EXPECT_EQ(crossing.LabelIdentityItem->Caption, "10U1");
}

// The comparison covers the whole list of operations, so a piece that should be absent has to be
// left out of expected.
struct FigureCase {
    const char* name;
    std::int32_t shapeFlags;
    Ops expected; // with StateBits 0 and CrossingState 0 before the paint

    friend void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the parameter through WithParamInterface because CrossingTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class CrossingFigureTest : public CrossingTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(CrossingFigureTest, ClosingLinesBarriersDashesAndLabel) {
    // Of the low bits, 2 alone leaves the upper closing line and 8 alone the lower one; 0 and 6
    // give both, 4 gives none. Bit value 1 adds a barrier where a closing line is drawn, except
    // for -1. The upper barrier leaves the dashes 48 and 56, the lower one 24 and 32, so either
    // removes the dash at 40 and both together remove all five.
    crossing.ShapeFlags = GetParam().shapeFlags;
    EXPECT_EQ(PaintOps(crossing), GetParam().expected);
}

// Bit value 1 turns CrossingState 0 into 7: the closed bar with a yellow label.
INSTANTIATE_TEST_SUITE_P(
    ShapeFlags, CrossingFigureTest,
    ::testing::Values(
        FigureCase{"BothBarriers1", 1,
                   Concat({UpperClosing(), LowerClosing(), RoadEdges(), UpperBarrier(kYellow),
                           LowerBarrier(kYellow), Track(), ClosedBar(), Label(kYellow)})},
        FigureCase{"UpperClosingOnly2", 2,
                   Concat({UpperClosing(), RoadEdges(), Dashes({24, 32, 40, 48, 56}), Track(),
                           Label(kYellow)})},
        FigureCase{"UpperBarrier3", 3,
                   Concat({UpperClosing(), RoadEdges(), UpperBarrier(kYellow), Dashes({48, 56}),
                           Track(), ClosedBar(), Label(kYellow)})},
        FigureCase{"NoClosingNoLabel4", 4,
                   Concat({RoadEdges(), Dashes({24, 32, 40, 48, 56}), Track()})},
        FigureCase{"LowerClosingOnly8", 8,
                   Concat({LowerClosing(), RoadEdges(), Dashes({24, 32, 40, 48, 56}), Track()})},
        FigureCase{"LowerBarrier9", 9,
                   Concat({LowerClosing(), RoadEdges(), LowerBarrier(kYellow), Dashes({24, 32}),
                           Track(), ClosedBar()})},
        FigureCase{"BothClosingFor6", 6,
                   Concat({UpperClosing(), LowerClosing(), RoadEdges(),
                           Dashes({24, 32, 40, 48, 56}), Track()})},
        FigureCase{"HighBitsAboveTheMarks", 0x40 | 2,
                   Concat({UpperClosing(), RoadEdges(), Dashes({24, 32, 40, 48, 56}), Track(),
                           Label(kYellow)})},
        FigureCase{"AllBits", -1,
                   Concat({UpperClosing(),
                           LowerClosing(),
                           RoadEdges(),
                           Dashes({24, 32, 40, 48, 56}),
                           Track(),
                           ClosedBar(),
                           {Poly({{48, 30}, {54, 26}, {54, 34}}, kYellow, kYellow),
                            Text(57, 23, "FÜ", {"MS Sans Serif", 8, kYellow, {}}, kBlack),
                            Poly({{21, 49}, {29, 53}, {21, 57}}, kYellow, kYellow),
                            Text(9, 47, "FÜ", {"MS Sans Serif", 8, kYellow, {}}, kBlack)}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
    std::int32_t state;
    // Empty where the state draws no bar at all.
    Ops bar;
    TColor label;
};

// The states 0 to 9 are followed by values far outside. Those are drawn like state 3, with a
// closed bar and a red label, so an unknown value never looks like an open or unset crossing.
TEST_F(CrossingTest, EveryCrossingStateDrawsItsBarAndLabelColor) {
    const StateCase cases[] = {
        {0, {}, kYellow},
        {1, OpenBar(), kRed},
        {2, OpenBar(), kBlack},
        {3, ClosedBar(), kRed},
        {4, ClosedBar(), kRed},
        {5, {}, kRed},
        {6, {}, kBlack},
        {7, ClosedBar(), kYellow},
        {8, ClosedBar(), kRed},
        {9, ClosedBar(), kRed},
        {-1, ClosedBar(), kRed},
        {INT_MIN, ClosedBar(), kRed},
        {INT_MAX, ClosedBar(), kRed},
    };
    for (const StateCase& c : cases) {
        // One control serves for all cases. ShapeFlags stays 0, so no paint changes the state that
        // the next case sets.
        crossing.CrossingState = c.state;
        EXPECT_EQ(PaintOps(crossing),
                  Concat({UpperClosing(), LowerClosing(), RoadEdges(), Dashes({24, 32, 40, 48, 56}),
                          Track(), c.bar, Label(c.label)}))
            << "CrossingState " << c.state;
        EXPECT_EQ(crossing.CrossingState, c.state) << "kept without bit value 1";
    }
}

// With bit value 1, the states 0 and 7 become 7 and the other tested values become 4. Both results
// draw the closed bar, but 7 keeps the label yellow while 4 makes it red.
TEST_F(CrossingTest, BitValueOneRewritesTheStateAndKeepsIt) {
    const struct {
        std::int32_t before, after;
    } cases[] = {{0, 7}, {7, 7}, {2, 4}, {1, 4}, {4, 4}, {6, 4}, {-1, 4}, {INT_MAX, 4}};
    for (const auto& c : cases) {
        crossing.ShapeFlags = 5; // bit value 1, and no label
        // Has to be set for each case, since the paint before has overwritten it.
        crossing.CrossingState = c.before;
        const Ops ops = PaintOps(crossing);
        EXPECT_EQ(crossing.CrossingState, c.after) << c.before;
        // With the label hidden the closed bar is painted last, so its five operations are the end
        // of the list.
        EXPECT_EQ(Ops(ops.end() - 5, ops.end()), ClosedBar()) << c.before;
    }
    // State 2 with bit value 1 draws the closed bar with a red label, not the open one.
    crossing.ShapeFlags = 1;
    crossing.CrossingState = 2;
    const Ops ops = PaintOps(crossing);
    // Six operations from the end: five for the closed bar and one for the label text.
    EXPECT_EQ(Ops(ops.end() - 6, ops.end()), Concat({ClosedBar(), Label(kRed)}));
    EXPECT_EQ(crossing.CrossingState, 4);
}

// The lowest tested bit decides: 9 is 8 + 1 and gives red. Bit value 8 alone gives yellow, as no
// bit does. The road edges and dashes stay yellow in each case.
TEST_F(CrossingTest, StateColorOfTheTrackAndTheClosedBar) {
    const struct {
        std::int32_t bits;
        TColor color;
    } cases[] = {{1, kRed},    {2, vcl::clGreen}, {4, vcl::clBlue},
                 {8, kYellow}, {9, kRed},         {0, kYellow}};
    crossing.ShapeFlags = 4;
    // State 3 draws the closed bar, so the same paint shows that its filling follows the track.
    crossing.CrossingState = 3;
    for (const auto& c : cases) {
        crossing.StateBits = c.bits;
        EXPECT_EQ(PaintOps(crossing), Concat({RoadEdges(), Dashes({24, 32, 40, 48, 56}),
                                              Track(c.color), ClosedBar(c.color)}))
            << "StateBits " << c.bits;
    }
}

// MarkA alone adds a red "A" and leaves the label as it is. Together with OutlineRed no "A" is
// drawn and the label changes instead. OutlineRed alone colors the outline but not the label. The
// track stays yellow throughout.
TEST_F(CrossingTest, MarkAAndRedOutline) {
    crossing.ShapeFlags = 0;
    crossing.MarkA = true;
    EXPECT_EQ(PaintOps(crossing), Concat({UpperClosing(),
                                          LowerClosing(),
                                          RoadEdges(),
                                          Dashes({24, 32, 40, 48, 56}),
                                          Track(),
                                          Label(kYellow),
                                          {Text(35, 23, "A", Arial(10, kRed, true), kBlack)}}));

    crossing.OutlineRed = true; // the label turns red on white instead of the mark
    EXPECT_EQ(PaintOps(crossing),
              Concat({UpperClosing(kRed), LowerClosing(kRed), RoadEdges(kRed),
                      Dashes({24, 32, 40, 48, 56}, kRed), Track(), Label(kRed, kWhite)}));

    crossing.MarkA = false;
    // Comes last because a paint with bit value 1 turns CrossingState 0 into 7, which would add a
    // closed bar to the earlier expectations.
    crossing.ShapeFlags = 1; // the barrier symbols are filled in the outline color
    EXPECT_EQ(PaintOps(crossing),
              Concat({UpperClosing(kRed), LowerClosing(kRed), RoadEdges(kRed), UpperBarrier(kRed),
                      LowerBarrier(kRed), Track(), ClosedBar(), Label(kYellow)}));
}

TEST_F(CrossingTest, ForeignMarksKeepTheFontNameOfTheirPaint) {
    // The low bits are 0, so the label is painted first and sets the font to Arial. The mark
    // changes size and style but not the name, and so it appears in Arial as well.
    crossing.ShapeFlags = 16;
    const Ops right = PaintOps(crossing);
    EXPECT_EQ(Ops(right.end() - 2, right.end()),
              (Ops{Poly({{48, 30}, {54, 26}, {54, 34}}, kYellow, kYellow),
                   Text(57, 23, "FÜ", Arial(8, kYellow, false), kBlack)}));

    crossing.ShapeFlags = 32 | 4; // no label: "FÜ" in the font name every paint starts with
    const Ops left = PaintOps(crossing);
    // A mark is two operations, the triangle and its text, and both come at the very end of the
    // paint.
    EXPECT_EQ(Ops(left.end() - 2, left.end()),
              (Ops{Poly({{21, 49}, {29, 53}, {21, 57}}, kYellow, kYellow),
                   Text(9, 47, "FÜ", vcl::FontState{vcl::TFont{}.Name, 8, kYellow, {}}, kBlack)}));
}

// The full identity is "10U" and the name. The short one drops the last character, so "12Ä" gives
// "10U12" and "7" gives just "10U". An umlaut has to go as a whole, although it takes two bytes in
// UTF-8. The label is the shortened name between two spaces, which leaves two spaces for an empty
// name.
TEST_F(CrossingTest, IdentitiesAndLabelOfEveryName) {
    const struct {
        const char* name;
        const char* full;
        const char* shortId;
        const char* label;
    } cases[] = {
        {"1A", "10U1A", "10U1", " 1 "},     {"", "10U", "10U", "  "},   {"7", "10U7", "10U", "  "},
        {"12Ä", "10U12Ä", "10U12", " 12 "}, {"Ä", "10UÄ", "10U", "  "},
    };
    crossing.CrossingX = 0;
    for (const auto& c : cases) {
        crossing.ElementName = c.name;
        EXPECT_EQ(crossing.Identity(), c.full);
        EXPECT_EQ(crossing.ShortIdentity(), c.shortId);
        const Ops ops = PaintOps(crossing);
        // The label is the last operation of this figure. If something else came last, std::get
        // would throw instead of comparing.
        EXPECT_EQ(std::get<vcl::TextOutOp>(ops.back()).Text, c.label) << c.name;
        EXPECT_EQ(crossing.CrossingIdentityItem->Caption, c.full);
        EXPECT_EQ(crossing.LabelIdentityItem->Caption, c.shortId);
    }
}

TEST_F(CrossingTest, CommandsAppendTheFullIdentity) {
    const struct {
        vcl::TMenuItem* item;
        const char* command;
    } cases[] = {
        {crossing.UEItem, "UE,10U1A"},   {crossing.UASItem, "UAS,10U1A"},
        {crossing.UAEItem, "UAE,10U1A"}, {crossing.UAItem, "UA,10U1A"},
        {crossing.AZGItem, "AZG,10U1A"}, {crossing.UDEItem, "UDE,10U1A"},
        {crossing.UDAItem, "UDA,10U1A"},
    };
    // Fills the captions; without it the title checked at the end would still be "xx".
    PaintOps(crossing);
    for (const auto& c : cases) {
        // Text already in the command line is kept and the new command follows without a
        // separator: "FAE,10G1" becomes "FAE,10G1UE,10U1A".
        host.CommandLine.Text = "FAE,10G1";
        host.PromptText.Text.clear();
        // Reset for each item, so that every click has to enable both buttons and write the prompt
        // itself.
        host.ProcessButton.Enabled = host.CancelButton.Enabled = false;
        EXPECT_TRUE(c.item->Click());
        EXPECT_EQ(host.CommandLine.Text, std::string("FAE,10G1") + c.command);
        EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");
        EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled);
    }
    EXPECT_EQ(crossing.LabelIdentityItem->Caption, "10U1") << "the title is the short identity";
}

// These items are enabled and report a click as accepted, yet neither the texts nor the buttons of
// the host change. CrossingIdentityItem is not among them because it writes the status line.
TEST_F(CrossingTest, InactiveItemsDoNothing) {
    host.CommandLine.Text = "x";
    host.StatusText.Text = "y";
    for (vcl::TMenuItem* item : {crossing.UHFItem, crossing.UHAItem, crossing.LabelIdentityItem}) {
        EXPECT_TRUE(item->Enabled && item->Visible);
        EXPECT_TRUE(item->Click());
    }
    EXPECT_EQ(host.CommandLine.Text, "x");
    EXPECT_EQ(host.StatusText.Text, "y");
    EXPECT_FALSE(host.ProcessButton.Enabled || host.CancelButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "");
}

// TableIndex picks the entry, and the line shows the index with both values of that entry. Entries
// 3 and 0 hold different numbers, so a fixed index would be noticed; -7 shows that the sign is
// kept.
TEST_F(CrossingTest, StatusLineFromBahnUGTab) {
    host.tables->BahnUGTab.resize(5);
    host.tables->BahnUGTab[3].Block = 12;
    host.tables->BahnUGTab[3].Melder = 40;
    host.tables->BahnUGTab[0].Block = -7;
    host.tables->BahnUGTab[0].Melder = 32767;
    crossing.TableIndex = 3;
    crossing.CrossingIdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "BahnUG Idx.3 Block 12 Melder 40");
    // Set together with the text, with the same value that ShowStatusLine leaves.
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    crossing.TableIndex = 0;
    crossing.CrossingIdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "BahnUG Idx.0 Block -7 Melder 32767");
}

TEST_F(CrossingTest, IndexOutsideBahnUGTabIsARangeErrorBeforeAnythingIsWritten) {
    // A known text, so that the checks at the end can tell whether a failed click wrote anything.
    host.StatusText.Text = "vorher";
    // An empty table has no valid range to name, so the message says "leer" in place of limits
    // such as 0..1.
    EXPECT_EQ(ErrorOf([&] { crossing.IdentityClick(); }),
              "BahnUG Index 0 liegt außerhalb von BahnUGTab (leer)");
    host.tables->BahnUGTab.resize(2);
    // With two entries, 2 is the first index past the end. The negative values must be caught too
    // and not turn into large unsigned positions.
    for (const std::int32_t index : {2, -1, INT_MAX, INT_MIN}) {
        crossing.TableIndex = index;
        EXPECT_THROW(crossing.IdentityClick(), vcl::ERangeError) << index;
    }
    crossing.TableIndex = 2;
    EXPECT_EQ(ErrorOf([&] { crossing.IdentityClick(); }),
              "BahnUG Index 2 liegt außerhalb von BahnUGTab (0..1)");
    EXPECT_EQ(host.StatusText.Text, "vorher");
    EXPECT_EQ(host.Globals.StatusTextState, 0);
}

// Both zones exclude their borders: with CrossingX 30 the crossing accepts X from 31 to 49, the
// label X from 21 to 57. The label zone has no upper limit, so Y -100 still counts. The menu opens
// at form position plus offset plus mouse position: a press at 31,31 gives 100 + 7 + 31 = 138 and
// 200 - 3 + 31 = 228.
TEST_F(CrossingTest, PressOpensTheMenuOfItsZoneAtTheOffsetPoint) {
    host.FormLeft = 100;
    host.FormTop = 200;
    crossing.PopupOffsetX = 7;
    crossing.PopupOffsetY = -3;
    const vcl::TPopupMenu* none = nullptr;
    const struct {
        std::int32_t x, y, shapeFlags;
        const vcl::TPopupMenu* menu;
    } cases[] = {
        // CrossingMenu: 30 < Y < 50 and X0 < X < X0 + 20, whatever the figure.
        {31, 31, 0, crossing.CrossingMenu},
        {49, 49, 4, crossing.CrossingMenu},
        {40, 30, 0, none},
        {40, 50, 0, none},
        {30, 40, 0, none},
        {50, 40, 0, none},
        // LabelMenu: Y < 15 and X0 - 10 < X < X0 + 28, only while the label shows.
        {21, 14, 0, crossing.LabelMenu},
        {57, -100, 3, crossing.LabelMenu},
        {40, 15, 0, none},
        {20, 5, 0, none},
        {58, 5, 0, none},
        {40, 5, 4, none},
        {40, 5, 9, none},
        // Elsewhere nothing.
        {40, 20, 0, none},
        {0, 0, 0, none},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so Popups holds nothing from the case before.
        ScriptedUserInterface ui;
        const vcl::ScopedUserInterface scoped(ui);
        crossing.ShapeFlags = c.shapeFlags;
        crossing.MouseDown(vcl::TMouseButton::mbRight, {}, c.x, c.y);
        if (c.menu == nullptr) {
            EXPECT_TRUE(ui.Popups.empty()) << c.x << "," << c.y;
            continue;
        }
        // Stops the test when there is no popup, because the next checks read the first element.
        ASSERT_EQ(ui.Popups.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(ui.Popups[0].Menu, c.menu) << c.x << "," << c.y;
        EXPECT_EQ(ui.Popups[0].Screen, (vcl::TPoint{100 + 7 + c.x, 200 - 3 + c.y}));
    }
}

TEST_F(CrossingTest, ExtremeOffsetsWrapLikeThePlatform) {
    ScriptedUserInterface ui;
    const vcl::ScopedUserInterface scoped(ui);
    host.FormLeft = INT_MAX;
    crossing.PopupOffsetX = 1;
    crossing.CrossingX = INT_MAX;
    crossing.MouseDown(vcl::TMouseButton::mbLeft, {}, 40, 40); // X0 < X fails: nothing
    EXPECT_TRUE(ui.Popups.empty());
    // INT_MIN + 1 lies just inside the zone from INT_MIN to INT_MIN + 20, and Y 40 lies between 30
    // and 50, so the crossing menu opens. PopupOffsetY keeps its default of 50.
    crossing.CrossingX = INT_MIN;
    crossing.MouseDown(vcl::TMouseButton::mbLeft, {}, INT_MIN + 1, 40);
    ASSERT_EQ(ui.Popups.size(), 1u);
    // INT_MAX + 1 + (INT_MIN + 1) wraps to 1; FormTop 0 + 50 + 40.
    EXPECT_EQ(ui.Popups[0].Screen, (vcl::TPoint{1, 90}));
}

// The same positions as in CrossingTest for the second class, with a kilometre text that the first
// figure does not have.
class SlimCrossingTest : public ::testing::Test {
protected:
    SlimCrossingTest() {
        slim.CrossingX = 30;
        slim.TrackRight = 80;
        slim.KmText = "12,3";
    }

    // White whatever the state is. The edges at 31 and 39 run from 20 to 50 with four dashes of 3
    // pixels at 35 between them. The last dash starts 7 pixels after the one before, not 8.
    Ops Road() const {
        return Concat({Line(31, 20, 31, 50, kWhite, 2), Line(39, 20, 39, 50, kWhite, 2),
                       Line(35, 22, 35, 25, kWhite, 2), Line(35, 30, 35, 33, kWhite, 2),
                       Line(35, 38, 35, 41, kWhite, 2), Line(35, 45, 35, 48, kWhite, 2)});
    }
    // The left piece starts at -1, one pixel outside the control, and ends at CrossingX 30. The
    // right one runs from 39 to TrackRight 80.
    static Ops SlimTrack(TColor c = kYellow) {
        return Concat({Line(-1, 35, 30, 35, c, 2), Line(39, 35, 80, 35, c, 2)});
    }
    // " km 12,3 " is 54 pixels wide: x = 35 - 27.
    static Ops Km() { return {Text(8, 52, " km 12,3 ", Arial(8, kYellow, false), kBlack)}; }
    // " 1 " is 18 pixels wide: x = 36 - 9.
    static Ops SlimLabel(TColor font, TColor brush = kBlack) {
        return {Text(27, 5, " 1 ", Arial(8, font, false), brush)};
    }

    TestHost host;
    TBahnUGB slim{nullptr, host};
};

TEST_F(SlimCrossingTest, DefaultsAndFigures) {
    EXPECT_EQ(slim.Width, 0);
    EXPECT_EQ(slim.PopupMenu, nullptr);
    EXPECT_EQ(slim.ElementName, "1A");
    EXPECT_EQ(PaintOps(slim), Concat({Road(), SlimTrack(), Km(), SlimLabel(kYellow)}));
    const struct {
        std::int32_t shapeFlags;
        // Without bits among the low four, or with 1 alone, both texts appear. 2 leaves the label,
        // 8 the kilometre text, and the values containing 4 hide both. 16 lies above these bits
        // and changes nothing.
        bool km, label;
    } cases[] = {{2, false, true}, {8, true, false},   {4, false, false}, {9, true, false},
                 {1, true, true},  {14, false, false}, {16, true, true},  {-1, false, false}};
    for (const auto& c : cases) {
        slim.ShapeFlags = c.shapeFlags;
        EXPECT_EQ(PaintOps(slim), Concat({Road(), SlimTrack(), c.km ? Km() : Ops{},
                                          c.label ? SlimLabel(kYellow) : Ops{}}))
            << "ShapeFlags " << c.shapeFlags;
    }
}

// MarkA and OutlineRed work only together: then the label is red on white whatever the state. One
// of them alone leaves the color of the state, and the white road does not turn red. State -1
// gives yellow here, while TBahnUG paints it red.
TEST_F(SlimCrossingTest, LabelColorByStateAndHighlight) {
    const struct {
        std::int32_t state;
        bool markA, outlineRed;
        TColor font, brush;
    } cases[] = {
        {0, false, false, kYellow, kBlack}, {-1, false, false, kYellow, kBlack},
        {1, false, false, kRed, kBlack},    {2, false, false, kBlack, kBlack},
        {6, false, false, kBlack, kBlack},  {9, false, false, kRed, kBlack},
        {2, true, false, kBlack, kBlack},   {2, false, true, kBlack, kBlack},
        {2, true, true, kRed, kWhite},      {0, true, true, kRed, kWhite},
    };
    slim.ShapeFlags = 2; // no kilometre label
    // Makes the track blue, which shows that the label color does not depend on StateBits.
    slim.StateBits = 4;
    for (const auto& c : cases) {
        slim.CrossingState = c.state;
        slim.MarkA = c.markA;
        slim.OutlineRed = c.outlineRed;
        EXPECT_EQ(PaintOps(slim),
                  Concat({Road(), SlimTrack(vcl::clBlue), SlimLabel(c.font, c.brush)}))
            << c.state << " " << c.markA << " " << c.outlineRed;
        EXPECT_EQ(slim.CrossingState, c.state);
    }
}

} // namespace
} // namespace zolt::test
