#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/platform/RecordingCanvas.h>

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Everything a session reports, in order, as short lines.
class EventLog : public PanelObserver {
public:
    void HostItemChanged(std::string_view item) override {
        lines.push_back("item " + std::string(item));
    }
    void RouteEntryStageChanged(int stage) override {
        lines.push_back("stage " + std::to_string(stage));
    }
    void CommandWritten(const std::string& command) override {
        lines.push_back("command " + command);
    }
    void RepaintRequested(const vcl::TRect& area) override {
        lines.push_back("repaint " + std::to_string(area.Left) + "," + std::to_string(area.Top) +
                        "," + std::to_string(area.Right) + "," + std::to_string(area.Bottom));
    }
    void ZoomChanged(int zoom) override { lines.push_back("zoom " + std::to_string(zoom)); }

    std::vector<std::string> lines;
};

// A user who picks the item captioned `pick` from every menu that opens.
class PickingUserInterface : public vcl::UserInterface {
public:
    std::string pick;
    std::vector<std::string> errors;

    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::optional<std::string> InputQuery(const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ExecuteOpenDialog(const vcl::OpenDialogRequest&) override {
        return std::nullopt;
    }
    void SetCursor(vcl::TCursor) override {}
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint) override {
        for (vcl::TMenuItem* item : menu.Items().SubItems()) {
            if (item->Caption == pick && item->Visible) {
                item->Click();
                return;
            }
        }
    }
};

// A session of two signals, 10A and 12B, and a track 10G1 below them, painted once so that
// their menus carry their identities.
struct TwoSignals {
    TwoSignals() {
        panel.Size = {300, 100};
        first.Left = 0;
        first.Top = 0;
        second.Left = 100;
        second.Top = 0;
        second.AreaPrefix = "12";
        second.ElementName = "B";
        track.Left = 0;
        track.Top = 60;
        track.Width = 100;
        track.Height = 16;
        track.TrackLength = 100;
        for (const PanelElement& element : panel.Elements()) {
            vcl::RecordingCanvas canvas;
            element.Control->PaintOn(canvas);
        }
        session.SetUserInterface(&ui);
        session.AddObserver(log);
    }

    // A left press and release at a point of the panel, at the session's zoom.
    void LeftClick(vcl::TPoint panelPoint) {
        const vcl::TPoint view{panelPoint.X * session.Zoom(), panelPoint.Y * session.Zoom()};
        session.MouseDown(vcl::TMouseButton::mbLeft, {}, view);
        session.MouseUp(vcl::TMouseButton::mbLeft, view);
    }
    static vcl::TPoint Inside(const vcl::TGraphicControl& control) {
        return {control.Left + 5, control.Top + 5};
    }
    std::string RepaintOf(const vcl::TGraphicControl& control) const {
        return "repaint " + std::to_string(control.Left) + "," + std::to_string(control.Top) + "," +
               std::to_string(control.Left + control.Width) + "," +
               std::to_string(control.Top + control.Height);
    }

    Panel panel;
    TSignal& first = panel.Add<TSignal>();
    TSignal& second = panel.Add<TSignal>();
    TGleis& track = panel.Add<TGleis>();
    PickingUserInterface ui;
    PanelSession session{panel};
    EventLog log;
    PanelHost& host = panel.HostWindow();
};

struct SessionOfTwoSignals : ::testing::Test, TwoSignals {};

// Every reported host item, written by the application with a new value, is one event; the
// same value written again is none.
TEST_F(SessionOfTwoSignals, EveryHostItemTheApplicationWritesIsOneEvent) {
    std::vector<std::string> expected;
    ForEachHostItem(host, [&](std::string_view name, auto& item) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<Item, HostText>) {
            item.Text = "neu";
            item.Text = "neu";
        } else if constexpr (std::is_same_v<Item, HostButton>) {
            item.Enabled = true;
            item.Enabled = true;
        } else if constexpr (std::is_same_v<Item, HostCheckBox>) {
            item.Checked = true;
            item.Checked = true;
        } else if constexpr (requires { item.Value(); }) {
            item = 1;
            item = 1;
        } else {
            return; // the view table and the form's place are not shown by a window
        }
        expected.push_back("item " + std::string(name));
        if (name == "RouteEntryStage") {
            expected.push_back("stage 1");
        }
        if (name.starts_with("Show")) {
            expected.push_back("repaint 0,0,300,100");
        }
    });
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(expected.size(), 5u + 5u + 5u + 7u + 1u); // texts, buttons, boxes, modes, stage
}

