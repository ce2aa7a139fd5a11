/*
 * Checks the platform's components, menus and graphic controls without a real window. Test doubles
 * record what the code under test does: a scripted user interface notes the menus it is asked to
 * show, a recording canvas notes drawing calls, and a small parent class notes repaints and
 * supplies a screen origin. The tests then compare those records with literal lists, so order and
 * count matter as much as content. Tests that open menus put the scripted interface in force
 * through a scope object first. Components made with a bare new are freed by the owner passed to
 * their constructor.
 */
#include "tests/support/ScriptedUserInterface.h"

#include <zolt/platform/Controls.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/RecordingCanvas.h>
#include <zolt/platform/UserInterface.h>

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vcl::TComponent;
using vcl::TGraphicControl;
using vcl::TMenuItem;
using vcl::TPoint;
using vcl::TPopupMenu;
using zolt::test::ScriptedUserInterface;
using Popup = ScriptedUserInterface::Popup;

// Writes its name into a shared log when destroyed, to observe destruction order.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), name_(std::move(name)), log_(log) {}
    ~Tracked() override { log_.push_back(name_); }

private:
    std::string name_;
    // Held by reference, so the log must outlive the component. The tests declare it outside the
    // block in which the components die.
    std::vector<std::string>& log_;
};

// Created in the order a, b, b.1, c, with b.1 owned by b. The owner frees c, then b, whose own
// destruction frees b.1, and finally a.
TEST(ComponentTest, OwnerFreesOwnedComponentsLastCreatedFirst) {
    std::vector<std::string> log;
    {
        Tracked owner(nullptr, "owner", log);
        new Tracked(&owner, "a", log);
        auto* b = new Tracked(&owner, "b", log);
        new Tracked(b, "b.1", log);
        new Tracked(&owner, "c", log);
    }
    // Each logs in its own destructor, before the components it owns are freed.
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "c", "b", "b.1", "a"}));
}

TEST(ComponentTest, ComponentFreedEarlyLeavesItsOwner) {
    std::vector<std::string> log;
    {
        Tracked owner(nullptr, "owner", log);
        auto* a = new Tracked(&owner, "a", log);
        auto* b = new Tracked(&owner, "b", log);
        ASSERT_EQ(owner.Components().size(), 2u);
        // Deleting an owned component directly has to take it off the owner's list; otherwise the
        // owner would delete it a second time at the end of the block.
        delete a;
        EXPECT_EQ(owner.Components(), (std::vector<TComponent*>{b}));
        EXPECT_EQ(b->Owner(), &owner);
    }
    // "a" only once: the owner did not free it again.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "owner", "b"}));
}

TEST(ComponentTest, ControlFreesItsMenuAndItems) {
    std::vector<std::string> log;
    {
        TGraphicControl control(nullptr);
        auto* menu = new TPopupMenu(&control);
        // The control owns both the item and the menu that lists it. Being created later, the item
        // is freed first, while the menu still refers to it.
        auto* item = new TMenuItem(&control);
        menu->Items().Add(item);
        new Tracked(&control, "marker", log);
        control.PopupMenu = menu;
    }
    // Leaks and double frees are caught by the sanitizer build; here the order is visible.
    EXPECT_EQ(log, (std::vector<std::string>{"marker"}));
}

TEST(MenuItemTest, AddSetsParentAndKeepsOrder) {
    TComponent owner(nullptr);
    TMenuItem root(&owner);
    auto* first = new TMenuItem(&owner);
    auto* second = new TMenuItem(&owner);
    root.Add(first);
    root.Add(second);
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(0), first);
    EXPECT_EQ(root.Items(1), second);
    EXPECT_EQ(first->Parent(), &root);
}

