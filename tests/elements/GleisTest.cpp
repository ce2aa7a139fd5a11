/*
 * Checks the track control TGleis and its slim counterpart TGleisB: figures by shape code, state
 * colours, the optional frame, the popup menu, commands and the status line. Tests set public
 * fields, paint through PaintOps and compare the complete list of drawing operations, so order
 * counts as well as coordinates. The figures come from one table that drives a parameterised test
 * for both controls. Painting also refreshes the caption of the identity item, so tests that read
 * it paint first, whereas commands and status texts are read from the host after a click.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Gleis.h>
#include <zolt/elements/Hauptgleis.h>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;
using vcl::TPoint;

constexpr TColor kState = vcl::clGreen; // StateBits 2 in every figure case

// Chosen so that (LeftY - RightY) is odd: the halving must truncate toward zero.
struct Levels {
    // In the steps only the difference of the two levels shows: 21 and 10 are 11 apart, and the
    // normal step joins y 17 with y 6. Half of 11 is 5, which puts the second corner at x 35 when
    // the bend is at 30.
    std::int32_t left, right;
};
constexpr Levels kRising{21, 10};
// The difference is -11 here, which halves to -5 when truncated but to -6 when rounded down. With
// +11 both ways give 5, so kRising alone could not tell them apart.
constexpr Levels kFalling{10, 21};

struct FigureCase {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    bool slim;
    std::int32_t code;
    Levels levels;
    // The operations expected before the label, in painting order; empty for codes without a
    // figure.
    std::vector<DrawOp> figure;
    // For the normal step the x is a third of the bend, 30 / 3 = 10. In the slim rising step the y
    // follows the levels: 21 - 10 + 8 - 6 = 13.
    TPoint label; // used for odd codes

    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the
    // object's raw bytes.
    friend void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }
};

// The coordinates hold only for the values set in SetFigure: with length 60 the bars end at 59,
// and with bend 30 the left bend has a corner at 60 - 30 + 5 = 35. Changing a value there means
// recomputing the whole table.
std::vector<FigureCase> FigureCases() {
    const TColor c = kState;
    // Code 8 is drawn in white although the state bits ask for green.
    const TColor w = vcl::clWhite;
    return {
        {"Bar0", false, 0, kRising, {Rect(0, 6, 59, 10, c, c)}, {}},
        {"Bar1", false, 1, kFalling, {Rect(0, 6, 59, 10, c, c)}, {30, 2}},
        {"EndMark2", false, 2, kRising, {Rect(0, 4, 2, 10, c, c), Rect(2, 6, 59, 10, c, c)}, {}},
        {"EndMark3",
         false,
         3,
         kRising,
         {Rect(0, 4, 2, 10, c, c), Rect(2, 6, 59, 10, c, c)},
         {30, 2}},
        {"StepRising4",
         false,
         4,
         kRising,
         {Poly({{0, 17}, {30, 17}, {35, 6}, {58, 6}, {58, 9}, {37, 9}, {32, 20}, {0, 20}}, c, c)},
         {}},
        {"StepRising5",
         false,
         5,
         kRising,
         {Poly({{0, 17}, {30, 17}, {35, 6}, {58, 6}, {58, 9}, {37, 9}, {32, 20}, {0, 20}}, c, c)},
         {10, 2}},
        {"StepFalling4",
         false,
         4,
         kFalling,
         {Poly({{0, 6}, {30, 6}, {35, 17}, {58, 17}, {58, 20}, {33, 20}, {28, 9}, {0, 9}}, c, c)},
         {}},
        {"StepFalling5",
         false,
         5,
         kFalling,
         {Poly({{0, 6}, {30, 6}, {35, 17}, {58, 17}, {58, 20}, {33, 20}, {28, 9}, {0, 9}}, c, c)},
         {10, 2}},
        {"BendRightRising6",
         false,
         6,
         kRising,
         {Poly({{0, 17}, {30, 17}, {58, -39}, {58, 9}, {62, 9}, {62, -39}, {33, 20}, {0, 20}}, c,
               c)},
         {}},
        {"BendRightFalling6",
         false,
         6,
         kFalling,
         {Poly({{0, 9}, {28, 9}, {58, 63}, {58, 18}, {62, 18}, {62, 63}, {31, 6}, {0, 6}}, c, c)},
         {}},
        {"BendLeftRising7",
         false,
         7,
         kRising,
         {Poly({{0, 9}, {0, -45}, {33, 20}, {60, 20}, {60, 17}, {35, 17}, {4, -45}, {4, 9}}, c, c)},
         {30, 2}},
        {"BendLeftFalling7",
         false,
         7,
         kFalling,
         {Poly({{0, 18}, {0, 72}, {33, 6}, {60, 6}, {60, 9}, {35, 9}, {4, 72}, {4, 18}}, c, c)},
         {30, 2}},
        {"WhiteBar8", false, 8, kRising, {Rect(0, 6, 59, 10, w, w)}, {}},
        {"SlimBar0", true, 0, kRising, {Rect(0, 7, 59, 9, c, c)}, {}},
        {"SlimBar1", true, 1, kRising, {Rect(0, 7, 59, 9, c, c)}, {30, 2}},
        {"SlimBar2", true, 2, kFalling, {Rect(0, 7, 59, 9, c, c)}, {}},
        {"SlimBar3", true, 3, kFalling, {Rect(0, 7, 59, 9, c, c)}, {30, 2}},
        {"SlimStepRising4",
         true,
         4,
         kRising,
         {Poly({{0, 19}, {30, 19}, {35, 8}, {59, 8}, {59, 9}, {36, 9}, {31, 20}, {0, 20}}, c, c)},
         {}},
        {"SlimStepRising5",
         true,
         5,
         kRising,
         {Poly({{0, 19}, {30, 19}, {35, 8}, {59, 8}, {59, 9}, {36, 9}, {31, 20}, {0, 20}}, c, c)},
         {10, 13}},
        {"SlimStepFalling5",
         true,
         5,
         kFalling,
         {Poly({{0, 8}, {30, 8}, {35, 19}, {59, 19}, {59, 20}, {34, 20}, {29, 9}, {0, 9}}, c, c)},
         {10, 2}},
        {"SlimBendRightRising6",
         true,
         6,
         kRising,
         {Poly({{0, 11}, {30, 11}, {60, -49}, {60, 0}, {61, 0}, {61, -49}, {31, 10}, {0, 10}}, c,
               c)},
         {}},
        {"SlimBendRightFalling6",
         true,
         6,
         kFalling,
         {Poly({{0, 2}, {30, 2}, {60, 61}, {60, 12}, {61, 12}, {61, 61}, {31, 1}, {0, 1}}, c, c)},
         {}},
        {"SlimBendLeftRising7",
         true,
         7,
         kRising,
         {Poly({{0, 0}, {0, -58}, {34, 11}, {59, 11}, {59, 10}, {35, 10}, {1, -57}, {1, 0}}, c, c)},
         {30, 2}},
        {"SlimBendLeftFalling7",
         true,
         7,
         kFalling,
         {Poly({{0, 12}, {0, 68}, {34, 1}, {59, 1}, {59, 2}, {35, 2}, {1, 69}, {1, 12}}, c, c)},
         {30, 2}},
        {"SlimWhiteBar8", true, 8, kFalling, {Rect(0, 7, 59, 9, w, w)}, {}},
        {"NoFigure9", false, 9, kRising, {}, {30, 2}},
        {"NoFigureMinus1", false, -1, kRising, {}, {30, 2}},
        {"NoFigure10", false, 10, kRising, {}, {}},
        {"SlimNoFigure9", true, 9, kRising, {}, {30, 2}},
    };
}

// A template, because it sets the same public fields on both controls. The name "W7" differs from
// the default "1", so a label that ignored ElementName would be noticed.
template <class Track> void SetFigure(Track& track, const FigureCase& c) {
    track.ShapeCode = c.code;
    track.StateBits = 2;
    track.LeftY = c.levels.left;
    track.RightY = c.levels.right;
    track.BendX = 30;
    track.TrackLength = 60;
    track.ElementName = "W7";
}

class TrackFigureTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(TrackFigureTest, DrawsFigureAndLabel) {
    const FigureCase& c = GetParam();
    TestHost host;
    // Declared outside the branches, as the two controls are different types and each one is gone
    // before the comparison.
    std::vector<DrawOp> ops;
    if (c.slim) {
        TGleisB track(nullptr, host);
        SetFigure(track, c);
        ops = PaintOps(track);
    } else {
        TGleis track(nullptr, host);
        SetFigure(track, c);
        ops = PaintOps(track);
    }
    std::vector<DrawOp> expected = c.figure;
    // The lowest bit of the code decides on the label, independently of the figure. It is set for
    // -1 too in two's complement, so NoFigureMinus1 expects a label without a figure, while
    // NoFigure10 expects nothing at all.
    if ((c.code & 1) != 0) {
        expected.push_back(Text(c.label.X, c.label.Y, " W7 ", vcl::clWhite, vcl::clBlack));
    }
    EXPECT_EQ(ops, expected);
}

// ValuesIn copies the cases, so the temporary vector may go away. The lambda replaces the default
// numbering of the tests with the case names.
INSTANTIATE_TEST_SUITE_P(AllFigures, TrackFigureTest, ::testing::ValuesIn(FigureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With no difference between the ends the half is 0, so the corner pairs coincide at (30, 6) and
// (28, 9). The polygon still has eight points, and the common level 33 does not appear in it.
TEST(TrackTest, LevelEndsMakeTheStepAStraightRun) {
    TestHost host;
    TGleis track(nullptr, host);
    track.ShapeCode = 4;
    track.LeftY = 33;
    track.RightY = 33;
    track.BendX = 30;
    track.TrackLength = 60;
    const TColor y = vcl::clYellow;
    EXPECT_EQ(PaintOps(track),
              std::vector<DrawOp>{Poly(
                  {{0, 6}, {30, 6}, {30, 6}, {58, 6}, {58, 9}, {28, 9}, {28, 9}, {0, 9}}, y, y)});
}

// The frame takes the control's Width and Height, at first 80 by 56, while the bar takes
// TrackLength: 50 gives a right edge at 49 even when Width is 70.
TEST(TrackTest, FrameCoversClientAreaBeforeFigure) {
    TestHost host;
    host.ShowGleis.Checked = true;
    TGleis track(nullptr, host);
    track.TrackLength = 50;
    track.ShapeCode = 12; // no figure: the frame is drawn all the same
    EXPECT_EQ(PaintOps(track), std::vector<DrawOp>{Rect(0, 0, 80, 56, vcl::clGreen, vcl::clOlive)});
    track.ShapeCode = 0;
    track.Width = 70;
    track.Height = 20;
    const TColor y = vcl::clYellow;
    EXPECT_EQ(PaintOps(track), (std::vector<DrawOp>{Rect(0, 0, 70, 20, vcl::clGreen, vcl::clOlive),
                                                    Rect(0, 6, 49, 10, y, y)}));
}

TEST(TrackTest, SlimTrackNeverDrawsFrame) {
    TestHost host;
    host.ShowGleis.Checked = true;
    TGleisB track(nullptr, host);
    track.TrackLength = 50;
    const TColor y = vcl::clYellow;
    EXPECT_EQ(PaintOps(track), std::vector<DrawOp>{Rect(0, 7, 49, 9, y, y)});
}

// Code 1 and the ticked frame would give a frame, a bar and a label, so the empty list shows that
// width 0 suppresses them together. The caption must still be set, since the menu depends on it.
TEST(TrackTest, ZeroWidthDrawsNothingButSetsCaption) {
    TestHost host;
    host.ShowGleis.Checked = true;
    TGleis track(nullptr, host);
    track.Width = 0;
    track.ShapeCode = 1;
    track.AreaPrefix = "12";
    track.ElementName = "5";
    EXPECT_EQ(track.IdentityItem->Caption, "");
    EXPECT_TRUE(PaintOps(track).empty());
    EXPECT_EQ(track.IdentityItem->Caption, "12G5");

    TGleisB slim(nullptr, host);
    slim.Width = 0;
    slim.ShapeCode = 1;
    EXPECT_TRUE(PaintOps(slim).empty());
}

// The combined values show the precedence: 9 is 8 + 1 and gives white, so 8 beats 1; 6 is 4 + 2
// and gives green, so 2 beats 4. The unlisted bit 16 falls back to yellow like 0.
TEST(TrackTest, StateBitsSelectColor) {
    const struct {
        std::int32_t bits;
        TColor color;
    } cases[] = {{9, vcl::clWhite}, {6, vcl::clGreen}, {0, vcl::clYellow}, {1, vcl::clRed},
                 {4, vcl::clBlue},  {8, vcl::clWhite}, {16, vcl::clYellow}};
    TestHost host;
    TGleis track(nullptr, host);
    TGleisB slim(nullptr, host);
    track.TrackLength = slim.TrackLength = 40;
    for (const auto& c : cases) {
        track.StateBits = slim.StateBits = c.bits;
        EXPECT_EQ(PaintOps(track), std::vector<DrawOp>{Rect(0, 6, 39, 10, c.color, c.color)})
            << c.bits;
        EXPECT_EQ(PaintOps(slim), std::vector<DrawOp>{Rect(0, 7, 39, 9, c.color, c.color)})
            << c.bits;
    }
}

// Changing a field leaves the caption stale until the control is painted again.
TEST(TrackTest, CaptionFollowsIdentityAtNextPaint) {
    TestHost host;
    TGleis track(nullptr, host);
    PaintOps(track);
    EXPECT_EQ(track.IdentityItem->Caption, "10G1");
    track.AreaPrefix = "20";
    EXPECT_EQ(track.IdentityItem->Caption, "10G1");
    PaintOps(track);
    EXPECT_EQ(track.IdentityItem->Caption, "20G1");
}

TEST(TrackTest, MenuOrderAndOwnership) {
    TestHost host;
    TGleis track(nullptr, host);
    // An assertion that ends the test, because Menu is dereferenced below.
    ASSERT_EQ(track.PopupMenu, track.Menu);
    PaintOps(track);
    std::vector<std::string> captions;
    for (const vcl::TMenuItem* item : track.Menu->Items().SubItems()) {
        captions.push_back(item->Caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"10G1", "-", "FAE", "FHAE", "AZG"}));
    EXPECT_EQ(track.Components().size(), 6U); // the menu and its five items
    EXPECT_EQ(track.Menu->Items().Items(0), track.IdentityItem);
}

// Commands are appended with no separator between them, and those of different controls share the
// one command line.
TEST(TrackTest, CommandsQueueUpWithoutPrompt) {
    TestHost host;
    host.PromptText.Text = "unverändert";
    TGleis track(nullptr, host);
    THauptgleis block(nullptr, host);
    track.FHAEItem->Click();
    EXPECT_EQ(host.CommandLine.Text, "FHAE,10G1");
    EXPECT_TRUE(host.ProcessButton.Enabled);
    EXPECT_TRUE(host.CancelButton.Enabled);

    host.CommandLine.Text.clear();
    track.FAEItem->Click();
    block.AZGItem->Click();
    EXPECT_EQ(host.CommandLine.Text, "FAE,10G1AZG,30B1");

    // Nothing has been painted in this test, so the command must be built from the current fields
    // and not from the menu caption.
    track.AreaPrefix = "44";
    track.ElementName = "X";
    track.AZGItem->Click();
    EXPECT_EQ(host.CommandLine.Text, "FAE,10G1AZG,30B1AZG,44GX");
    EXPECT_EQ(host.PromptText.Text, "unverändert");
}

class TrackStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Five records make 0 to 4 the valid indexes; the last one is filled to test the upper
        // end.
        host.tables->GleisTab.resize(5);
        host.tables->GleisTab[2].Block = 12;
        host.tables->GleisTab[2].Melder = 40;
        host.tables->GleisTab[4].Block = -3;
        host.tables->GleisTab[4].Melder = 32767;
    }
    // Must stay before the track, which is constructed with a reference to it and has to be
    // destroyed first.
    TestHost host;
    TGleis track{nullptr, host};
};

TEST_F(TrackStatusTest, ShowsBlockAndMelderOfRecord) {
    track.TableIndex = 2;
    track.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Gleis Index 2  Block 12  Melder 40");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    track.TableIndex = 4;
    track.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "Gleis Index 4  Block -3  Melder 32767");
}

// The index is checked before anything is written, so a failed call leaves both the status text
// and its state as they were. The values tried include the first index past the end, 5, and both
// ends of the 32-bit range.
TEST_F(TrackStatusTest, IndexOutsideTableIsARangeError) {
    host.StatusText.Text = "vorher";
    for (const std::int32_t index : {-1, 5, INT32_MAX, INT32_MIN}) {
        track.TableIndex = index;
        EXPECT_THROW(track.IdentityClick(), vcl::ERangeError) << index;
    }
    track.TableIndex = 5;
    EXPECT_EQ(ErrorOf([&] { track.IdentityClick(); }),
              "Gleis Index 5 liegt außerhalb von GleisTab (0..4)");
    // An empty table has no range to name, so the message says "leer" instead of giving limits;
    // even index 0 is outside then.
    host.tables->GleisTab.clear();
    track.TableIndex = 0;
    EXPECT_EQ(ErrorOf([&] { track.IdentityClick(); }),
              "Gleis Index 0 liegt außerhalb von GleisTab (leer)");
    EXPECT_EQ(host.StatusText.Text, "vorher");
    EXPECT_EQ(host.Globals.StatusTextState, 0);
}

} // namespace
} // namespace zolt::test
