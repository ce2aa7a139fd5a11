/*
 * Checks how the signal controls TSignal and TSignalB turn mouse clicks and popup menu items into
 * command text. Both write to the host they are built with: a click appends to CommandLine and
 * moves Globals.RouteEntryStage from 0 (no route) to 1 (start given) to 2 (destination given), and
 * the next popup picks its menu by that stage. Tests usually set kind, orientation or stage first,
 * then open the menu or click, then compare the host's text, buttons and globals. Because text is
 * appended and the stage persists, loops either reset the shared host or build a new one per case.
 * Where the two controls differ, the tables hold a separate expectation for each.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/Signal.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Counts the "repaint at once" requests of the controls placed on it.
class RepaintCounter : public vcl::TControlParent {
public:
    // Only counts and draws nothing, so a test can tell one repaint per click from none at all.
    void RepaintControl(vcl::TGraphicControl&) override { ++repaints; }
    int repaints = 0;
};

// Both controls share one host and one parent, so a click on either shows up in the same command
// line, stage and repaint count. Unless a test renames them, their identity is "10A", the area
// prefix "10" followed by the element name "A".
class SignalTest : public ::testing::Test {
protected:
    SignalTest() {
        full.Parent = &parent;
        compact.Parent = &parent;
        // The identity caption comes from the first paint, as on a panel.
        PaintOps(full);
        PaintOps(compact);
    }

    // Declaration order matters: the host must exist before the controls that take it in their
    // constructors. Members are destroyed in reverse, so the controls go before the parent and
    // host they refer to.
    TestHost host;
    RepaintCounter parent;
    TSignal full{nullptr, host};
    TSignalB compact{nullptr, host};
};

// Walks stages 0, 1 and 2 with one signal as both start and destination. The start appends the
// identity with a mark, "10A.", the destination appends it bare, giving "10A.10A". In stage 2 the
// text and stage stay as they are, but the repaint count still rises to 3.
TEST_F(SignalTest, TwoClicksOnTheDefaultSignalEnterARouteAndAThirdOnlyRepaints) {
    full.Click();
    EXPECT_EQ(host.CommandLine.Text, "10A.");
    EXPECT_TRUE(host.CancelButton.Enabled);
    // A start alone can be cancelled but not processed; the process button and the prompt wait for
    // the destination.
    EXPECT_FALSE(host.ProcessButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "");
    EXPECT_EQ(host.Globals.RouteEntryStage, 1);
    EXPECT_EQ(host.Globals.ShuntRouteEntry, 0);
    EXPECT_TRUE(full.Selected);
    EXPECT_EQ(parent.repaints, 1);

    full.Click();
    EXPECT_EQ(host.CommandLine.Text, "10A.10A");
    EXPECT_TRUE(host.ProcessButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");
    EXPECT_EQ(host.Globals.RouteEntryStage, 2);
    EXPECT_EQ(parent.repaints, 2);

    full.Click();
    EXPECT_EQ(host.CommandLine.Text, "10A.10A");
    EXPECT_EQ(host.Globals.RouteEntryStage, 2);
    EXPECT_EQ(parent.repaints, 3);
}

TEST_F(SignalTest, RouteStartByKind) {
    // Rows pair a kind, orientation and initial ShuntMode with the outcome per control. The
    // controls part ways at kinds 1 to 3 in ShuntMode 1: the full one writes "10A." and clears the
    // mode to 0, the compact one writes "10A-" and keeps 1. ShuntRouteEntry becomes 1 where "-"
    // comes from the kind with the mode off, as for kind 5, and 0 where the mode was already on,
    // as for kind 0 with mode 1.
    const struct Case {
        std::int32_t kind, orientation;
        std::uint8_t shuntMode;
        // What each control appends ("" when it refuses) and leaves in ShuntMode; the
        // compact control's kind 8 needs SignalKind8Enabled, which is set here.
        const char* fullText;
        std::uint8_t fullShuntMode;
        const char* compactText;
        std::uint8_t compactShuntMode;
        std::uint8_t shuntRouteEntry;
    } cases[] = {
        {0, 0, 0, "10A.", 0, "10A.", 0, 0},
        {0, 0, 1, "10A-", 1, "10A-", 1, 0},
        {1, 0, 1, "10A.", 0, "10A-", 1, 0},
        {2, 0, 1, "10A.", 0, "10A-", 1, 0},
        {3, 0, 1, "10A.", 0, "10A-", 1, 0},
        {4, 0, 0, "10A.", 0, "10A.", 0, 0},
        {4, 0, 1, "10A-", 1, "10A-", 1, 0},
        {5, 0, 0, "10A-", 0, "10A-", 0, 1},
        {6, 0, 0, "10A.", 0, "10A.", 0, 0},
        {7, 0, 0, "", 0, "", 0, 0},
        {8, 0, 0, "", 0, "", 0, 0},
        {8, 1, 0, "", 0, "", 0, 0},
        {8, 2, 0, "10A-", 0, "10A-", 0, 1},
        {8, 7, 0, "10A-", 0, "10A-", 0, 1},
        {8, -1, 0, "", 0, "", 0, 0},
        {9, 0, 0, "10A-", 0, "10A-", 0, 1},
        // Every kind above 6 starts a shunting route, also those beyond 9.
        {10, 0, 0, "10A-", 0, "10A-", 0, 1},
        {-1, 0, 1, "10A-", 1, "10A-", 1, 0},
    };
    for (const Case& c : cases) {
        for (const bool compactControl : {false, true}) {
            // A new host for each run, since an accepted click leaves stage 1 and may change
            // ShuntMode, which would turn the next case into a destination click.
            TestHost h;
            TSignal s(nullptr, h);
            TSignalB b(nullptr, h);
            PaintOps(s);
            PaintOps(b);
            h.Globals.ShuntMode = c.shuntMode;
            h.Globals.SignalKind8Enabled = 1;
            // 7 is a marker that no accepted start in the table writes. Kind 5 must replace it
            // with 1 and kind 0 with 0, while the refused kind 7 must leave 7 standing.
            h.Globals.ShuntRouteEntry = 7; // written only by an accepted start
            const std::string text = compactControl ? c.compactText : c.fullText;
            bool selected = false;
            if (compactControl) {
                b.SignalKind = c.kind;
                b.Orientation = c.orientation;
                b.Click();
                selected = b.Selected;
            } else {
                s.SignalKind = c.kind;
                s.Orientation = c.orientation;
                s.Click();
                selected = s.Selected;
            }
            const std::string at = std::string(compactControl ? "TSignalB" : "TSignal") + " kind " +
                                   std::to_string(c.kind) + " orientation " +
                                   std::to_string(c.orientation);
            EXPECT_EQ(h.CommandLine.Text, text) << at;
            EXPECT_EQ(h.Globals.ShuntMode, compactControl ? c.compactShuntMode : c.fullShuntMode)
                << at;
            // An empty expected text stands for a refusal, so the remaining checks derive from it:
            // not selected, stage still 0, cancel button still off, marker untouched.
            EXPECT_EQ(selected, !text.empty()) << at;
            EXPECT_EQ(h.Globals.RouteEntryStage, text.empty() ? 0 : 1) << at;
            EXPECT_EQ(h.CancelButton.Enabled, !text.empty()) << at;
            EXPECT_EQ(h.Globals.ShuntRouteEntry, text.empty() ? 7 : c.shuntRouteEntry) << at;
        }
    }
}

TEST_F(SignalTest, RouteDestinationByKind) {
    // A destination is judged by other rules than a start: kind 7 cannot start a route but can end
    // one. For kind 8 the full control refuses orientations 2 and 3 whatever SignalKind8Enabled
    // says, whereas the compact control goes by that flag alone: {8, 2, 1} is refused by the full
    // control and taken by the compact one, {8, 4, 0} the other way round.
    const struct Case {
        std::int32_t kind, orientation;
        std::uint8_t kind8Enabled;
        bool fullAccepts, compactAccepts;
    } cases[] = {
        {0, 0, 0, true, true},   {7, 0, 0, true, true},  {5, 0, 0, true, true},
        {8, 0, 1, true, true},   {8, 1, 1, true, true},  {8, 2, 1, false, true},
        {8, 3, 1, false, true},  {8, 4, 1, true, true},  {8, 7, 1, true, true},
        {8, 2, 0, false, false}, {8, 4, 0, true, false}, {9, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        for (const bool compactControl : {false, true}) {
            TestHost h;
            RepaintCounter p;
            TSignal s(nullptr, h);
            TSignalB b(nullptr, h);
            s.Parent = b.Parent = &p;
            // Names are set before painting because the click appends the caption that the paint
            // produces, here "12" and "B" joined to "12B".
            s.ElementName = b.ElementName = "B";
            s.AreaPrefix = b.AreaPrefix = "12";
            s.SignalKind = b.SignalKind = c.kind;
            s.Orientation = b.Orientation = c.orientation;
            PaintOps(s);
            PaintOps(b);
            h.Globals.SignalKind8Enabled = c.kind8Enabled;
            // Stage and text are set by hand to stand in for a first click on another signal,
            // "10A.", so only the destination step is under test.
            h.Globals.RouteEntryStage = 1;
            h.CommandLine.Text = "10A.";
            compactControl ? b.Click() : s.Click();
            const bool accepted = compactControl ? c.compactAccepts : c.fullAccepts;
            const std::string at = std::string(compactControl ? "TSignalB" : "TSignal") + " kind " +
                                   std::to_string(c.kind) + " orientation " +
                                   std::to_string(c.orientation);
            EXPECT_EQ(h.CommandLine.Text, accepted ? "10A.12B" : "10A.") << at;
            EXPECT_EQ(h.Globals.RouteEntryStage, accepted ? 2 : 1) << at;
            EXPECT_EQ(h.ProcessButton.Enabled, accepted) << at;
            EXPECT_EQ(h.PromptText.Text, accepted ? "\"Verarbeiten\" BEDIENEN" : "") << at;
            EXPECT_EQ(compactControl ? b.Selected : s.Selected, accepted) << at;
            // A refused click is silent: not even a repaint.
            EXPECT_EQ(p.repaints, accepted ? 1 : 0) << at;
        }
    }
}

TEST_F(SignalTest, RouteItemsCompleteTheDestination) {
    full.AreaPrefix = compact.AreaPrefix = "12";
    full.ElementName = compact.ElementName = "B";
    PaintOps(full);
    PaintOps(compact);
    host.Globals.RouteEntryStage = 1;
    host.CommandLine.Text = "10A.";
    // The popup has to open after the stage is set, because it is the opening that brings up the
    // route items.
    full.Menu->DoPopup();
    EXPECT_TRUE(full.FItem->Click());
    // F first puts "F," in front of the whole line and then acts like a click: "10A." becomes
    // "F,10A." and then "F,10A.12B". The item "ohne" below adds no prefix.
    EXPECT_EQ(host.CommandLine.Text, "F,10A.12B");
    EXPECT_EQ(host.Globals.RouteEntryStage, 2);

    // The item before left stage 2, in which a click appends nothing, so the stage goes back to 1
    // for the compact control.
    host.Globals.RouteEntryStage = 1;
    host.CommandLine.Text = "10A-";
    compact.Menu->DoPopup();
    EXPECT_TRUE(compact.OhneItem->Click());
    EXPECT_EQ(host.CommandLine.Text, "10A-12B");

    // F puts its prefix in front even when the click is then refused.
    host.Globals.RouteEntryStage = 0;
    host.CommandLine.Text = "X";
    full.SignalKind = 7;
    // Called directly, since stage 0 hides the route items. Kind 7 is refused as a start, so only
    // the prefix arrives and "X" becomes "F,X".
    full.FClick();
    EXPECT_EQ(host.CommandLine.Text, "F,X");
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);
}

// The click strips at most one "&", and only at the front, and stores the result back in the
// caption before appending it with the mark: "&&10A" leaves the caption "&10A" and writes "&10A.".
// An empty caption is still accepted and writes just the mark.
TEST_F(SignalTest, OneLeadingAcceleratorMarkLeavesTheCaption) {
    const struct {
        const char* caption;
        const char* written;
    } cases[] = {{"&10A", "10A."}, {"&&10A", "&10A."}, {"10&A", "10&A."}, {"", "."}};
    for (const auto& c : cases) {
        for (vcl::TMenuItem* item : {full.IdentityItem, compact.IdentityItem}) {
            host.CommandLine.Text.clear();
            // The click before left stage 1, where the identity would be appended without its
            // mark.
            host.Globals.RouteEntryStage = 0;
            item->Caption = c.caption;
            (item == full.IdentityItem) ? full.Click() : compact.Click();
            EXPECT_EQ(host.CommandLine.Text, c.written) << c.caption;
            // The expected caption is the written text without its final mark, so "10&A." gives
            // "10&A".
            const std::string written = c.written;
            EXPECT_EQ(item->Caption, written.substr(0, written.size() - 1)) << c.caption;
        }
    }
}

// The refusal comes before the caption is touched: the "&" survives the first click and is gone
// only once the flag is set. Orientation 4 is one that may start a route, so the flag alone
// decides here.
TEST_F(SignalTest, CompactKind8IsIgnoredEntirelyUntilEnabled) {
    compact.SignalKind = 8;
    compact.Orientation = 4;
    compact.IdentityItem->Caption = "&10A";
    compact.Click();
    EXPECT_EQ(compact.IdentityItem->Caption, "&10A");
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_EQ(parent.repaints, 0);
    host.Globals.SignalKind8Enabled = 1;
    compact.Click();
    EXPECT_EQ(host.CommandLine.Text, "10A-");
    EXPECT_EQ(parent.repaints, 1);
}

TEST_F(SignalTest, CommandsAppendWordAndIdentityWithThePrompt) {
    // The path names the item by its captions from the top level down. Caption and written word
    // can differ: HaGT writes "HAGT", and for kinds 4 to 6 the items captioned SS and SE write
    // "BS" and "BE".
    const struct {
        std::vector<std::string> path;
        std::int32_t kind;
        const char* written;
    } cases[] = {
        {{"HaGT"}, 0, "HAGT,10A"},
        {{"Andere", "FA"}, 0, "FA,10A"},
        {{"Andere", "FHA"}, 1, "FHA,10A"},
        {{"Andere", "SS"}, 0, "SS,10A"},
        {{"Andere", "SE"}, 1, "SE,10A"},
        {{"Andere", "SS"}, 4, "BS,10A"},
        {{"Andere", "SE"}, 5, "BE,10A"},
        {{"Andere", "SS"}, 6, "BS,10A"},
        {{"Andere", "BS"}, 2, "BS,10A"},
        {{"Andere", "BE"}, 3, "BE,10A"},
        {{"Andere", "BHA"}, 2, "BHA,10A"},
        {{"FA"}, 7, "FA,10A"},
        {{"FHA"}, 9, "FHA,10A"},
        {{"SB", "SBE"}, 0, "SBE,10A"},
        {{"SB", "SBA"}, 0, "SBA,10A"},
        {{"Stellen", "EE1"}, 0, "EE1,10A"},
        {{"Stellen", "EE2"}, 2, "EE2,10A"},
    };
    for (const auto& c : cases) {
        // The leading "X" proves that a command appends instead of replacing: HaGT must give
        // "XHAGT,10A".
        host.CommandLine.Text = "X";
        host.PromptText.Text.clear();
        // Switched off in every round, so that each command has to enable both buttons itself.
        host.ProcessButton.Enabled = host.CancelButton.Enabled = false;
        full.SignalKind = c.kind;
        // Without these states the popup would hide SB and leave its items and those of Stellen
        // disabled. They and the kind must be set before DoPopup, which reads them.
        full.SbState = 1;
        full.Ee1State = full.Ee2State = 1;
        full.Menu->DoPopup();
        // The first "Andere" is the signal's; the top-level FA and FHA are the only ones.
        vcl::TMenuItem* item = FindItem(*full.Menu, c.path);
        ASSERT_NE(item, nullptr) << c.written;
        EXPECT_TRUE(item->Click()) << c.written;
        EXPECT_EQ(host.CommandLine.Text, std::string("X") + c.written);
        EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN") << c.written;
        EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled) << c.written;
    }
    host.CommandLine.Text.clear();
    compact.AreaPrefix = "";
    compact.ElementName = "7";
    compact.SbState = 2;
    compact.Menu->DoPopup();
    for (vcl::TMenuItem* item : {compact.HaGTItem, compact.SBEItem, compact.FAItem}) {
        EXPECT_TRUE(item->Click());
    }
    // Consecutive commands are joined with no separator: "HAGT,7", "SBE,7" and "FA,7". The new
    // name "7" is used although the control was not painted after the change.
    EXPECT_EQ(host.CommandLine.Text, "HAGT,7SBE,7FA,7");
}

// The line is built from the current prefix, name and index, not from the painted caption: with
// the prefix emptied and no new paint it reads "Signal A", though the first paint gave "10A".
TEST_F(SignalTest, StatusLineShowsIdentityAndIndexOnly) {
    full.TableIndex = -5;
    full.AreaPrefix = "";
    EXPECT_TRUE(full.IdentityItem->Click());
    EXPECT_EQ(host.StatusText.Text, "Signal A  Index -5");
    EXPECT_EQ(host.Globals.StatusTextState, 8);
    full.AreaPrefix = "10";
    full.TableIndex = 0;
    full.IdentityClick();
    EXPECT_EQ(host.StatusText.Text, "Signal 10A  Index 0");
    // The compact control writes no status line.
    host.StatusText.Text.clear();
    EXPECT_TRUE(compact.IdentityItem->Click());
    EXPECT_EQ(host.StatusText.Text, "");
}

// The popup captions R by the current mode: "R" while ShuntMode is 0, "Z" while it is 1. The mode
// belongs to the host, so the compact control's RClick undoes what the full control's item
// switched on.
TEST_F(SignalTest, RTogglesShuntModeAndRepaintsTheSecondView) {
    full.Menu->DoPopup();
    EXPECT_EQ(full.RItem->Caption, "R");
    EXPECT_TRUE(full.RItem->Click());
    EXPECT_EQ(host.Globals.ShuntMode, 1);
    full.Menu->DoPopup();
    EXPECT_EQ(full.RItem->Caption, "Z");
    compact.RClick();
    EXPECT_EQ(host.Globals.ShuntMode, 0);
    // One entry per toggle; slot 1 is the second view because slots count from 0.
    EXPECT_EQ(host.repaintedSlots, (std::vector<int>{1, 1}));
    EXPECT_EQ(parent.repaints, 0) << "the control itself is not repainted";

    // With one slot only index 0 exists, so the toggle's access to slot 1 must end in a range
    // error with this text.
    host.ViewTable.Size = 1;
    EXPECT_EQ(ErrorOf([&] { full.RClick(); }),
              "ViewTable Index 1 liegt außerhalb von ViewTable (0..0)");
}

// At creation the caption is "F" for mode 0 and "R" for mode 1, unlike the "R" and "Z" a popup
// sets. It needs its own host, because the mode must be in place before the constructors run.
TEST(SignalCreationTest, RIsCaptionedByTheShuntModeAtCreation) {
    TestHost host;
    EXPECT_EQ(TSignal(nullptr, host).RItem->Caption, "F");
    EXPECT_EQ(TSignalB(nullptr, host).RItem->Caption, "F");
    host.Globals.ShuntMode = 1;
    EXPECT_EQ(TSignal(nullptr, host).RItem->Caption, "R");
    EXPECT_EQ(TSignalB(nullptr, host).RItem->Caption, "R");
}

// Every item of a menu level and below: caption, then "-" when hidden and "~" when
// disabled, sub-items in brackets.
std::string Tree(const vcl::TMenuItem& parent, bool visibleOnly) {
    std::string text;
    // An empty text cannot serve as the test for the first item: the identity item has an empty
    // caption before the first paint, and the blank after it must still appear.
    bool first = true;
    for (const vcl::TMenuItem* item : parent.SubItems()) {
        // Skipping a hidden item drops its whole subtree, even where the sub-items are marked
        // visible themselves.
        if (visibleOnly && !item->Visible) {
            continue;
        }
        // A lone "-" is a separator's caption, while a "-" attached to a name, as in "FA-", means
        // hidden. "FP-~" is hidden and disabled.
        text += (first ? "" : " ") + item->Caption + (item->Visible ? "" : "-") +
                (item->Enabled ? "" : "~");
        if (item->Count() > 0) {
            text += " [" + Tree(*item, visibleOnly) + "]";
        }
        first = false;
    }
    return text;
}

// Uses new controls because the fixture's have been painted. The leading blank in each expected
// text follows the still empty identity caption.
TEST_F(SignalTest, MenusAsCreated) {
    TSignal fresh(nullptr, host);
    TSignalB freshCompact(nullptr, host);
    EXPECT_EQ(Tree(fresh.Menu->Items(), false),
              " - HaGT F FPÜ [GHU~ THU~ FHU~] SB [SBE~ SBA~] Stellen [EE1~ EE2~] "
              "Andere [FA FHA SS SE BS BE BHA DHA~] FA- FHA- FP-~ D-Weg-~ U-Weg-~ MW-~ [M] "
              "Andere [F S~ FS~ ohne]");
    EXPECT_EQ(Tree(freshCompact.Menu->Items(), false),
              " - HaGT F SB [SBE~ SBA~] FA Andere [F S~ FS~ ohne]");
    // The count covers sub-items at every depth, as the control owns them all and not just the top
    // level.
    EXPECT_EQ(fresh.Components().size(), 36U) << "the menu and 35 items";
    EXPECT_EQ(freshCompact.Components().size(), 14U) << "the menu and 13 items";
    EXPECT_EQ(fresh.PopupMenu, fresh.Menu);
    EXPECT_EQ(freshCompact.PopupMenu, freshCompact.Menu);
}

// One pair of controls runs through all kinds, so each opening must also bring back what the last
// one hid: kind 3 hides R and kind 4 shows it again. SB is absent throughout because SbState is
// left at its initial value. Kind -3 gets the same menu as kind 0.
TEST_F(SignalTest, PopupInStageZeroFollowsTheKind) {
    const struct {
        std::int32_t kind;
        const char* full;
        const char* compact;
    } cases[] = {
        {0, "10A - HaGT R FPÜ [GHU~ THU~ FHU~] Stellen [EE1~ EE2~] Andere [FA FHA SS SE DHA~]",
         "10A - HaGT R FA"},
        {1, "10A - HaGT R FPÜ [GHU~ THU~ FHU~] Stellen [EE1~ EE2~] Andere [FA FHA SS SE DHA~]",
         "10A - HaGT R FA"},
        {2, "10A - HaGT FPÜ [GHU~ THU~ FHU~] Stellen [EE1~ EE2~] Andere [BS BE BHA]", "10A - HaGT"},
        {3, "10A - HaGT FPÜ [GHU~ THU~ FHU~] Andere [BS BE BHA]", "10A - HaGT"},
        {4, "10A - HaGT R FPÜ [GHU~ THU~ FHU~] Andere [FA FHA SS SE DHA~]", "10A - HaGT R FA"},
        {5, "10A - HaGT FPÜ [GHU~ THU~ FHU~] Andere [FA FHA SS SE DHA~]", "10A - HaGT FA"},
        {6, "10A - HaGT R FPÜ [GHU~ THU~ FHU~] Andere [FA FHA SS SE DHA~]", "10A - HaGT R FA"},
        {7, "10A - FPÜ [GHU~ THU~ FHU~] FA FHA", "10A - FA"},
        {8, "10A - FPÜ [GHU~ THU~ FHU~] FA FHA", "10A - FA"},
        {9, "10A - FPÜ [GHU~ THU~ FHU~] FA FHA", "10A - FA"},
        {-3, "10A - HaGT R FPÜ [GHU~ THU~ FHU~] Stellen [EE1~ EE2~] Andere [FA FHA SS SE DHA~]",
         "10A - HaGT R FA"},
    };
    for (const auto& c : cases) {
        full.SignalKind = compact.SignalKind = c.kind;
        full.Menu->DoPopup();
        compact.Menu->DoPopup();
        EXPECT_EQ(Tree(full.Menu->Items(), true), c.full) << c.kind;
        EXPECT_EQ(Tree(compact.Menu->Items(), true), c.compact) << c.kind;
    }
}

TEST_F(SignalTest, PopupEnablesSbAndEeByTheirStates) {
    full.SbState = compact.SbState = 1;
    full.Ee1State = 1;
    full.Menu->DoPopup();
    compact.Menu->DoPopup();
    EXPECT_EQ(Tree(full.Menu->Items(), true),
              "10A - HaGT R FPÜ [GHU~ THU~ FHU~] SB [SBE SBA] Stellen [EE1 EE2~] "
              "Andere [FA FHA SS SE DHA~]");
    EXPECT_EQ(Tree(compact.Menu->Items(), true), "10A - HaGT R SB [SBE SBA] FA");

    // SB stays hidden below 1, though its items follow any state but 0.
    full.SbState = compact.SbState = -1;
    full.Ee1State = 0;
    full.Ee2State = 2;
    full.Menu->DoPopup();
    compact.Menu->DoPopup();
    EXPECT_FALSE(full.SBItem->Visible || compact.SBItem->Visible);
    EXPECT_TRUE(full.SBEItem->Enabled && compact.SBAItem->Enabled);
    EXPECT_FALSE(full.EE1Item->Enabled);
    EXPECT_TRUE(full.EE2Item->Enabled);
}

TEST_F(SignalTest, PopupDuringARouteEntryShowsTheRouteMenu) {
    // SB is made visible first, so the route menu has to hide it and the return to stage 0 has to
    // show it again.
    full.SbState = 1;
    full.Menu->DoPopup();
    // Any stage other than 0 counts as a route entry, including the negative one.
    for (const std::int16_t stage : std::initializer_list<std::int16_t>{1, 2, -1}) {
        host.Globals.RouteEntryStage = stage;
        full.Menu->DoPopup();
        EXPECT_EQ(Tree(full.Menu->Items(), true),
                  "10A - FP~ D-Weg~ U-Weg~ MW~ [M] Andere [F S~ FS~ ohne]")
            << stage;
    }
    // Back in stage 0 the signal menu returns.
    host.Globals.RouteEntryStage = 0;
    full.Menu->DoPopup();
    EXPECT_EQ(Tree(full.Menu->Items(), true),
              "10A - HaGT R FPÜ [GHU~ THU~ FHU~] SB [SBE SBA] Stellen [EE1~ EE2~] "
              "Andere [FA FHA SS SE DHA~]");
}

// The route menu does not set the visibility of the compact FA item; only an opening in stage 0
// does, by kind. Kind 2 hides it there and it stays hidden in stage 1, until kind 0 is opened in
// stage 0 and shows it again.
TEST_F(SignalTest, CompactFaKeepsWhatTheLastStageZeroOpeningLeft) {
    host.Globals.RouteEntryStage = 1;
    compact.Menu->DoPopup();
    EXPECT_EQ(Tree(compact.Menu->Items(), true), "10A - FA Andere [F S~ FS~ ohne]")
        << "shown before any opening in stage 0";

    compact.SignalKind = 2;
    host.Globals.RouteEntryStage = 0;
    compact.Menu->DoPopup();
    host.Globals.RouteEntryStage = 1;
    compact.Menu->DoPopup();
    EXPECT_EQ(Tree(compact.Menu->Items(), true), "10A - Andere [F S~ FS~ ohne]");

    compact.SignalKind = 0;
    host.Globals.RouteEntryStage = 0;
    compact.Menu->DoPopup();
    host.Globals.RouteEntryStage = 2;
    compact.Menu->DoPopup();
    EXPECT_EQ(Tree(compact.Menu->Items(), true), "10A - FA Andere [F S~ FS~ ohne]");
}

} // namespace
} // namespace zolt::test