// Each way a host item changes, each reporting the items it changed once, in the order they
// changed, with the repaints it asked for.
TEST_F(SessionOfTwoSignals, EachWayOfChangingTheItemsReportsEachChangeOnce) {
    struct Case {
        const char* what;
        std::function<void(TwoSignals&)> act;
        std::function<std::vector<std::string>(const TwoSignals&)> expected;
    };
    const Case cases[] = {
        {"a left click on a signal", [](TwoSignals& s) { s.LeftClick(Inside(s.first)); },
         [](const TwoSignals& s) {
             return std::vector<std::string>{"item CommandLine", "item RouteEntryStage", "stage 1",
                                             "item CancelButton", s.RepaintOf(s.first)};
         }},
        {"the application calling the signal's Click itself",
         [](TwoSignals& s) { s.first.Click(); },
         [](const TwoSignals& s) {
             return std::vector<std::string>{"item CommandLine", "item RouteEntryStage", "stage 1",
                                             "item CancelButton", s.RepaintOf(s.first)};
         }},
        {"a menu pick writing a command",
         [](TwoSignals& s) {
             s.ui.pick = "FAE";
             s.session.ContextMenu(Inside(s.track), {0, 0});
         },
         [](const TwoSignals&) {
             return std::vector<std::string>{"item CommandLine", "item ProcessButton",
                                             "item CancelButton"};
         }},
        {"a menu closed without a pick",
         [](TwoSignals& s) {
             s.ui.pick = "";
             s.session.ContextMenu(Inside(s.track), {0, 0});
         },
         [](const TwoSignals&) { return std::vector<std::string>{}; }},
        {"a status line",
         [](TwoSignals& s) {
             s.host.MutableTables().GleisTab.resize(1);
             s.ui.pick = "10G1";
             s.session.ContextMenu(Inside(s.track), {0, 0});
         },
         [](const TwoSignals&) {
             return std::vector<std::string>{"item StatusText", "item StatusTextState"};
         }},
        {"typing", [](TwoSignals& s) { s.session.Typed("FHAE,10G7"); },
         [](const TwoSignals&) {
             return std::vector<std::string>{"item CommandLine", "item ProcessButton",
                                             "item CancelButton"};
         }},
        {"a check box", [](TwoSignals& s) { s.host.ShowGleis.Checked = true; },
         [](const TwoSignals&) {
             return std::vector<std::string>{"item ShowGleis", "repaint 0,0,300,100"};
         }},
        {"a view repaint", [](TwoSignals& s) { s.host.ViewTable.Repaint(1); },
         [](const TwoSignals&) { return std::vector<std::string>{"repaint 0,0,300,100"}; }},
    };
    for (const Case& c : cases) {
        TwoSignals s;
        c.act(s);
        EXPECT_EQ(s.log.lines, c.expected(s)) << c.what;
    }
}

// "Verarbeiten" after a route: the command is written once, the items it resets are each
// reported once, and only the two selected signals are painted again.
TEST_F(SessionOfTwoSignals, ProcessWritesTheRouteAndRepaintsOnlyTheSignals) {
    LeftClick(Inside(first));
    LeftClick(Inside(second));
    ASSERT_EQ(host.CommandLine.Text, "10A.12B");
    log.lines.clear();
    session.Process();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "item CommandLine", "item PromptText", "item RouteEntryStage",
                             "stage 0", "item ProcessButton", "item CancelButton", RepaintOf(first),
                             RepaintOf(second), "command 10A.12B"}));
    EXPECT_EQ(session.Log(), (std::deque<std::string>{"10A.12B"}));
    // Nothing left to process or drop: no event at all.
    log.lines.clear();
    session.Process();
    session.Cancel();
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SessionOfTwoSignals, TheLogKeepsTheLastThousandCommands) {
    for (std::size_t i = 0; i < PanelSession::kLogLines + 2; ++i) {
        session.Typed("C" + std::to_string(i));
        session.Process();
    }
    ASSERT_EQ(session.Log().size(), PanelSession::kLogLines);
    EXPECT_EQ(session.Log().front(), "C2");
    EXPECT_EQ(session.Log().back(), "C" + std::to_string(PanelSession::kLogLines + 1));
}

// An error escaping a control's handler goes to the error box of the session's interface,
// and the session goes on.
TEST_F(SessionOfTwoSignals, AnErrorOfAHandlerGoesToTheErrorBox) {
    track.OnClick = [](vcl::TObject*) { throw std::runtime_error("kaputt"); };
    LeftClick(Inside(track));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("kaputt"), std::string::npos);
    LeftClick(Inside(first));
    EXPECT_EQ(host.CommandLine.Text, "10A.");
}