TEST(MenuItemTest, ItemsOutsideTheListRaiseRangeError) {
    TComponent owner(nullptr);
    TMenuItem root(&owner);
    root.Add(new TMenuItem(&owner));
    // With one item, 0 is the sole valid index: 1 is just past the end, and the two extremes must
    // not slip through the range check by conversion or overflow.
    for (int index : {-1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_THROW(root.Items(index), vcl::ERangeError) << index;
    }
}

TEST(MenuItemTest, SubItemFreedBeforeOrAfterItsParentLeavesNoDanglingLink) {
    TComponent owner(nullptr);
    auto* parent = new TMenuItem(&owner);
    auto* child = new TMenuItem(&owner);
    auto* other = new TMenuItem(&owner);
    parent->Add(child);
    parent->Add(other);
    // Freeing a sub-item closes the gap in its parent's list, so other moves from index 1 to index
    // 0.
    delete child;
    ASSERT_EQ(parent->Count(), 1);
    EXPECT_EQ(parent->Items(0), other);
    // The parent does not own its sub-items. other stays alive under owner, so its back link has
    // to be cleared before owner frees it later.
    delete parent;
    EXPECT_EQ(other->Parent(), nullptr);
}

// One combination of the two switches. runs is the expected return value of Click and also decides
// whether the handler is called once or not at all.
struct ClickCase {
    bool enabled;
    bool visible;
    bool runs;

    // GoogleTest finds this function by argument-dependent lookup and uses it to describe the
    // parameter in its output instead of dumping raw bytes.
    friend void PrintTo(const ClickCase& c, std::ostream* os) {
        *os << "enabled " << c.enabled << ", visible " << c.visible;
    }
};

class MenuClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P(MenuClickTest, RunsOnlyWhenEnabledAndVisible) {
    TComponent owner(nullptr);
    TMenuItem item(&owner);
    item.Enabled = GetParam().enabled;
    item.Visible = GetParam().visible;
    // Stays null when the handler is not called, so it is compared with the item just in the case
    // that runs.
    vcl::TObject* sender = nullptr;
    int calls = 0;
    item.OnClick = [&](vcl::TObject* s) {
        sender = s;
        ++calls;
    };
    EXPECT_EQ(item.Click(), GetParam().runs);
    EXPECT_EQ(calls, GetParam().runs ? 1 : 0);
    if (GetParam().runs) {
        EXPECT_EQ(sender, &item);
    }
}

// The full truth table of the two switches: of the four combinations, enabled together with
// visible is the single one that runs the handler.
INSTANTIATE_TEST_SUITE_P(States, MenuClickTest,
                         testing::Values(ClickCase{true, true, true}, ClickCase{false, true, false},
                                         ClickCase{true, false, false},
                                         ClickCase{false, false, false}));

TEST(PopupMenuTest, PopupRunsOnPopupThenPresentsAtThePoint) {
    ScriptedUserInterface ui;
    // Declared after ui, so it is destroyed first and never outlives the interface it refers to.
    vcl::ScopedUserInterface scope(ui);
    TComponent owner(nullptr);
    TPopupMenu menu(&owner);
    auto* item = new TMenuItem(&owner);
    menu.Items().Add(item);
    // Notes how many menus had been shown when OnPopup ran. A single 0 proves that the event came
    // once and before the presentation.
    std::vector<std::size_t> presentedAtOnPopup;
    menu.OnPopup = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &menu);
        // A caption changed in OnPopup is what the user sees.
        item->Caption = "10G1";
        presentedAtOnPopup.push_back(ui.Popups.size());
    };
    menu.Popup(120, -7);
    EXPECT_EQ(presentedAtOnPopup, std::vector<std::size_t>{0});
    // The negative y coordinate is handed on unchanged, neither clamped nor rejected.
    EXPECT_EQ(ui.Popups, (std::vector<Popup>{{&menu, {"10G1"}, {120, -7}}}));
}

// Plays the window around a control: it collects repaint requests and answers with whatever screen
// origin the test has set.
class RecordingParent : public vcl::TControlParent {
public:
    std::vector<TGraphicControl*> repainted;
    TPoint origin;
    void RepaintControl(TGraphicControl& control) override { repainted.push_back(&control); }
    TPoint ClientOrigin() const override { return origin; }
};

TEST(GraphicControlTest, RepaintIsAnsweredByTheParent) {
    TGraphicControl control(nullptr);
    control.Repaint(); // no parent: nothing happens
    RecordingParent parent;
    control.Parent = &parent;
    control.Repaint();
    EXPECT_EQ(parent.repainted, (std::vector<TGraphicControl*>{&control}));
}

// Leaves Paint by an exception while the canvas is assigned and locked, the case in which cleanup
// is most easily missed.
class ThrowingControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // Canvas is null again once PaintOn has ended, so Paint copies it here for the test to compare
    // afterwards.
    vcl::TCanvas* seen = nullptr;
    void Paint() override {
        seen = Canvas;
        vcl::CanvasLock lock(*Canvas);
        Canvas->Rectangle(0, 0, 1, 1);
        throw vcl::ERangeError();
    }
};

TEST(GraphicControlTest, PaintOnClearsCanvasAndLockAlsoWhenPaintThrows) {
    ThrowingControl control(nullptr);
    vcl::RecordingCanvas canvas;
    EXPECT_THROW(control.PaintOn(canvas), vcl::ERangeError);
    EXPECT_EQ(control.seen, &canvas);
    EXPECT_EQ(control.Canvas, nullptr);
    EXPECT_EQ(canvas.LockCount(), 0);
    // The rectangle drawn before the exception stays recorded: cleanup resets the control and the
    // lock but does not undo drawing.
    EXPECT_EQ(canvas.Ops().size(), 1u);
}

