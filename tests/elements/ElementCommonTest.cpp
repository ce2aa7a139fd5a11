/*
 * Checks what the track elements have in common: the color rule, geometry, locking of the canvas,
 * menus, command text, ownership and painting with arbitrary field values. Several tests loop over
 * Kinds(), which joins the classes of ElementClasses() with the expectations in kExpected, so a
 * newly listed class is tested as soon as it has a line there. Helpers that are not public in
 * TElementControl are reached through ProbeControl, and MenuProbe adds a menu built from a
 * description. The last tests cover the element lists and the view table of the host.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/ElementArrays.h>
#include <zolt/elements/ElementClasses.h>
#include <zolt/elements/ElementCommon.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Hauptgleis.h>
#include <zolt/elements/Strecke.h>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zolt::test {
namespace {

// StateColor asks for bit value 8 first, then 1, 2 and 4, and falls back to yellow. So 9 gives
// white and 6 gives green. StateColorNoWhite skips the first question: 12 gives blue, and 8 alone
// ends at yellow. Bits above these four have no effect, as 16 and INT32_MIN show.
TEST(ColorRuleTest, FirstMatchingBitWins) {
    const struct {
        std::int32_t bits;
        vcl::TColor full, noWhite;
    } cases[] = {
        {0, vcl::clYellow, vcl::clYellow},         {1, vcl::clRed, vcl::clRed},
        {2, vcl::clGreen, vcl::clGreen},           {4, vcl::clBlue, vcl::clBlue},
        {8, vcl::clWhite, vcl::clYellow},          {9, vcl::clWhite, vcl::clRed},
        {6, vcl::clGreen, vcl::clGreen},           {12, vcl::clWhite, vcl::clBlue},
        {16, vcl::clYellow, vcl::clYellow},        {-1, vcl::clWhite, vcl::clRed},
        {INT32_MIN, vcl::clYellow, vcl::clYellow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StateColor(c.bits), c.full) << c.bits;
        EXPECT_EQ(StateColorNoWhite(c.bits), c.noWhite) << c.bits;
    }
}

// The defaulted comparison checks the four numbers at once.
struct Bounds {
    std::int32_t left, top, width, height;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// What every finished class is expected to be when created, by class name. Every class of
// ElementClasses() needs its line here.
struct ClassExpectation {
    const char* name;
    // Whether a paint holds the canvas lock from its first operation to its last. In the table
    // only TStrecke and TStreckeB paint without it.
    bool locks;
    Bounds bounds;
};

const ClassExpectation kExpected[] = {
    {"THauptgleis", true, {10, 4, 100, 12}}, {"THauptgleisB", true, {10, 4, 100, 12}},
    {"TSonst", true, {0, 0, 0, 0}},          {"TSonstB", true, {0, 0, 0, 0}},
    {"TStrecke", false, {50, 41, 18, 16}},   {"TStreckeB", false, {50, 41, 18, 16}},
    {"TBahnUG", true, {0, 0, 0, 0}},         {"TBahnUGB", true, {0, 0, 0, 0}},
    {"TGleis", true, {10, 4, 80, 56}},       {"TGleisB", true, {10, 4, 80, 56}},
    {"TWeiche", true, {30, 34, 60, 58}},     {"TWeicheB", true, {30, 34, 60, 58}},
    {"TSignal", true, {30, 42, 60, 34}},     {"TSignalB", true, {30, 42, 60, 34}},
};

// Every finished class, created as the host's factory would, with what it should be.
struct ControlKind {
    std::string name;
    // Passes no owner, so the returned pointer is the one that frees the control.
    std::function<std::unique_ptr<TElementControl>(Host&)> create;
    bool locks;
    Bounds bounds;
};

// Builds the list anew for each call, in the order of ElementClasses().
std::vector<ControlKind> Kinds() {
    std::vector<ControlKind> kinds;
    for (const ElementClassDescription* d : ElementClasses()) {
        const auto* expected =
            std::find_if(std::begin(kExpected), std::end(kExpected),
                         [&](const ClassExpectation& e) { return d->Name == e.name; });
        // A class without a line counts as a failure but is skipped, so the others are still
        // tested and the end iterator is never dereferenced.
        if (expected == std::end(kExpected)) {
            ADD_FAILURE() << d->Name << " has no line in kExpected";
            continue;
        }
        // The lambda captures d by value, because create is called long after this loop variable
        // is gone.
        kinds.push_back(
            {d->Name,
             [d](Host& host) { return std::unique_ptr<TElementControl>(d->Create(nullptr, host)); },
             expected->locks, expected->bounds});
    }
    return kinds;
}

TEST(ElementControlTest, DefaultGeometry) {
    TestHost host;
    for (const ControlKind& kind : Kinds()) {
        const auto control = kind.create(host);
        EXPECT_TRUE((Bounds{control->Left, control->Top, control->Width, control->Height}) ==
                    kind.bounds)
            << kind.name;
    }
}

TEST(ElementControlTest, LockHeldForWholePaint) {
    TestHost host;
    for (const ControlKind& kind : Kinds()) {
        const auto control = kind.create(host);
        LockProbeCanvas canvas;
        control->PaintOn(canvas);
        // An empty list would equal the empty expectation in the next check and pass without
        // proving anything.
        ASSERT_FALSE(canvas.locks.empty()) << kind.name;
        EXPECT_EQ(canvas.locks, std::vector<int>(canvas.locks.size(), kind.locks ? 1 : 0))
            << kind.name;
        // The lock must also be given back once the paint is over.
        EXPECT_EQ(canvas.LockCount(), 0) << kind.name;
    }
}

// Both figure modes have to draw the two circles. The count makes sure that they are really among
// the operations, so the lock check after it covers them.
TEST(ElementControlTest, MainTrackCirclesAreDrawnUnderTheLock) {
    TestHost host;
    for (const std::int32_t mode : {0, 3}) {
        THauptgleis track(nullptr, host);
        track.FigureMode = mode;
        track.Height = 40;
        track.CircleLeft = true;
        track.CircleRight = true;
        LockProbeCanvas canvas;
        track.PaintOn(canvas);
        const auto ellipses =
            std::count_if(canvas.Ops().begin(), canvas.Ops().end(), [](const vcl::DrawOp& op) {
                return std::holds_alternative<vcl::EllipseOp>(op);
            });
        EXPECT_EQ(ellipses, 2) << "FigureMode " << mode;
        EXPECT_EQ(canvas.locks, std::vector<int>(canvas.locks.size(), 1)) << "FigureMode " << mode;
    }
}

// An exception in the middle of a paint must release the lock and clear the Canvas pointer.
// Otherwise the control would keep pointing at the local canvas after its destruction.
TEST(ElementControlTest, LockReleasedWhenCanvasThrows) {
    TestHost host;
    for (const ControlKind& kind : Kinds()) {
        const auto control = kind.create(host);
        ThrowingCanvas canvas;
        EXPECT_THROW(control->PaintOn(canvas), std::runtime_error) << kind.name;
        EXPECT_EQ(canvas.LockCount(), 0) << kind.name;
        EXPECT_EQ(control->Canvas, nullptr) << kind.name;
    }
}

// A bare control that lets the tests drive the helpers later families build on.
class ProbeControl : public TElementControl {
public:
    using TElementControl::AppendCommand;
    using TElementControl::ReplaceCommandText;
    using TElementControl::ShowStatusLine;
    using TElementControl::TElementControl;

protected:
    // Draws the frame and nothing else, so an empty paint means that the check box hid it.
    void DrawElement(vcl::TCanvas& canvas) override {
        DrawFrame(canvas, host.ShowSonst, vcl::clBlue, vcl::clNavy);
    }
};

// A control whose menu comes from its description.
class MenuProbe : public ProbeControl {
public:
    // The menus are built in this body, when the pointers below already hold nullptr. If a base
    // constructor did it, those initializers would run later and wipe the pointers out.
    MenuProbe(vcl::TComponent* owner, Host& host) : ProbeControl(owner, host) {
        BuildMenus(Description());
    }

    // BuildMenus fills these pointers through the member pointers in Description(). The objects
    // belong to the control and must not be deleted here.
    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* XItem = nullptr;
    vcl::TMenuItem* YItem = nullptr;

    void Handler() { ++clicks; }
    int clicks = 0;

    static const ElementClassDescription& Description() {
        // Created at the first call and then shared by all instances, so the returned reference
        // stays valid.
        static const ElementClassDescription description =
            DescribeElement<MenuProbe>("MenuProbe")
                .Menu("Menu", &MenuProbe::Menu,
                      {SubMenu("Andere", &MenuProbe::AndereItem,
                               {Item("X", &MenuProbe::XItem, &MenuProbe::Handler),
                                Item("Y", &MenuProbe::YItem).Disabled()})});
        return description;
    }
};

TEST(ElementControlTest, ReplacingCommandDropsQueuedText) {
    TestHost host;
    ProbeControl probe(nullptr, host);
    // Stands for a command that is already queued. Replacing drops it, while AppendCommand further
    // down keeps what it finds.
    host.CommandLine.Text = "FAE,10G1";
    probe.ReplaceCommandText("LSA,10X");
    EXPECT_EQ(host.CommandLine.Text, "LSA,10X");
    EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");

    // Cleared so that the prompt checked afterwards can only come from AppendCommand.
    host.PromptText.Text.clear();
    probe.AppendCommand("WU", "30W1", Prompt::Write);
    EXPECT_EQ(host.CommandLine.Text, "LSA,10XWU,30W1");
    EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");
}

TEST(ElementControlTest, DescribedMenuIsAnOwnedTree) {
    TestHost host;
    MenuProbe probe(nullptr, host);
    vcl::TPopupMenu* menu = probe.Menu;
    EXPECT_EQ(probe.PopupMenu, menu);
    // FindItem follows the captions from the menu downwards, so this checks the nesting as well as
    // the pointers.
    EXPECT_EQ(FindItem(*menu, {"Andere"}), probe.AndereItem);
    EXPECT_EQ(FindItem(*menu, {"Andere", "X"}), probe.XItem);
    EXPECT_TRUE(probe.XItem->Click());
    // A disabled item refuses the click, so the count below is 1, from X alone.
    EXPECT_FALSE(probe.YItem->Click());
    EXPECT_EQ(probe.clicks, 1);
    // The menu and the three items. The nested items X and Y are also owned by the control itself.
    EXPECT_EQ(probe.Components().size(), 4U);
}

TEST(ElementControlTest, FrameOnlyWhileCheckBoxTicked) {
    TestHost host;
    ProbeControl probe(nullptr, host);
    probe.Width = 30;
    probe.Height = 20;
    EXPECT_TRUE(PaintOps(probe).empty());
    host.ShowSonst.Checked = true;
    // The frame spans the whole control, from 0,0 to Width and Height.
    EXPECT_EQ(PaintOps(probe),
              std::vector<vcl::DrawOp>{Rect(0, 0, 30, 20, vcl::clBlue, vcl::clNavy)});
    probe.ShowStatusLine("Weiche Nr.1 Block 0 Melder 0");
    EXPECT_EQ(host.StatusText.Text, "Weiche Nr.1 Block 0 Melder 0");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
}

TEST(ElementControlTest, ControlsOwnedByHostWindowGoWithIt) {
    TestHost host;
    // Declared after the host, so it is destroyed first and frees its controls while the host
    // still exists.
    vcl::TComponent window(nullptr);
    auto* track = new TGleis(&window, host);
    new THauptgleis(&window, host);
    new TStrecke(&window, host);
    EXPECT_EQ(window.Components().size(), 3U);
    // A control deleted early must take itself off the list of its owner, or the window would free
    // it a second time.
    delete track;
    EXPECT_EQ(window.Components().size(), 2U);
}

// Each round gives the host and the fields of every control new values and paints. The controls
// live through all rounds, so what one paint leaves behind meets the values of the next.
TEST(ElementControlTest, AnyFieldValuesPaintSafely) {
    constexpr int kIterations = 3000;
    TestHost host;
    // A fixed seed, so a failing round comes back in the next run.
    FieldValues v(20111009);
    std::vector<std::unique_ptr<TElementControl>> controls;
    for (const ElementClassDescription* d : ElementClasses()) {
        controls.emplace_back(d->Create(nullptr, host));
    }
    for (int i = 0; i < kIterations; ++i) {
        // The check boxes and the mode values (route entry stage, shunt mode, ...) that
        // paints read, too.
        WriteEveryHostValue(host, v);
        // controls was filled in the order of ElementClasses(), so the index c finds the
        // description that belongs to the control.
        for (std::size_t c = 0; c < controls.size(); ++c) {
            WriteEveryField(*controls[c], *ElementClasses()[c], v);
            vcl::RecordingCanvas canvas;
            controls[c]->PaintOn(canvas);
            ASSERT_EQ(canvas.LockCount(), 0) << ElementClasses()[c]->Name;
        }
    }
    for (const auto& control : controls) {
        // The cast gives null for controls that are not a THauptgleis, and these are passed over.
        // The last paint must have brought the caption in line with the name it was given.
        if (const auto* block = dynamic_cast<const THauptgleis*>(control.get())) {
            EXPECT_EQ(block->IdentityItem->Caption, block->Identity());
        }
    }
}

// Signed overflow is undefined in C++, so these sums have to be computed with explicit wrapping.
// The expected points fix the results.
TEST(ElementControlTest, ExtremeTrackFieldsWrapLikeThePlatform) {
    TestHost host;
    TGleis track(nullptr, host);
    track.ShapeCode = 4;
    track.LeftY = INT32_MAX;
    track.RightY = INT32_MIN; // LeftY - RightY wraps to -1 before it is halved
    track.BendX = 0;
    track.TrackLength = INT32_MIN;
    const vcl::TColor y = vcl::clYellow;
    // Rising: A = F - E + 6 wraps to 5; X1 = K + d = 0; L - 2 wraps to INT32_MAX - 1.
    EXPECT_EQ(PaintOps(track), std::vector<vcl::DrawOp>{Poly({{0, 5},
                                                              {0, 5},
                                                              {0, 6},
                                                              {INT32_MAX - 1, 6},
                                                              {INT32_MAX - 1, 9},
                                                              {2, 9},
                                                              {2, 8},
                                                              {0, 8}},
                                                             y, y)});
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// The controls stay with their owner: a Clear that freed them would be a double free here.
TEST(ElementArraysTest, HoldTheHostsControlsByClassAndClearWithoutFreeingThem) {
    TestHost host;
    TGleis track(nullptr, host);
    THauptgleis main(nullptr, host);
    TStreckeB line(nullptr, host);
    // A list of its own, separate from the global ElementArrays, which the last check expects to
    // be empty still.
    TElementArrays arrays;
    arrays.Gleise.push_back(&track);
    arrays.Hauptgleise.push_back(&main);
    // TStreckeB controls have their own list.
    arrays.StreckenB.push_back(&line);
    arrays.Clear();
    EXPECT_TRUE(arrays.Gleise.empty() && arrays.Hauptgleise.empty() && arrays.StreckenB.empty());
    EXPECT_TRUE(ElementArrays.Hauptgleise.empty() && ElementArrays.Gleise.empty());
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// The host has two slots, 0 and 1. Repaint passes valid ones on in the order of the calls.
TEST(HostViewTableTest, RepaintsSlotsItHasAndRefusesOthers) {
    TestHost host;
    host.ViewTable.Repaint(1);
    host.ViewTable.Repaint(0);
    EXPECT_EQ(host.repaintedSlots, (std::vector<int>{1, 0}));
    EXPECT_EQ(ErrorOf([&] { host.ViewTable.Repaint(2); }),
              "ViewTable Index 2 liegt außerhalb von ViewTable (0..1)");
    // The limit is read at each call: with size 0 even slot 0, accepted before, is refused.
    host.ViewTable.Size = 0;
    EXPECT_THROW(host.ViewTable.Repaint(0), vcl::ERangeError);
    // Still the two entries from the start, so a refused index does not reach the repaint.
    EXPECT_EQ(host.repaintedSlots.size(), 2u);
}

} // namespace
} // namespace zolt::test
