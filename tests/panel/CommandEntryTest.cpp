/*
 * Checks how typing, processing and cancelling a command change the host window's command line,
 * buttons, prompt and route entry globals. The fixture paints two signals and a track, clicks the
 * first signal so that a route is half entered, then empties the repaint record. Each test drives
 * CommandEntry from that state and reads the outcome from the host, and where marks matter also
 * from the signals' Selected flags and the recorded repaints.
 */
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/panel/CommandEntry.h>
#include <zolt/platform/RecordingCanvas.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// A window's surface that records which controls asked to be repainted.
class RecordingParent : public vcl::TControlParent {
public:
    void RepaintControl(vcl::TGraphicControl& control) override { repainted.push_back(&control); }
    std::vector<const vcl::TGraphicControl*> repainted;
};

// Two signals, a route from the first half entered, and a track.
struct RouteHalfEntered : ::testing::Test {
    RouteHalfEntered() : entry(panel) {
        second.Left = 100;
        // The first signal keeps its defaults, which read 10A; with a prefix and name of its own
        // the second adds 12B, so the halves of 10A.12B can be told apart.
        second.AreaPrefix = "12";
        second.ElementName = "B";
        for (const PanelElement& element : panel.Elements()) {
            // The first paint captions the signals' menus with their identities.
            vcl::RecordingCanvas canvas;
            element.Control->PaintOn(canvas);
            element.Control->Parent = &surface;
        }
        first.Click();
        surface.repainted.clear();
    }

    // Declared first because members are built in this order: the three references add their
    // controls to it, and entry and host are made from it.
    Panel panel;
    TSignal& first = panel.Add<TSignal>();
    TSignal& second = panel.Add<TSignal>();
    TGleis& track = panel.Add<TGleis>();
    RecordingParent surface;
    CommandEntry entry;
    PanelHost& host = panel.HostWindow();
};

TEST_F(RouteHalfEntered, TypingEnablesTheButtonsWhileThereIsSomethingToEnd) {
    ASSERT_EQ(host.Globals.RouteEntryStage, 1);
    struct Case {
        const char* text;
        bool routeEntered;
        bool process;
        bool cancel;
    };
    // A text enables both buttons at either stage; an empty text at stage 1 leaves a route to
    // cancel but nothing to process.
    for (const Case& c : {Case{"FHAE,10G7", false, true, true}, Case{"", false, false, false},
                          Case{"10A.", true, true, true}, Case{"", true, false, true}}) {
        host.Globals.RouteEntryStage = c.routeEntered ? 1 : 0;
        entry.Typed(c.text);
        EXPECT_EQ(host.CommandLine.Text, c.text);
        EXPECT_EQ(host.ProcessButton.Enabled, c.process) << c.text << " " << c.routeEntered;
        EXPECT_EQ(host.CancelButton.Enabled, c.cancel) << c.text << " " << c.routeEntered;
    }
}

TEST_F(RouteHalfEntered, ProcessTakesTheCommandAndEndsTheEntry) {
    second.Click();
    ASSERT_EQ(host.CommandLine.Text, "10A.12B");
    surface.repainted.clear();
    // Set by hand so that the empty prompt and the 0 expected below prove a reset, not a starting
    // value.
    host.PromptText.Text = "\"Verarbeiten\" BEDIENEN";
    host.Globals.ShuntRouteEntry = 1;
    EXPECT_EQ(entry.Process(), "10A.12B");
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_EQ(host.PromptText.Text, "");
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);
    EXPECT_EQ(host.Globals.ShuntRouteEntry, 0);
    EXPECT_FALSE(first.Selected);
    EXPECT_FALSE(second.Selected);
    EXPECT_FALSE(host.ProcessButton.Enabled);
    EXPECT_FALSE(host.CancelButton.Enabled);
    // The route's marks were on the two signals; the track looks as before.
    EXPECT_EQ(surface.repainted, (std::vector<const vcl::TGraphicControl*>{&first, &second}));
    // Nothing left to process.
    EXPECT_EQ(entry.Process(), "");
}

TEST_F(RouteHalfEntered, CancelEndsTheEntryButOnlyWhileItIsEnabled) {
    // The route is still half entered, so the disabled button alone must hold Cancel back.
    host.CancelButton.Enabled = false;
    entry.Cancel();
    EXPECT_EQ(host.Globals.RouteEntryStage, 1);
    EXPECT_TRUE(first.Selected);
    EXPECT_TRUE(surface.repainted.empty());

    host.CancelButton.Enabled = true;
    entry.Cancel();
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_FALSE(first.Selected);
    // Only the first signal was selected, so it is the only one painted again.
    EXPECT_EQ(surface.repainted, (std::vector<const vcl::TGraphicControl*>{&first}));
}

} // namespace
} // namespace zolt::test