// Sets a wide red pen, a blue brush, a larger font and the pen position while setsState;
// every paint draws a rectangle, a line from the pen position and a text with whatever is
// in force.
class StatefulControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    bool setsState = true;
    void Paint() override {
        if (setsState) {
            Canvas->Pen = {vcl::clRed, 3};
            Canvas->Brush.Color = vcl::clBlue;
            Canvas->Font.Size = 12;
            Canvas->MoveTo(7, 7);
        }
        Canvas->Rectangle(0, 0, 4, 4);
        Canvas->LineTo(4, 0);
        Canvas->TextOut(0, 5, "x");
    }
};

// Clear drops the recorded operations but not the pen, brush, font and position left on the
// canvas, which the state test relies on. The result is a copy, so it survives the next Clear of
// the same canvas.
std::vector<vcl::DrawOp> OpsOf(TGraphicControl& control, vcl::RecordingCanvas& canvas) {
    canvas.Clear();
    control.PaintOn(canvas);
    return canvas.Ops();
}

TEST(GraphicControlTest, EveryPaintStartsFromTheInitialPenBrushFontAndPenPosition) {
    StatefulControl setting(nullptr);
    StatefulControl plain(nullptr);
    plain.setsState = false;
    // Default-constructed pen, brush and font supply the expected initial values, so the test does
    // not repeat them as literals.
    const vcl::TPen pen;
    const vcl::TBrush brush;
    const vcl::TFont font;
    // An unused canvas that measures the text with the initial font, because a recorded text
    // operation includes its extent.
    vcl::RecordingCanvas measure;
    const std::vector<vcl::DrawOp> initial{
        vcl::RectangleOp{{0, 0}, {4, 4}, {pen.Color, pen.Width}, {brush.Color}},
        vcl::LineToOp{{0, 0}, {4, 0}, {pen.Color, pen.Width}},
        vcl::TextOutOp{{0, 5},
                       "x",
                       {font.Name, font.Size, font.Color, font.Style},
                       {brush.Color},
                       measure.TextExtent("x")}};

    vcl::RecordingCanvas surface;
    const std::vector<vcl::DrawOp> set = OpsOf(setting, surface);
    // Four operations, since MoveTo is recorded ahead of the rectangle, the line and the text; the
    // rectangle is therefore at index 1.
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(std::get<vcl::RectangleOp>(set[1]).Pen, (vcl::PenState{vcl::clRed, 3}));
    // The surface still holds what setting left: neither another control nor setting itself
    // sees it, nor does setting on a fresh surface.
    EXPECT_EQ(OpsOf(plain, surface), initial);
    // Run for its side effect: it leaves the control's own settings on the surface again before
    // the same control paints without setting anything.
    OpsOf(setting, surface);
    setting.setsState = false;
    EXPECT_EQ(OpsOf(setting, surface), initial);
    vcl::RecordingCanvas fresh;
    EXPECT_EQ(OpsOf(setting, fresh), initial);
}

TEST(GraphicControlTest, ClickAndMouseDownRunTheirEventsWithTheControlAsSender) {
    TGraphicControl control(nullptr);
    control.Click(); // no handler: nothing happens
    control.MouseDown(vcl::TMouseButton::mbLeft, {}, 0, 0);
    std::vector<std::string> log;
    control.OnClick = [&](vcl::TObject* s) { log.push_back(s == &control ? "click" : "?"); };
    control.OnMouseDown = [&](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState shift,
                              std::int32_t x, std::int32_t y) {
        EXPECT_EQ(s, &control);
        EXPECT_EQ(b, vcl::TMouseButton::mbRight);
        EXPECT_TRUE(shift.Ctrl);
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    control.Click();
    // The second member of the shift state is Ctrl, which the handler checks.
    control.MouseDown(vcl::TMouseButton::mbRight, {false, true, false}, 3, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "down 3,4"}));
}

TEST(GraphicControlTest, ContextPopupOpensTheMenuAtTheScreenPoint) {
    ScriptedUserInterface ui;
    vcl::ScopedUserInterface scope(ui);
    RecordingParent parent;
    parent.origin = {100, 200};
    TGraphicControl control(nullptr);
    control.Parent = &parent;
    control.Left = 10;
    control.Top = 20;
    // Without a menu the call reports false and shows nothing; the single entry expected in Popups
    // below confirms it.
    EXPECT_FALSE(control.ContextPopup(1, 2));
    control.PopupMenu = new TPopupMenu(&control);
    control.PopupMenu->Items().Add(new TMenuItem(&control));
    EXPECT_TRUE(control.ContextPopup(1, 2));
    // Screen point = parent origin + control position + client point: 100 + 10 + 1 = 111 and 200 +
    // 20 + 2 = 222.
    EXPECT_EQ(ui.Popups, (std::vector<Popup>{{control.PopupMenu, {""}, {111, 222}}}));
}