// Hit testing at every zoom: the control under a view point and the point in its own
// coordinates, floored in blocks, also left of and above the panel.
TEST_F(SessionOfTwoSignals, TheHitIsTheControlUnderTheBlockAtEveryZoom) {
    struct Case {
        int zoom;
        vcl::TPoint view;
        int index;
        vcl::TPoint client;
    };
    const Case cases[] = {
        {1, {5, 5}, 0, {5, 5}},
        {2, {11, 11}, 0, {5, 5}},
        {3, {3 * 102 + 2, 8}, 1, {2, 2}},
        {4, {4 * 40 + 3, 4 * 61 + 3}, 2, {40, 1}},
        {2, {-1, 4}, -1, {}},
        {1, {300, 5}, -1, {}},
    };
    for (const Case& c : cases) {
        session.ZoomAround(c.zoom, {}, {});
        ASSERT_EQ(session.Zoom(), c.zoom);
        const PanelHit hit = session.HitAt(c.view);
        EXPECT_EQ(hit.Index, c.index) << c.zoom << " " << c.view.X << "," << c.view.Y;
        if (c.index >= 0) {
            EXPECT_EQ(hit.Control, panel.Elements()[static_cast<std::size_t>(c.index)].Control);
            EXPECT_EQ(hit.Client, c.client) << c.zoom;
        }
    }
}

TEST_F(SessionOfTwoSignals, ZoomKeepsThePointUnderTheAnchorAndStaysWithinOneToFour) {
    // At 1x the view's point 130,40 lies under the anchor 30,40 of a view scrolled by 100,0.
    EXPECT_EQ(session.ZoomAround(2, {100, 0}, {30, 40}), (vcl::TPoint{230, 40}));
    EXPECT_EQ(session.ZoomAround(9, {230, 40}, {30, 40}), (vcl::TPoint{490, 120}));
    EXPECT_EQ(session.Zoom(), kMaxZoom);
    EXPECT_EQ(session.ZoomAround(0, {0, 0}, {0, 0}), (vcl::TPoint{0, 0}));
    EXPECT_EQ(session.Zoom(), kMinZoom);
    EXPECT_EQ(session.ViewSize(), (vcl::TSize{300, 100}));
    // Half notches add up; a turn back is taken whole.
    log.lines.clear();
    session.Wheel(60, {}, {});
    session.Wheel(60, {}, {});
    session.Wheel(600, {}, {});
    session.Wheel(-120, {}, {});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"zoom 2", "zoom 4", "zoom 3"}));
}

TEST_F(SessionOfTwoSignals, APaintedAreaIsInWholeBlocksWithinThePanel) {
    session.ZoomAround(3, {}, {});
    EXPECT_EQ(session.PanelArea({4, 7, 10, 9}), (vcl::TRect{1, 2, 4, 3}));
    EXPECT_EQ(session.PanelArea({-6, -6, 3, 3}), (vcl::TRect{0, 0, 1, 1}));
    EXPECT_EQ(session.PanelArea({900, 0, 950, 3}), vcl::TRect{});
    EXPECT_EQ(session.ViewRect({1, 2, 4, 3}), (vcl::TRect{3, 6, 12, 9}));
}

TEST_F(SessionOfTwoSignals, TheCheckBoxesAreTheShowItems) {
    std::vector<std::string> captions;
    for (const PanelCheckBox& box : session.CheckBoxes()) {
        captions.push_back(box.Caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Block", "Gleis", "Weiche", "Signal", "Sonst"}));
    EXPECT_EQ(session.CheckBoxes()[1].Item, &host.ShowGleis);
}

// A route entered by keyboard: Enter on the first signal, Right, Enter; Escape drops it.
TEST_F(SessionOfTwoSignals, TheKeyboardEntersARouteAndMovesToTheNearestElement) {
    EXPECT_EQ(session.Focused(), 0);
    EXPECT_EQ(session.FocusFrame(), (vcl::TRect{-1, -1, first.Width + 1, first.Height + 1}));
    EXPECT_TRUE(session.Key(PanelKey::Activate));
    EXPECT_EQ(host.CommandLine.Text, "10A.");
    log.lines.clear();
    session.Key(PanelKey::Right);
    EXPECT_EQ(session.Focused(), 1);
    // The old mark and the new one are painted over.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"repaint -1,-1," + std::to_string(first.Width + 1) + "," +
                                            std::to_string(first.Height + 1),
                                        "repaint 99,-1," + std::to_string(101 + second.Width) +
                                            "," + std::to_string(second.Height + 1)}));
    session.Key(PanelKey::Activate);
    EXPECT_EQ(host.CommandLine.Text, "10A.12B");
    session.Key(PanelKey::Escape);
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);

    struct Move {
        PanelKey key;
        int from;
        int to;
    };
    for (const Move& m :
         {Move{PanelKey::Down, 1, 2}, Move{PanelKey::Up, 2, 0}, Move{PanelKey::Left, 0, 0},
          Move{PanelKey::Right, 2, 1}, Move{PanelKey::Left, 1, 0}, Move{PanelKey::Down, 0, 2},
          Move{PanelKey::Down, 2, 2}}) {
        if (session.Focused() != m.from) {
            session.Key(m.from == 2 ? PanelKey::Down : PanelKey::Up);
        }
        ASSERT_EQ(session.Focused(), m.from);
        session.Key(m.key);
        EXPECT_EQ(session.Focused(), m.to) << m.from;
    }
}

