/*
 * Compares what the full and the slim line control draw with expected ops, and checks the menu
 * that only the full one has. Both paint a fixed black square and then an arrow whose color and
 * direction follow LineState and Mirrored: a filled triangle in the full control, two wide strokes
 * in the slim one. The menu tests click items and read the host's command line, flags and status
 * text.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Strecke.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;

constexpr TColor kBlack = vcl::clBlack;

// One input pair and the arrow it must give; left tells which way the tip points before any
// drawing details come in.
struct ArrowCase {
    std::int32_t state;
    bool mirrored;
    TColor color;
    bool left;
};

// States 0 and 2 point right, 1 and 3 left, and Mirrored reverses each of them. States 2 and 3 are
// red. The unknown state -1 behaves like 1: yellow and to the left.
const ArrowCase kArrowCases[] = {
    {0, false, vcl::clYellow, false}, {0, true, vcl::clYellow, true},
    {1, false, vcl::clYellow, true},  {1, true, vcl::clYellow, false},
    {2, false, vcl::clRed, false},    {2, true, vcl::clRed, true},
    {3, false, vcl::clRed, true},     {3, true, vcl::clRed, false},
    {-1, false, vcl::clYellow, true}, {-1, true, vcl::clYellow, false},
};

TEST(LineTest, ArrowDirectionAndColor) {
    TestHost host;
    TStrecke line(nullptr, host);
    for (const ArrowCase& c : kArrowCases) {
        TStreckeB slim(nullptr, host); // a first paint: the pen still has width 1
        line.LineState = slim.LineState = c.state;
        line.Mirrored = slim.Mirrored = c.mirrored;
        const DrawOp square = Rect(0, 0, 18, 18, kBlack, kBlack);
        // The tip lies at x 2 or x 14 on y 9, the middle of the 18-pixel square.
        const DrawOp arrow = c.left ? Poly({{2, 9}, {14, 2}, {14, 15}}, c.color, c.color)
                                    : Poly({{2, 2}, {2, 15}, {14, 9}}, c.color, c.color);
        EXPECT_EQ(PaintOps(line), (std::vector<DrawOp>{square, arrow}))
            << c.state << " " << c.mirrored;

        std::vector<DrawOp> chevron{square};
        const auto add = [&](std::vector<DrawOp> ops) {
            chevron.insert(chevron.end(), ops.begin(), ops.end());
        };
        // The two strokes do not share one tip pixel: they meet at y 9 and y 8. Drawing order
        // counts too, the stroke from the upper half comes first.
        if (c.left) {
            add(Line(2, 9, 14, 3, c.color, 2));
            add(Line(2, 8, 14, 14, c.color, 2));
        } else {
            add(Line(2, 3, 14, 9, c.color, 2));
            add(Line(2, 14, 14, 8, c.color, 2));
        }
        EXPECT_EQ(PaintOps(slim), chevron) << c.state << " " << c.mirrored;
    }
}

// The slim line sets only the pen's color and width; every paint starts from the initial
// pen, so the square is outlined thin also after the chevron's wide pen.
TEST(LineTest, SlimLinesSquareIsThinAtEveryPaint) {
    TestHost host;
    TStreckeB slim(nullptr, host);
    EXPECT_EQ(PaintOps(slim).front(), Rect(0, 0, 18, 18, kBlack, kBlack));
    // The paint inside the check above has already used the wide pen, so this is the second one.
    const std::vector<DrawOp> again = PaintOps(slim);
    EXPECT_EQ(std::get<vcl::RectangleOp>(again.front()).Pen, (vcl::PenState{kBlack, 1}));
}

TEST(LineTest, SquareIsFixedWhateverTheSize) {
    TestHost host;
    TStrecke line(nullptr, host);
    for (const std::int32_t size : {0, 5, 18, 400, -7}) {
        // The square must ignore even zero and negative sizes, so it is not derived from Width or
        // Height.
        line.Width = line.Height = size;
        const std::vector<DrawOp> ops = PaintOps(line);
        ASSERT_EQ(ops.size(), 2U);
        EXPECT_EQ(ops[0], Rect(0, 0, 18, 18, kBlack, kBlack)) << size;
    }
}

TEST(LineTest, PaintsWithoutCanvasLock) {
    TestHost host;
    TStrecke line(nullptr, host);
    TStreckeB slim(nullptr, host);
    for (vcl::TGraphicControl* control :
         {static_cast<vcl::TGraphicControl*>(&line), static_cast<vcl::TGraphicControl*>(&slim)}) {
        LockProbeCanvas canvas;
        control->PaintOn(canvas);
        // Without this check a canvas that recorded nothing would pass, because two empty vectors
        // are equal.
        ASSERT_FALSE(canvas.locks.empty());
        EXPECT_EQ(canvas.locks, std::vector<int>(canvas.locks.size(), 0));
    }
}

TEST(LineTest, CommandsNameTheLineAloneAndPrompt) {
    TestHost host;
    TStrecke line(nullptr, host);
    // The prefix is set to show that it does not appear in the command: "EA,1" holds just the
    // default name.
    line.AreaPrefix = "77";
    line.EAItem->Click();
    EXPECT_EQ(host.CommandLine.Text, "EA,1");
    EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");
    EXPECT_EQ(host.Globals.LineElFlagA, 0);
    EXPECT_EQ(host.Globals.LineElFlagB, 0);

    line.ElementName = "N5";
    line.ELItem->Click();
    // The second command is appended directly to the first. Only EL raises the two flags; EA left
    // them at 0 above.
    EXPECT_EQ(host.CommandLine.Text, "EA,1EL,N5");
    EXPECT_EQ(host.Globals.LineElFlagA, 1);
    EXPECT_EQ(host.Globals.LineElFlagB, 1);
}

TEST(LineTest, IdentityItemClearsStatusLine) {
    TestHost host;
    TStrecke line(nullptr, host);
    line.ElementName = "Nord";
    // The caption stays empty until a paint copies the name into it.
    EXPECT_EQ(line.IdentityItem->Caption, "");
    PaintOps(line);
    EXPECT_EQ(line.IdentityItem->Caption, "Nord");
    host.StatusText.Text = "Gleis Index 2  Block 12  Melder 40";
    host.Globals.StatusTextState = 8;
    line.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    EXPECT_EQ(host.CommandLine.Text, "");
}

TEST(LineTest, MenuOfFullControlOnly) {
    TestHost host;
    TStrecke line(nullptr, host);
    TStreckeB slim(nullptr, host);
    std::vector<std::string> captions;
    for (const vcl::TMenuItem* item : line.Menu->Items().SubItems()) {
        captions.push_back(item->Caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"", "-", "EA", "EH", "EL"}));
    EXPECT_EQ(line.PopupMenu, line.Menu);
    EXPECT_FALSE(line.EHItem->Enabled);
    // A disabled item refuses the click and returns false, so the command line stays empty.
    EXPECT_FALSE(line.EHItem->Click());
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_EQ(slim.PopupMenu, nullptr);
    EXPECT_TRUE(slim.Components().empty());
}

} // namespace
} // namespace zolt::test