// The event runs before every opening: a right click on the control, Popup, and DoPopup,
// which runs it without showing the menu (as a scripted click into the menu does).
TEST(PopupMenuTest, OnPopupRunsBeforeEveryOpening) {
    ScriptedUserInterface ui;
    vcl::ScopedUserInterface scope(ui);
    TGraphicControl control(nullptr);
    control.PopupMenu = new TPopupMenu(&control);
    auto* item = new TMenuItem(&control);
    control.PopupMenu->Items().Add(item);
    int openings = 0;
    control.PopupMenu->OnPopup = [&](vcl::TObject*) {
        // Numbers the openings, so a recorded caption tells which run of the event it came from.
        item->Caption = "open " + std::to_string(++openings);
    };
    control.ContextPopup(0, 0);
    control.PopupMenu->Popup(0, 0);
    control.PopupMenu->DoPopup();
    EXPECT_EQ(ui.Popups, (std::vector<Popup>{{control.PopupMenu, {"open 1"}, {0, 0}},
                                             {control.PopupMenu, {"open 2"}, {0, 0}}}));
    // DoPopup ran the event a third time, although just two menus were recorded as shown.
    EXPECT_EQ(item->Caption, "open 3");
}

struct ScreenCase {
    std::int32_t left, top;
    TPoint origin, client, screen;

    friend void PrintTo(const ScreenCase& c, std::ostream* os) {
        *os << "control at " << c.left << "," << c.top << ", parent origin " << c.origin.X << ","
            << c.origin.Y << ", client " << c.client.X << "," << c.client.Y;
    }
};

class ClientToScreenTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(ClientToScreenTest, AddsPositionAndParentOriginWrapping) {
    const ScreenCase& c = GetParam();
    RecordingParent parent;
    parent.origin = c.origin;
    TGraphicControl control(nullptr);
    control.Parent = &parent;
    control.Left = c.left;
    control.Top = c.top;
    EXPECT_EQ(control.ClientToScreen(c.client), c.screen);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// First case: 30 + 5 + 1 = 36 and 42 + 6 + 2 = 50. Sums wrap in 32 bits: kMax + 1 gives kMin, kMin
// - 1 gives kMax, and three times kMax leaves kMax - 2.
INSTANTIATE_TEST_SUITE_P(
    Points, ClientToScreenTest,
    testing::Values(ScreenCase{30, 42, {5, 6}, {1, 2}, {36, 50}},
                    ScreenCase{-10, -4, {0, 0}, {0, 0}, {-10, -4}},
                    ScreenCase{kMax, kMin, {1, -1}, {0, 0}, {kMin, kMax}},
                    ScreenCase{kMax, kMax, {kMax, kMax}, {kMax, kMax}, {kMax - 2, kMax - 2}}));

TEST(GraphicControlTest, ClientToScreenWithoutParentIsRelativeToPosition) {
    TGraphicControl control(nullptr);
    control.Left = 7;
    control.Top = 8;
    EXPECT_EQ(control.ClientToScreen({1, 1}), (TPoint{8, 9}));
}

TEST(GraphicControlTest, BoundsOnDeviceAreTheBoundsTheDeviceCovers) {
    vcl::TGraphicControl control(nullptr);
    control.Left = -5;
    control.Top = 10;
    control.Width = 30;
    // Top + Height no longer fits in 32 bits. A wrapped, negative bottom edge would make the
    // control look empty instead of being cut at the device's 50.
    control.Height = std::numeric_limits<std::int32_t>::max();
    // The left edge -5 is cut to 0 and the right edge is -5 + 30 = 25.
    EXPECT_EQ(vcl::BoundsOnDevice(control, {0, 0, 100, 50}), (vcl::TRect{0, 10, 25, 50}));
    // The control starts at y 10, below this device area's bottom of 5, so nothing is covered and
    // the result is the default rectangle.
    EXPECT_EQ(vcl::BoundsOnDevice(control, {20, 0, 40, 5}), vcl::TRect{});
    control.Width = 0;
    EXPECT_EQ(vcl::BoundsOnDevice(control, {0, 0, 100, 50}), vcl::TRect{});
}

} // namespace