TEST_F(SessionOfTwoSignals, TheMenuKeyOpensTheFocusedElementsMenuAtTheElement) {
    session.Key(PanelKey::Down);
    ASSERT_EQ(session.Focused(), 2);
    ui.pick = "FAE";
    session.Key(PanelKey::Menu);
    EXPECT_EQ(host.CommandLine.Text, "FAE,10G1");
}

// An operator who walks one caption path in every menu that opens and answers every input
// box with the same text.
class Operator : public PickingUserInterface {
public:
    std::vector<std::string> path;
    std::string answer;

    std::optional<std::string> InputQuery(const std::string&, const std::string&,
                                          const std::string&) override {
        return answer;
    }
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint) override {
        vcl::TMenuItem* at = &menu.Items();
        for (const std::string& caption : path) {
            vcl::TMenuItem* next = nullptr;
            for (vcl::TMenuItem* item : at->SubItems()) {
                if (item->Caption == caption && item->Visible) {
                    next = item;
                }
            }
            if (next == nullptr) {
                return;
            }
            at = next;
        }
        if (at != &menu.Items()) {
            at->Click();
        }
    }
};

// Everything an operator does in a live session, played back by a script from the recorded
// actions, leaves the same host items and elements.
TEST(PanelSessionRecording, ARecordedSessionReplaysToTheSameState) {
    const Scene scene{"scene.json", {}, Json::parse(R"({"size": [300, 120], "elements": [
        {"class": "TSignal", "Left": 0, "Top": 0},
        {"class": "TSignal", "Left": 100, "Top": 0, "AreaPrefix": "12", "ElementName": "B"},
        {"class": "THauptgleisB", "Left": 0, "Top": 60, "ElementName": "5"}]})")};
    const auto live = BuildPanel(scene, StandardElements());
    for (const PanelElement& element : live->Elements()) {
        vcl::RecordingCanvas canvas;
        element.Control->PaintOn(canvas);
    }
    Operator ui;
    PanelSession session(*live);
    session.SetUserInterface(&ui);
    session.StartRecording();
    // A train number asked in an input box, then processed.
    ui.path = {"ZN", "EIN"};
    ui.answer = "4711";
    session.ContextMenu({5, 65}, {});
    ASSERT_NE(live->HostWindow().CommandLine.Text.Value().find("4711"), std::string::npos);
    session.Process();
    // A menu opened and closed, a check box, typing dropped.
    ui.path = {};
    session.ContextMenu({5, 5}, {});
    live->HostWindow().ShowSignal.Checked = true;
    session.Typed("HAGT,10A");
    session.Cancel();
    // A route by keyboard, and a press where the focus is not.
    session.Key(PanelKey::Activate);
    session.Key(PanelKey::Right);
    session.Key(PanelKey::Activate);
    session.MouseDown(vcl::TMouseButton::mbLeft, {}, {7, 66});
    session.MouseUp(vcl::TMouseButton::mbLeft, {200, 110});

    const Json& actions = session.Recorded();
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[0], Json::parse(R"({"input": "4711"})"));
    EXPECT_EQ(actions[1], Json::parse(R"({"menu": [2, "ZN", "EIN"]})"));

    Scene recorded = scene;
    recorded.Document["actions"] = actions;
    const auto replayed = BuildPanel(recorded, StandardElements());
    const Json state = RunScript(recorded, *replayed, nullptr);
    EXPECT_EQ(state["host"], HostState(live->HostWindow()));
    for (std::size_t i = 0; i < live->Elements().size(); ++i) {
        EXPECT_EQ(state["elements"][i], Panel::ElementState(live->Elements()[i])) << i;
    }
    EXPECT_EQ(state["host"]["CommandLine"], "10A.12B");
}

} // namespace
} // namespace zolt::test
