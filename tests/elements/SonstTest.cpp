/*
 * Checks a full control and its slim counterpart by comparing the drawing operations a paint
 * records with hand-written lists. The fixture builds both over one host; a test sets ElementKind
 * and a few fields, calls PaintOps, and then reads the ops and the fields the paint may have
 * changed. ElementKind picks the figure, and SizeCode, StyleCode and Width change their meaning
 * from figure to figure. Menu tests fire the items and look at the host's command line, buttons,
 * prompt and status text. The controls keep fields and size between paints, so the order of paints
 * inside a test matters.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Sonst.h>

#include <algorithm>
#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zolt::test {
namespace {

using vcl::DrawOp;
using vcl::TColor;
using Ops = std::vector<DrawOp>;

constexpr TColor kWhite = vcl::clWhite;
constexpr TColor kBlack = vcl::clBlack;
constexpr TColor kRed = vcl::clRed;
constexpr TColor kSilver = vcl::clSilver;
constexpr TColor kGray = vcl::clGray;
constexpr TColor kYellow = vcl::clYellow;

vcl::FontState Arial(std::int32_t size, vcl::TFontStyles style = {}) {
    return {"Arial", size, kWhite, style};
}

// An entry is x1, y1, x2, y2. Line turns it into two ops, a move and a line, and they are appended
// in list order because the comparison with a paint depends on drawing order.
Ops WhiteLines(std::vector<std::array<std::int32_t, 4>> lines, std::int32_t width) {
    Ops ops;
    for (const auto& l : lines) {
        const Ops line = Line(l[0], l[1], l[2], l[3], kWhite, width);
        ops.insert(ops.end(), line.begin(), line.end());
    }
    return ops;
}

// Top-level captions with whether each is visible.
std::vector<std::pair<std::string, bool>> Shown(vcl::TPopupMenu& menu) {
    std::vector<std::pair<std::string, bool>> items;
    for (const vcl::TMenuItem* item : menu.Items().SubItems()) {
        items.emplace_back(item->Caption, item->Visible);
    }
    return items;
}

// The host is declared first because both controls are constructed with it, and members are
// destroyed in reverse order, so it outlives them. Each test gets a new fixture, so no field set
// in one test reaches the next.
class OtherElementTest : public ::testing::Test {
protected:
    TestHost host;
    TSonst other{nullptr, host};
    TSonstB slim{nullptr, host};
};

TEST_F(OtherElementTest, DefaultsAndMenus) {
    for (const TElementControl* control :
         {static_cast<TElementControl*>(&other), static_cast<TElementControl*>(&slim)}) {
        EXPECT_EQ(control->Width, 0);
        EXPECT_EQ(control->Height, 0);
    }
    EXPECT_EQ(other.PopupMenu, other.Menu);
    EXPECT_EQ(other.SizeCode, 30);
    EXPECT_EQ(other.StyleCode, 50);
    EXPECT_EQ(other.AreaPrefix, "10");
    using Items = std::vector<std::pair<std::string, bool>>;
    // "EK-ein" is in the full menu from the start but hidden; the popup of a lamp makes it
    // visible. The slim menu has no such entry at all.
    EXPECT_EQ(Shown(*other.Menu), (Items{{"MenuTest", true},
                                         {"-", true},
                                         {"LSA", true},
                                         {"LSE", true},
                                         {"LGA", true},
                                         {"LGE", true},
                                         {"EK-ein", false},
                                         {"Andere", true}}));
    EXPECT_EQ(Shown(*slim.Menu), (Items{{"MenuTest", true},
                                        {"-", true},
                                        {"LSA", true},
                                        {"LSE", true},
                                        {"LGA", true},
                                        {"LGE", true},
                                        {"Andere", true}}));
    EXPECT_EQ(FindItem(*other.Menu, {"Andere", "TE"}), other.TEItem);
    // Without "EK-ein" the entry at index 6, counted from 0, is "Andere"; in the full menu that
    // index would hit "EK-ein".
    EXPECT_EQ(slim.Menu->Items().Items(6)->Count(), 4);
}

// "Bf Nord" and its tag "(x) 10" in the recorder's metric: 6 pixels a character.
void SetNamePlate(auto& control, std::int32_t kind) {
    control.ElementKind = kind;
    control.NamePrefix = "Bf ";
    control.ElementName = "Nord";
    control.ExtraText = "x";
}

TEST_F(OtherElementTest, NamePlateForKindZeroAndEveryKindWithoutAFigure) {
    // The name takes 7 * 6 = 42 pixels and the tag starts two characters later, at 54. Its 6
    // characters end at 90, and 5 more give the width 95. The "10" in the tag is the default
    // AreaPrefix.
    const Ops plate{Text(0, 0, "Bf Nord", Arial(14), kBlack),
                    Text(54, 0, "(x) 10", Arial(14), kRed)};
    for (const std::int32_t kind : {0, 7, -1, 8, INT_MIN, INT_MAX}) {
        // A new control per kind starts with width 0, so the 95 read below must come from this
        // very paint.
        TSonst fresh(nullptr, host);
        SetNamePlate(fresh, kind);
        EXPECT_EQ(PaintOps(fresh), plate) << kind;
        EXPECT_EQ(fresh.Width, 95) << "15 characters and 5";
        EXPECT_EQ(fresh.Height, 13);
        EXPECT_EQ(fresh.IdentityItem->Caption, "Bf Nord");
        TSonstB fresher(nullptr, host);
        SetNamePlate(fresher, kind);
        EXPECT_EQ(PaintOps(fresher), plate) << kind;
        EXPECT_EQ(fresher.Width, 95);
    }
}

// The frame is drawn before the figure works out its size. The first paint therefore frames the
// old 0 by 0 area, and only the second one shows 95 by 13.
TEST_F(OtherElementTest, NewSizeTakesEffectAtTheNextPaint) {
    host.ShowSonst.Checked = true;
    SetNamePlate(other, 0);
    const Ops first = PaintOps(other);
    EXPECT_EQ(first.front(), Rect(0, 0, 0, 0, vcl::clBlue, vcl::clNavy));
    const Ops second = PaintOps(other);
    EXPECT_EQ(second.front(), Rect(0, 0, 95, 13, vcl::clBlue, vcl::clNavy));
    SetNamePlate(slim, 0);
    EXPECT_EQ(PaintOps(slim).size(), 2u) << "the slim variant has no frame";
}

TEST_F(OtherElementTest, FreeTextKeepsItsMinimumSizeAndTakesItsStyle) {
    // The size is raised to a minimum of 8 in the full control and 6 in the slim one: 7 becomes 8
    // in the first and stays 7 in the second. Style codes 1 to 4 select a combination of the three
    // flags; 0 and the codes outside that range (5, 50, -1) give plain text.
    const struct {
        std::int32_t sizeCode, styleCode, fullSize, slimSize;
        vcl::TFontStyles style;
    } cases[] = {
        {5, 0, 8, 6, {}},
        {7, 1, 8, 7, {true, false, false}},
        {-100, 2, 8, 6, {false, true, false}},
        {12, 3, 12, 12, {true, true, false}},
        {INT_MAX, 4, INT_MAX, INT_MAX, {false, false, true}},
        {30, 5, 30, 30, {}},
        {30, 50, 30, 30, {}},
        {30, -1, 30, 30, {}},
    };
    for (const auto& c : cases) {
        TSonst full(nullptr, host);
        TSonstB reduced(nullptr, host);
        for (auto* control :
             {static_cast<TElementControl*>(&full), static_cast<TElementControl*>(&reduced)}) {
            const bool isFull = control == &full;
            // SizeCode and the text fields are reached through the concrete type, which the base
            // pointer of the loop does not offer, so a generic lambda serves both.
            auto set = [&](auto& t) {
                t.ElementKind = 1;
                t.SizeCode = c.sizeCode;
                t.StyleCode = c.styleCode;
                t.NamePrefix = "Halt";
                t.ExtraText = "ort";
            };
            isFull ? set(full) : set(reduced);
            const std::int32_t size = isFull ? c.fullSize : c.slimSize;
            EXPECT_EQ(PaintOps(*control),
                      (Ops{Text(0, 0, "Haltort", Arial(size, c.style), kBlack)}))
                << c.sizeCode << " " << c.styleCode << " full " << isFull;
            // The paint writes the raised size back into SizeCode, so a control given -100 reads 8
            // or 6 afterwards.
            EXPECT_EQ(isFull ? full.SizeCode : reduced.SizeCode, size) << "kept in the field";
            // "Haltort" joins both strings without a gap: 7 * 6 + 5 = 47.
            EXPECT_EQ(control->Width, 47);
            EXPECT_EQ(control->Height, 13);
        }
    }
}

TEST_F(OtherElementTest, ScaleBarVariants) {
    // Ticks stand at the multiples of 10 up to and including the width: 20 gives 10 and 20, 35
    // gives 10, 20 and 30. SizeCode 2 draws the upper long line, 3 the lower one, 0 and 4 both.
    // The full bar's right end tick is at width - 1, so width 35 puts it at 34 and width -5 at -6,
    // where no inner tick is left.
    const struct {
        std::int32_t width, sizeCode;
        Ops full, slimOps;
    } cases[] = {
        {35, 0,
         WhiteLines({{10, 2, 10, 6},
                     {20, 2, 20, 6},
                     {30, 2, 30, 6},
                     {1, 1, 1, 7},
                     {34, 1, 34, 6},
                     {0, 1, 34, 1},
                     {0, 8, 34, 8}},
                    2),
         WhiteLines({{10, 1, 10, 5},
                     {20, 1, 20, 5},
                     {30, 1, 30, 5},
                     {1, 1, 1, 5},
                     {34, 1, 34, 5},
                     {1, 1, 35, 1},
                     {1, 5, 35, 5}},
                    1)},
        {20, 2,
         WhiteLines({{10, 2, 10, 6}, {20, 2, 20, 6}, {1, 1, 1, 7}, {19, 1, 19, 6}, {0, 1, 19, 1}},
                    2),
         WhiteLines({{10, 1, 10, 4}, {20, 1, 20, 4}, {1, 1, 1, 5}, {19, 1, 19, 5}, {1, 1, 20, 1}},
                    1)},
        {20, 3,
         WhiteLines({{10, 2, 10, 6}, {20, 2, 20, 6}, {1, 1, 1, 7}, {19, 1, 19, 6}, {0, 7, 19, 7}},
                    2),
         WhiteLines({{10, 3, 10, 5}, {20, 3, 20, 5}, {1, 1, 1, 5}, {19, 1, 19, 5}, {1, 5, 20, 5}},
                    1)},
        // Narrower than one tick: the end ticks and the lines only.
        {9, 4, WhiteLines({{1, 1, 1, 7}, {8, 1, 8, 6}, {0, 1, 8, 1}, {0, 8, 8, 8}}, 2),
         WhiteLines({{1, 1, 1, 5}, {8, 1, 8, 5}, {1, 1, 9, 1}, {1, 5, 9, 5}}, 1)},
        {-5, 2, WhiteLines({{1, 1, 1, 7}, {-6, 1, -6, 6}, {0, 1, -6, 1}}, 2),
         WhiteLines({{1, 1, 1, 5}, {-6, 1, -6, 5}, {1, 1, -5, 1}}, 1)},
    };
    for (const auto& c : cases) {
        other.ElementKind = slim.ElementKind = 2;
        other.Width = slim.Width = c.width;
        other.SizeCode = slim.SizeCode = c.sizeCode;
        EXPECT_EQ(PaintOps(other), c.full) << c.width << " " << c.sizeCode;
        EXPECT_EQ(PaintOps(slim), c.slimOps) << c.width << " " << c.sizeCode;
        // Unlike the text figures, the bar takes Width as input, and painting must not change it.
        EXPECT_EQ(other.Width, c.width);
    }
}

// The tick positions a paint drew, from its MoveTo ops at y 2 (full) or 1 (slim).
std::vector<std::int32_t> TickXs(const Ops& ops, std::int32_t y) {
    std::vector<std::int32_t> xs;
    for (const DrawOp& op : ops) {
        // get_if yields null for an op of another type, so the pointer has to be tested before P
        // is read.
        if (const auto* move = std::get_if<vcl::MoveToOp>(&op); move && move->P.Y == y) {
            xs.push_back(move->P.X);
        }
    }
    return xs;
}

// A bar of INT_MAX pixels would have over 214 million ticks, so the paint must limit its loop to
// the clip, and the positions near the far end must not overflow.
TEST_F(OtherElementTest, HugeScaleBarDrawsTheTicksTheClipShows) {
    other.ElementKind = slim.ElementKind = 2;
    other.Width = slim.Width = INT_MAX;
    // The ticks run a little past the clip: a right edge of 100 still gets the tick at 110. In the
    // third case the last one is INT_MAX - 7 = 2147483640, the largest multiple of 10 an int can
    // hold. A first value of 0 marks the empty clip, where no tick is expected.
    const struct {
        vcl::TRect clip;
        std::int32_t first, last;
    } cases[] = {
        {{0, 0, 100, 16}, 10, 110},
        {{-50, 0, 25, 16}, 10, 30},
        {{INT_MAX - 100, 0, INT_MAX, 16}, INT_MAX - 117, INT_MAX - 7},
        {{0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        for (TElementControl* control :
             {static_cast<TElementControl*>(&other), static_cast<TElementControl*>(&slim)}) {
            vcl::RecordingCanvas canvas(c.clip);
            control->PaintOn(canvas);
            // The slim bar's end ticks also start at y 1, so they turn up here too. The right one,
            // at 2147483646, is no multiple of 10 and drops out in the filter below.
            std::vector<std::int32_t> ticks = TickXs(canvas.Ops(), control == &other ? 2 : 1);
            // The left end tick at x 1 and, for the slim bar, the line from x 1 are no ticks.
            std::erase_if(ticks, [](std::int32_t x) { return x % 10 != 0; });
            if (c.first == 0) {
                EXPECT_TRUE(ticks.empty());
                continue;
            }
            // Stops the test before front and back are called on an empty vector, which would be
            // undefined.
            ASSERT_FALSE(ticks.empty());
            EXPECT_EQ(ticks.front(), c.first);
            EXPECT_EQ(ticks.back(), c.last);
            // Ensures that no tick between the first and the last is missing or doubled: (110 -
            // 10) / 10 + 1 = 11 in the first case.
            EXPECT_EQ(ticks.size(), static_cast<std::size_t>((c.last - c.first) / 10 + 1));
        }
    }
    // The end tick and the lines reach the far end whatever the clip.
    const Ops ops = PaintOps(other);
    // Two lines make four ops. SizeCode is still the default 30, which draws both long lines just
    // as 0 and 4 do.
    EXPECT_EQ(Ops(ops.end() - 4, ops.end()),
              WhiteLines({{0, 1, INT_MAX - 1, 1}, {0, 8, INT_MAX - 1, 8}}, 2));
}

// The marker has a fixed size in each variant; both controls still have width and height 0 here.
TEST_F(OtherElementTest, Markers) {
    other.ElementKind = slim.ElementKind = 3;
    EXPECT_EQ(PaintOps(other), (Ops{Rect(0, 0, 5, 14, kWhite, kWhite)}));
    EXPECT_EQ(PaintOps(slim), (Ops{Rect(0, 0, 3, 12, kWhite, kWhite)}));
}

TEST_F(OtherElementTest, TextTagWithItsArrows) {
    // "Gl 3" is 24 pixels wide: C = 24.
    const DrawOp text0 = Text(0, 0, "Gl 3", Arial(9), kRed);
    // With C = 24 the bare text sets the width to C + 3 = 27. From code 2 on it is C + 29 = 53:
    // code 2 puts an arrow to the right of the text from x 27 to 52, code 3 one on the left and
    // moves the text to 29. Codes above 3 keep the wide size but draw no arrow.
    const struct {
        std::int32_t sizeCode, width;
        Ops ops;
    } cases[] = {
        {1, 27, {text0}},
        {2,
         53,
         {Poly({{27, 6}, {44, 6}, {44, 3}, {52, 8}, {44, 12}, {44, 9}, {27, 9}}, kWhite, kWhite),
          text0}},
        {3,
         53,
         {Poly({{0, 8}, {8, 3}, {8, 6}, {25, 6}, {25, 9}, {8, 9}, {8, 12}}, kWhite, kWhite),
          Text(29, 0, "Gl 3", Arial(9), kRed)}},
        {4, 53, {text0}},
        {INT_MAX, 53, {text0}},
        // Nothing drawn and the size left as it was.
        {0, 77, {}},
        {-1, 77, {}},
        {INT_MIN, 77, {}},
    };
    for (const auto& c : cases) {
        for (TElementControl* control :
             {static_cast<TElementControl*>(&other), static_cast<TElementControl*>(&slim)}) {
            other.ElementKind = slim.ElementKind = 4;
            other.SizeCode = slim.SizeCode = c.sizeCode;
            other.NamePrefix = "Gl 3"; // the full tag shows NamePrefix,
            slim.ExtraText = "Gl 3";   // the slim one ExtraText
            // 77 matches none of the computed widths, so finding it again proves that codes of 0
            // and below leave the size alone.
            control->Width = 77;
            control->Height = 5;
            EXPECT_EQ(PaintOps(*control), c.ops) << c.sizeCode;
            EXPECT_EQ(control->Width, c.width) << c.sizeCode;
            EXPECT_EQ(control->Height, 5) << "the tag keeps its height";
        }
    }
}

TEST_F(OtherElementTest, SilverArrowHasTheInitialPenWidthWhateverWasPaintedBefore) {
    other.ElementKind = 5;
    other.Width = 40;
    other.SizeCode = 1;
    // Code 1 points left: the shaft runs from 0 to Width - 2 = 38 and both strokes of the head
    // start at the tip (0,3).
    EXPECT_EQ(PaintOps(other), Concat({Line(0, 3, 38, 3, kSilver, 1), Line(0, 3, 3, 0, kSilver, 1),
                                       Line(0, 3, 3, 6, kSilver, 1)}));
    other.SizeCode = 0;
    const vcl::PenState pen{kSilver, 1};
    // Code 0 points right with the tip at Width - 3 = 37. The first stroke of the head goes on
    // from the end of the shaft without a move, so the ops are written out instead of being built
    // with Line.
    EXPECT_EQ(PaintOps(other),
              (Ops{vcl::MoveToOp{{0, 3}, pen}, vcl::LineToOp{{0, 3}, {37, 3}, pen},
                   vcl::LineToOp{{37, 3}, {34, 0}, pen}, vcl::MoveToOp{{37, 3}, pen},
                   vcl::LineToOp{{37, 3}, {34, 6}, pen}}));

    slim.ElementKind = 2;
    slim.Width = 5;
    // Painting a white scale bar first would leave its pen behind if the control carried pen state
    // over; the arrow must still come out silver and 1 pixel wide.
    PaintOps(slim);
    slim.ElementKind = 5;
    slim.SizeCode = 1;
    EXPECT_EQ(PaintOps(slim), Concat({Line(0, 3, 3, 3, kSilver, 1), Line(0, 3, 3, 0, kSilver, 1),
                                      Line(0, 3, 3, 6, kSilver, 1)}));
    other.ElementKind = 2; // the scale bar's pen is 2 pixels wide
    PaintOps(other);
    other.ElementKind = 5;
    other.SizeCode = 1;
    EXPECT_EQ(PaintOps(other).front(), DrawOp(vcl::MoveToOp{{0, 3}, {kSilver, 1}}));
}

TEST_F(OtherElementTest, LampLitWhenStyleCodeIsOne) {
    // SizeCode 1 puts the round lamp on the right, at x 10 to 18, and the other codes tried put it
    // on the left, at 2 to 11. Only StyleCode 1 turns the ellipse yellow; the defaults 30 and 50
    // give an unlit lamp on the left.
    const struct {
        std::int32_t sizeCode, styleCode;
        Ops ops;
    } cases[] = {
        {1,
         0,
         {Rect(2, 6, 9, 8, kSilver, kGray), Rect(0, 4, 2, 10, kSilver, kGray),
          Ellipse(10, 3, 18, 12, kSilver, kGray)}},
        {1,
         1,
         {Rect(2, 6, 9, 8, kSilver, kGray), Rect(0, 4, 2, 10, kSilver, kGray),
          Ellipse(10, 3, 18, 12, kYellow, kYellow)}},
        {0,
         1,
         {Rect(12, 6, 19, 8, kSilver, kGray), Rect(19, 4, 20, 10, kSilver, kGray),
          Ellipse(2, 3, 11, 12, kYellow, kYellow)}},
        {30,
         50,
         {Rect(12, 6, 19, 8, kSilver, kGray), Rect(19, 4, 20, 10, kSilver, kGray),
          Ellipse(2, 3, 11, 12, kSilver, kGray)}},
    };
    for (const auto& c : cases) {
        other.ElementKind = slim.ElementKind = 6;
        other.SizeCode = slim.SizeCode = c.sizeCode;
        other.StyleCode = slim.StyleCode = c.styleCode;
        EXPECT_EQ(PaintOps(other), c.ops) << c.sizeCode << " " << c.styleCode;
        EXPECT_TRUE(PaintOps(slim).empty()) << "the slim variant has no lamp";
    }
}

TEST_F(OtherElementTest, CommandsReplaceTheCommandLine) {
    other.ElementName = "7";
    const struct {
        vcl::TMenuItem* item;
        const char* command;
    } cases[] = {
        {other.LSAItem, "LSA"}, {other.LSEItem, "LSE"}, {other.EKItem, "EK,107"},
        {slim.LSAItem, "LSA"},  {slim.LSEItem, "LSE"},
    };
    for (const auto& c : cases) {
        // The old text has to vanish completely, since these commands overwrite the line. Prompt
        // and buttons are reset as well, so each item has to set them itself. The 107 of "EK,107"
        // is the AreaPrefix "10" followed by the ElementName "7".
        host.CommandLine.Text = "FAE,10G1";
        host.PromptText.Text.clear();
        host.ProcessButton.Enabled = host.CancelButton.Enabled = false;
        c.item->OnClick(c.item); // "EK-ein" is hidden until a lamp's menu opens
        EXPECT_EQ(host.CommandLine.Text, c.command);
        EXPECT_TRUE(host.CancelButton.Enabled && host.ProcessButton.Enabled);
        EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");
    }
    other.AreaPrefix = "";
    other.ElementName = "";
    other.EKItem->OnClick(other.EKItem);
    EXPECT_EQ(host.CommandLine.Text, "EK,");
}

TEST_F(OtherElementTest, InactiveItemsAndTheIdentityItems) {
    host.CommandLine.Text = "x";
    host.StatusText.Text = "Gleis Index 1";
    host.Globals.StatusTextState = 8;
    for (vcl::TMenuItem* item :
         {other.LGAItem, other.LGEItem, other.SBAItem, other.ZLAItem, other.NEItem, other.TEItem,
          slim.LGAItem, slim.LGEItem, slim.SBAItem, slim.ZLAItem, slim.NEItem, slim.TEItem,
          slim.IdentityItem}) {
        // Click reports true because the items are enabled, yet nothing on the host may change.
        EXPECT_TRUE(item->Click()) << item->Caption;
    }
    EXPECT_EQ(host.CommandLine.Text, "x");
    EXPECT_EQ(host.StatusText.Text, "Gleis Index 1");
    EXPECT_FALSE(host.ProcessButton.Enabled || host.CancelButton.Enabled);

    // The full control's identity item clears the status text but leaves StatusTextState at 8.
    other.IdentityItem->Click();
    EXPECT_EQ(host.StatusText.Text, "");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    EXPECT_EQ(host.CommandLine.Text, "x");
}

TEST_F(OtherElementTest, LampMenuShowsOnlyIdentitySeparatorAndEK) {
    using Items = std::vector<std::pair<std::string, bool>>;
    other.ElementKind = 3;
    other.Menu->DoPopup();
    EXPECT_FALSE(other.EKItem->Visible);
    EXPECT_TRUE(other.LSAItem->Visible);

    other.ElementKind = 6;
    other.NamePrefix = "L";
    // The paint replaces the first caption, "MenuTest" until then, by "L"; the popup itself only
    // changes visibility.
    PaintOps(other);
    other.Menu->DoPopup();
    const Items lamp{{"L", true},    {"-", true},    {"LSA", false},   {"LSE", false},
                     {"LGA", false}, {"LGE", false}, {"EK-ein", true}, {"Andere", false}};
    EXPECT_EQ(Shown(*other.Menu), lamp);
    // These four are not top-level items, so Shown does not list them and they are checked one by
    // one.
    EXPECT_FALSE(other.NEItem->Visible || other.TEItem->Visible);
    EXPECT_TRUE(other.SBAItem->Visible && other.ZLAItem->Visible);

    // Another kind afterwards changes nothing: what was hidden stays hidden.
    other.ElementKind = 0;
    other.Menu->DoPopup();
    EXPECT_EQ(Shown(*other.Menu), lamp);
}

} // namespace
} // namespace zolt::test
