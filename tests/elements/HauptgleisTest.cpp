/*
 * Checks the main track control THauptgleis and its slim counterpart THauptgleisB, from drawing
 * through the menu to commands, train number entry and the status line. A shared fixture gives
 * both controls one host, and derived fixtures add a scripted user interface or filled table
 * records. Drawing tests set fields, paint and compare the recorded operations in order, with the
 * train number last. Where the controls differ, a test often runs both side by side: the full one
 * truncates the text position, while the slim one rounds it and shifts it by 7.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Hauptgleis.h>

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;

constexpr TColor kWhite = vcl::clWhite;
constexpr TColor kBlack = vcl::clBlack;

// GoogleTest builds a new fixture for each test, so fields and host start from their defaults. The
// host is declared first because both controls are constructed with it.
class MainTrackTest : public ::testing::Test {
protected:
    TestHost host;
    THauptgleis block{nullptr, host};
    THauptgleisB slim{nullptr, host};
};

// The defaults are width 100 and height 12: the bar ends at 99, and the number stands at 100 div 3
// = 33. The end mark and the end section are white, unlike the yellow bar.
TEST_F(MainTrackTest, DefaultHorizontalFigure) {
    const TColor y = vcl::clYellow;
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{
                                   Rect(8, 4, 99, 8, y, y),
                                   Rect(0, 2, 2, 8, kWhite, kWhite),
                                   Rect(0, 4, 7, 8, kWhite, kWhite),
                                   Text(33, 0, " 1 ", kWhite, kBlack),
                               }));
    EXPECT_EQ(block.IdentityItem->Caption, "30B1");
}

// Sets the horizontal extras together to fix their order: bar, end mark, end section, right
// circle, left circle, left arrow, right arrow, number. Positions on the right count from the
// width, as with the arrow tip at 100 - 17 = 83.
TEST_F(MainTrackTest, HorizontalWithEverything) {
    const TColor g = vcl::clGreen;
    block.StateBits = 2;
    block.EndSectionColoured = true;
    block.CircleRight = block.CircleLeft = true;
    block.ArrowRight = block.ArrowLeft = true;
    block.NumberColour = 1;
    block.TrainNumber = "4711";
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{
                                   Rect(8, 4, 99, 8, g, g),
                                   Rect(0, 2, 2, 8, g, g),
                                   Rect(0, 4, 7, 8, g, g),
                                   Ellipse(86, 2, 94, 10, kBlack, g),
                                   Ellipse(12, 2, 20, 10, kBlack, g),
                                   Poly({{17, 6}, {23, 2}, {23, 9}}, g, vcl::clSilver),
                                   Poly({{83, 6}, {77, 2}, {77, 9}}, g, vcl::clSilver),
                                   Text(33, 0, " 4711 ", vcl::clRed, kBlack),
                               }));
}

// The bar now starts at 2, right behind the mark, and both take the state colour. The circles are
// switched on but must not appear. The red state also shows that the arrow's green is fixed and
// not taken from the state.
TEST_F(MainTrackTest, PlainEndMarkDropsEndSectionAndCircles) {
    const TColor r = vcl::clRed;
    block.StateBits = 1;
    block.PlainEndMark = true;
    block.CircleRight = block.CircleLeft = true;
    block.ArrowLeft = true;
    block.TrainNumber = "";
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{
                                   Rect(0, 2, 2, 8, r, r),
                                   Rect(2, 4, 99, 8, r, r),
                                   Poly({{17, 6}, {23, 2}, {23, 9}}, vcl::clGreen, vcl::clSilver),
                               }));
}

// The vertical figure counts from the height: with 60 the bar ends at 52, the lower circle spans
// 46 to 54 and the number stands at 60 div 3 = 20. The circles stay green although the state is
// blue.
TEST_F(MainTrackTest, VerticalFigure) {
    const TColor b = vcl::clBlue;
    block.FigureMode = 3;
    block.StateBits = 4;
    block.Width = 12;
    block.Height = 60;
    block.CircleRight = block.CircleLeft = true;
    block.ArrowRight = true; // horizontal only
    block.TrainNumber = "7";
    block.NumberColour = 2;
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{
                                   Rect(4, 1, 9, 52, b, b),
                                   Rect(2, 58, 9, 60, kWhite, kWhite),
                                   Rect(4, 53, 9, 60, kWhite, kWhite),
                                   Ellipse(2, 46, 10, 54, kBlack, vcl::clGreen),
                                   Ellipse(2, 12, 10, 20, kBlack, vcl::clGreen),
                                   Text(0, 20, " 7 ", vcl::clYellow, kBlack),
                               }));
    // The circle flags are still set here, yet the plain end mark removes the circles in the
    // vertical figure as well. The bar then reaches down to 58, where the mark begins.
    block.PlainEndMark = true;
    block.TrainNumber = "";
    EXPECT_EQ(PaintOps(block),
              (std::vector<DrawOp>{Rect(2, 58, 9, 60, b, b), Rect(4, 1, 9, 58, b, b)}));
}

// The number has to fit the narrow vertical bar: one character is padded with spaces, two are
// drawn bare, and three or none give no text. "Ä" takes two bytes in UTF-8 but is padded like "7",
// so characters are counted and not bytes.
TEST_F(MainTrackTest, VerticalTextByLength) {
    const struct {
        const char* number;
        const char* drawn; // nullptr: no text
    } cases[] = {{"7", " 7 "}, {"Ä", " Ä "}, {"12", "12"}, {"123", nullptr}, {"", nullptr}};
    block.FigureMode = slim.FigureMode = 3;
    block.PlainEndMark = true;
    block.Height = slim.Height = 20;
    for (const auto& c : cases) {
        block.TrainNumber = slim.TrainNumber = c.number;
        const std::vector<DrawOp> full = PaintOps(block);
        const std::vector<DrawOp> thin = PaintOps(slim);
        if (c.drawn == nullptr) {
            // The text is painted last when there is one, so looking at the last operation is
            // enough. The figure itself guarantees that the list is not empty.
            EXPECT_FALSE(std::holds_alternative<vcl::TextOutOp>(full.back())) << c.number;
            EXPECT_FALSE(std::holds_alternative<vcl::TextOutOp>(thin.back())) << c.number;
        } else {
            // The full control divides, the slim one rounds: 20 / 3 gives 6 and 7.
            EXPECT_EQ(full.back(), Text(0, 6, c.drawn, kWhite, kBlack)) << c.number;
            // The rounded 7 is shifted by 7, hence y 0.
            EXPECT_EQ(thin.back(), Text(0, 0, c.drawn, kWhite, kBlack)) << c.number;
        }
    }
}

// The divisor changes above width 81: 81 div 4 is 20, but 82 div 3 is 27. The length of the text
// plays no part in its position, and horizontally nine characters are still drawn.
TEST_F(MainTrackTest, HorizontalTextPosition) {
    const struct { std::int32_t width, x; } cases[] = {{81, 20}, {82, 27}, {100, 33}, {40, 10}};
    block.TrainNumber = "123456789";
    for (const auto& c : cases) {
        block.Width = c.width;
        EXPECT_EQ(PaintOps(block).back(), Text(c.x, 0, " 123456789 ", kWhite, kBlack)) << c.width;
    }
}

// Codes other than 1 and 2 fall back to white, negative ones included. The slim text stands at 26,
// which is 100 / 3 rounded to 33, less 7.
TEST_F(MainTrackTest, NumberColours) {
    const struct {
        std::int32_t code;
        TColor color;
    } cases[] = {{1, vcl::clRed}, {2, vcl::clYellow}, {0, kWhite}, {3, kWhite}, {-1, kWhite}};
    for (const auto& c : cases) {
        block.NumberColour = slim.NumberColour = c.code;
        EXPECT_EQ(PaintOps(block).back(), Text(33, 0, " 1 ", c.color, kBlack)) << c.code;
        EXPECT_EQ(PaintOps(slim).back(), Text(26, 0, " 1 ", c.color, kBlack)) << c.code;
    }
}

// In modes 1 and 2 the bar stays white although the state bits ask for red, and the number
// disappears along with circles and arrows. Dashes are 10 long and start every 15 pixels.
TEST_F(MainTrackTest, WhiteBarsIgnoreStateAndExtras) {
    block.StateBits = slim.StateBits = 1;
    block.CircleLeft = block.ArrowLeft = block.ArrowRight = true;
    block.Width = slim.Width = 40;
    block.FigureMode = slim.FigureMode = 1;
    EXPECT_EQ(PaintOps(block), std::vector<DrawOp>{Rect(0, 4, 39, 8, kWhite, kWhite)});
    EXPECT_EQ(PaintOps(slim), Line(-1, 6, 40, 6, kWhite, 2));
    block.FigureMode = slim.FigureMode = 2;
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{Rect(0, 4, 10, 8, kWhite, kWhite),
                                                    Rect(15, 4, 25, 8, kWhite, kWhite),
                                                    Rect(30, 4, 40, 8, kWhite, kWhite)}));
}

// A dash is drawn for each start up to and including the width, so 14 gives one dash and 15 gives
// a second that lies wholly beyond the control's edge. A negative width gives none.
TEST_F(MainTrackTest, DashCountFollowsWidth) {
    block.FigureMode = slim.FigureMode = 2;
    block.Width = slim.Width = 14;
    EXPECT_EQ(PaintOps(block), std::vector<DrawOp>{Rect(0, 4, 10, 8, kWhite, kWhite)});
    EXPECT_EQ(PaintOps(slim), Line(0, 6, 10, 6, kWhite, 2));
    block.Width = slim.Width = 15;
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{Rect(0, 4, 10, 8, kWhite, kWhite),
                                                    Rect(15, 4, 25, 8, kWhite, kWhite)}));
    EXPECT_EQ(PaintOps(slim),
              Concat({Line(0, 6, 10, 6, kWhite, 2), Line(15, 6, 25, 6, kWhite, 2)}));
    block.Width = -30;
    EXPECT_TRUE(PaintOps(block).empty());
}

// INT32_MAX has room for 2147483647 div 15 + 1 = 143165577 dashes, so the far ones must be skipped
// without being recorded. The clip is handed over through the canvas, which is why PaintOn is
// called directly here.
TEST_F(MainTrackTest, OnlyDashesNearTheClipAndAWrappingLastOneAreDrawn) {
    block.FigureMode = 2;
    block.Width = INT32_MAX;
    vcl::RecordingCanvas canvas(vcl::TRect{100, 0, 140, 12});
    block.PaintOn(canvas);
    // The pen reaches 1 pixel beyond a dash: dashes from 75 (75..85) to 150 are looked at.
    std::vector<DrawOp> expected;
    // The dashes at 75 and 150 do not touch the clip from 100 to 140; the selection is one dash
    // wider than needed at both ends.
    for (std::int32_t x = 75; x <= 150; x += 15) {
        expected.push_back(Rect(x, 4, x + 10, 8, kWhite, kWhite));
    }
    // The last dash starts at 2147483640; its end wraps to -2147483646.
    expected.push_back(Rect(2147483640, 4, -2147483646, 8, kWhite, kWhite));
    EXPECT_EQ(canvas.Ops(), expected);

    block.Width = 2147483636; // the last dash ends at 2147483645 and does not wrap
    vcl::RecordingCanvas inside(vcl::TRect{0, 0, 20, 12});
    block.PaintOn(inside);
    EXPECT_EQ(inside.Ops(), (std::vector<DrawOp>{Rect(0, 4, 10, 8, kWhite, kWhite),
                                                 Rect(15, 4, 25, 8, kWhite, kWhite),
                                                 Rect(30, 4, 40, 8, kWhite, kWhite)}));
    // An empty clip must yield no operations, not even the extra dashes at its ends.
    vcl::RecordingCanvas none(vcl::TRect{});
    block.PaintOn(none);
    EXPECT_EQ(none.Ops(), std::vector<DrawOp>{});
}

// The tick adds a frame of the full control size before the figure. The slim control ignores it.
TEST_F(MainTrackTest, FrameWhenShowBlockTicked) {
    host.ShowBlock.Checked = true;
    block.FigureMode = 1;
    slim.FigureMode = 1;
    EXPECT_EQ(PaintOps(block), (std::vector<DrawOp>{Rect(0, 0, 100, 12, vcl::clYellow, vcl::clGray),
                                                    Rect(0, 4, 99, 8, kWhite, kWhite)}));
    EXPECT_EQ(PaintOps(slim), Line(-1, 6, 100, 6, kWhite, 2));
}

// Even the ticked frame is left out at width 0, but both captions are brought up to date.
TEST_F(MainTrackTest, ZeroWidthOnlySetsCaption) {
    host.ShowBlock.Checked = true;
    block.Width = slim.Width = 0;
    block.ElementName = slim.ElementName = "9";
    EXPECT_TRUE(PaintOps(block).empty());
    EXPECT_TRUE(PaintOps(slim).empty());
    EXPECT_EQ(block.IdentityItem->Caption, "30B9");
    EXPECT_EQ(slim.IdentityItem->Caption, "30B9");
}

// The slim bar is a line of width 2 running from -1 to the control's size. The text takes a third,
// rounded, less 7: 101 gives 34 - 7 = 27, and height 40 gives 13 - 7 = 6.
TEST_F(MainTrackTest, SlimFiguresRoundTextPosition) {
    const TColor r = vcl::clRed;
    slim.StateBits = 1;
    slim.Width = 101; // 33.67 rounds to 34 where division would give 33
    EXPECT_EQ(PaintOps(slim),
              Concat({Line(-1, 6, 101, 6, r, 2), {Text(27, 0, " 1 ", kWhite, kBlack)}}));
    slim.Width = 100;
    slim.TrainNumber = "";
    EXPECT_EQ(PaintOps(slim), Line(-1, 6, 100, 6, r, 2));
    slim.FigureMode = 3;
    slim.Height = 40; // 13.33 rounds to 13
    slim.TrainNumber = "42";
    EXPECT_EQ(PaintOps(slim),
              Concat({Line(6, -1, 6, 40, r, 2), {Text(0, 6, "42", kWhite, kBlack)}}));
}

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, with negative values mirrored.
// INT32_MIN / 3 is about -715827882.67 and rounds to -715827883, where C++ division would stop at
// -715827882.
TEST(RoundDivTest, NearestWithTiesToEven) {
    const struct {
        std::int64_t num, den, expected;
    } cases[] = {{100, 3, 33},
                 {101, 3, 34},
                 {-100, 3, -33},
                 {-101, 3, -34},
                 {5, 2, 2},
                 {7, 2, 4},
                 {-5, 2, -2},
                 {-7, 2, -4},
                 {0, 3, 0},
                 {1, 3, 0},
                 {2, 3, 1},
                 {-2, 3, -1},
                 {INT32_MAX, 3, 715827882},
                 {INT32_MIN, 3, -715827883}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundDiv(c.num, c.den), c.expected) << c.num << "/" << c.den;
    }
}

TEST_F(MainTrackTest, MenuTree) {
    // The identity items get their captions from painting, so both controls are painted before the
    // menus are read.
    PaintOps(block);
    PaintOps(slim);
    // Collects the direct children only; submenus are checked separately through their parent
    // items.
    const auto captions = [](const vcl::TMenuItem& parent) {
        std::vector<std::string> result;
        for (const vcl::TMenuItem* item : parent.SubItems()) {
            result.push_back(item->Caption);
        }
        return result;
    };
    EXPECT_EQ(captions(block.Menu->Items()),
              (std::vector<std::string>{"30B1", "-", "FPÜ", "ZN", "AZG", "Andere"}));
    EXPECT_EQ(captions(*block.FPUEItem), (std::vector<std::string>{"GHU", "FHU"}));
    EXPECT_EQ(captions(*block.ZNMenuItem), (std::vector<std::string>{"ZN", "EIN", "LÖE"}));
    EXPECT_EQ(captions(*block.AndereItem), (std::vector<std::string>{"FAE", "FHAE", "DHA"}));
    EXPECT_EQ(captions(slim.Menu->Items()), (std::vector<std::string>{"30B1", "-", "MA", "ZN"}));
    EXPECT_EQ(captions(*slim.ZNMenuItem), (std::vector<std::string>{"ZN", "EIN", "LÖE"}));
    // The menu itself counts too: 1 + 6 top items + 2 + 3 + 3 in the submenus = 15, and for the
    // slim control 1 + 4 + 3 = 8.
    EXPECT_EQ(block.Components().size(), 15U);
    EXPECT_EQ(slim.Components().size(), 8U);
    EXPECT_EQ(block.PopupMenu, block.Menu);
    EXPECT_EQ(slim.PopupMenu, slim.Menu);
}

// A path lists the captions from the top of the menu down. The caption "LÖE" gives the command
// "LOE", so the command text cannot be derived from the caption.
TEST_F(MainTrackTest, CommandsAppendWithoutPrompt) {
    const struct {
        std::vector<std::string> path;
        const char* command;
    } cases[] = {{{"ZN", "ZN"}, "ZN,30B1"},
                 {{"ZN", "LÖE"}, "LOE,30B1"},
                 {{"AZG"}, "AZG,30B1"},
                 {{"Andere", "FAE"}, "FAE,30B1"},
                 {{"Andere", "FHAE"}, "FHAE,30B1"},
                 {{"Andere", "DHA"}, "DHA,30B1"}};
    host.PromptText.Text = "bleibt";
    block.ElementName = slim.ElementName = "1";
    for (const auto& c : cases) {
        // Text already on the line must survive, and the command follows it directly. The buttons
        // are reset as well, so that each click has to enable them itself.
        host.CommandLine.Text = "F,";
        host.ProcessButton.Enabled = host.CancelButton.Enabled = false;
        vcl::TMenuItem* item = FindItem(*block.Menu, c.path);
        // Stops the test if the path leads nowhere, as the item is dereferenced next.
        ASSERT_NE(item, nullptr) << c.command;
        EXPECT_TRUE(item->Click());
        EXPECT_EQ(host.CommandLine.Text, std::string("F,") + c.command);
        EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled) << c.command;
    }
    host.CommandLine.Text.clear();
    slim.AreaPrefix = "77";
    FindItem(*slim.Menu, {"ZN", "ZN"})->Click();
    FindItem(*slim.Menu, {"ZN", "LÖE"})->Click();
    EXPECT_EQ(host.CommandLine.Text, "ZN,77B1LOE,77B1");
    EXPECT_EQ(host.PromptText.Text, "bleibt");
}

// Click reports false for a disabled item and leaves the host untouched. The slim identity item
// shows no status text either, unlike that of the full control.
TEST_F(MainTrackTest, DisabledItemsDoNothing) {
    for (vcl::TMenuItem* item : {block.GHUItem, block.FHUItem, slim.MAItem}) {
        EXPECT_FALSE(item->Enabled) << item->Caption;
        EXPECT_FALSE(item->Click());
    }
    slim.IdentityItem->Click();
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_EQ(host.StatusText.Text, "");
    EXPECT_FALSE(host.ProcessButton.Enabled || host.CancelButton.Enabled);
}

// The interface is declared before the object that installs it, so it exists first and is
// destroyed last.
class TrainNumberEntryTest : public MainTrackTest {
protected:
    ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed{ui};
};

// The state must be exactly 1: the values 3, 9 and -1 also contain that bit and still do not ask.
// Without a question the buttons stay disabled too.
TEST_F(TrainNumberEntryTest, OnlyOccupiedBlockAsks) {
    for (const std::int32_t bits : {0, 2, 3, 9, -1}) {
        block.StateBits = bits;
        block.EINItem->Click();
    }
    EXPECT_TRUE(ui.Queries.empty());
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_FALSE(host.ProcessButton.Enabled || host.CancelButton.Enabled);
}

// The number goes between "ZN " and the block's identity, with " ZNS" after it, and the result is
// joined to the earlier command without a separator.
TEST_F(TrainNumberEntryTest, EnteredNumberIsAppended) {
    block.StateBits = 1;
    host.CommandLine.Text = "AZG,30B1";
    ui.InputAnswers = {std::string("4711")};
    block.EINItem->Click();
    ASSERT_EQ(ui.Queries.size(), 1U);
    EXPECT_EQ(ui.Queries[0].Caption, "Zugnummer eingeben");
    EXPECT_EQ(ui.Queries[0].Prompt, "");
    EXPECT_EQ(ui.Queries[0].DefaultText, "");
    EXPECT_EQ(host.CommandLine.Text, "AZG,30B1ZN 4711,30B1 ZNS");
    EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "");
}

// No answer stands for a cancelled dialog and is treated like an empty one: nothing is appended,
// yet the buttons are enabled as after a real entry.
TEST_F(TrainNumberEntryTest, CancelOrEmptyStillEnablesButtons) {
    block.StateBits = 1;
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        host.ProcessButton.Enabled = host.CancelButton.Enabled = false;
        ui.InputAnswers = {answer};
        block.EINItem->Click();
        EXPECT_EQ(host.CommandLine.Text, "");
        EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled);
    }
}

// State 3 would keep the full control from asking. Both clicks raise a query, but the second is
// cancelled, so the command line holds only the first number.
TEST_F(TrainNumberEntryTest, SlimControlAlwaysAsks) {
    slim.StateBits = 3;
    slim.ElementName = "12";
    ui.InputAnswers = {std::string("815"), std::nullopt};
    slim.EINItem->Click();
    slim.EINItem->Click();
    EXPECT_EQ(ui.Queries.size(), 2U);
    EXPECT_EQ(host.CommandLine.Text, "ZN 815,30B12 ZNS");
}

// Fills the first and the last valid record, 1 and 600, so that an index shifted by one would show
// the wrong values or fail.
class MainTrackStatusTest : public MainTrackTest {
protected:
    void SetUp() override {
        host.tables->HauptgleisTab[1].Block = 1;
        host.tables->HauptgleisTab[1].Hauptblock = 2;
        host.tables->HauptgleisTab[600].Block = -600;
        host.tables->HauptgleisTab[600].Hauptblock = 17;
    }
};

TEST_F(MainTrackStatusTest, ShowsBlockAndHauptblock) {
    block.TableIndex = 1;
    block.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Hauptgleis Block 1  Hauptblock 2");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    block.TableIndex = 600;
    block.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Hauptgleis Block -600  Hauptblock 17");
}

// The table counts from 1, so 0 is as invalid as 601. The status text and its state must remain
// unset after the failures.
TEST_F(MainTrackStatusTest, IndexOutsideTableIsARangeError) {
    for (const std::int32_t index : {0, 601, -1, INT32_MIN, INT32_MAX}) {
        block.TableIndex = index;
        EXPECT_THROW(block.IdentityClick(), vcl::ERangeError) << index;
    }
    block.TableIndex = 0; // the default: the host must set a number first
    EXPECT_EQ(ErrorOf([&] { block.IdentityClick(); }),
              "Hauptgleis Index 0 liegt außerhalb von HauptgleisTab (1..600)");
    EXPECT_EQ(host.StatusText.Text, "");
    EXPECT_EQ(host.Globals.StatusTextState, 0);
}

} // namespace
} // namespace zolt::test
