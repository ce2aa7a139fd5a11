#include <zolt/elements/ElementArrays.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/PanelSession.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Counts what a panel tells its watcher.
struct CountingWatcher : PanelWatcher {
    void ElementsChanged() override { ++changes; }
    void PanelDestroyed() override { ++ends; }
    int changes = 0;
    int ends = 0;
};

// A panel of four tracks named 1 to 4, in that order.
struct FourTracks {
    FourTracks() {
        for (const char* name : {"1", "2", "3", "4"}) {
            panel.Add<TGleis>().ElementName = name;
        }
        panel.Watch(watcher);
    }
    ~FourTracks() { panel.Unwatch(watcher); }

    std::string Order() const {
        std::string order;
        for (const PanelElement& element : panel.Elements()) {
            order += element.Class == &TGleis::Description()
                         ? static_cast<const TGleis&>(*element.Control).ElementName
                         : element.Class->Name;
        }
        return order;
    }

    Panel panel;
    CountingWatcher watcher;
};

// Every change of the elements is told once, the order is what the change says, and the
// freed controls are gone from their owner (a freed one left behind would be freed twice
// when the panel ends, which AddressSanitizer reports).
TEST(PanelElementsTest, RemoveClearAndMoveChangeTheOrderAndTellTheWatcherOnce) {
    struct Case {
        const char* what;
        std::function<void(Panel&)> change;
        const char* order;
    };
    const Case cases[] = {
        {"remove the first", [](Panel& p) { p.RemoveElement(0); }, "234"},
        {"remove the last", [](Panel& p) { p.RemoveElement(3); }, "123"},
        {"remove one between", [](Panel& p) { p.RemoveElement(2); }, "124"},
        {"clear", [](Panel& p) { p.ClearElements(); }, ""},
        {"move up", [](Panel& p) { p.MoveElement(0, 2); }, "2314"},
        {"move to the top", [](Panel& p) { p.MoveElement(1, 3); }, "1342"},
        {"move down", [](Panel& p) { p.MoveElement(3, 1); }, "1423"},
        {"add", [](Panel& p) { p.Add<TSignal>(); }, "1234TSignal"},
    };
    for (const Case& c : cases) {
        FourTracks tracks;
        const std::size_t before = tracks.panel.Owner().Components().size();
        const std::size_t elementsBefore = tracks.panel.Elements().size();
        c.change(tracks.panel);
        EXPECT_EQ(tracks.Order(), c.order) << c.what;
        EXPECT_EQ(tracks.watcher.changes, 1) << c.what;
        EXPECT_EQ(tracks.panel.Owner().Components().size() + elementsBefore,
                  before + tracks.panel.Elements().size())
            << c.what;
        for (std::size_t i = 0; i < tracks.panel.Elements().size(); ++i) {
            EXPECT_EQ(tracks.panel.IndexOf(*tracks.panel.Elements()[i].Control),
                      static_cast<int>(i))
                << c.what;
        }
    }
}

TEST(PanelElementsTest, MovingAControlOntoItselfOrClearingNothingTellsNothing) {
    FourTracks tracks;
    tracks.panel.MoveElement(2, 2);
    Panel empty;
    CountingWatcher watcher;
    empty.Watch(watcher);
    empty.ClearElements();
    empty.Unwatch(watcher);
    EXPECT_EQ(tracks.Order(), "1234");
    EXPECT_EQ(tracks.watcher.changes + watcher.changes, 0);
}

// A host may keep its controls in ElementArrays; a control the panel frees leaves them
// first, whichever way it goes, and the others stay.
TEST(PanelElementsTest, AControlThePanelFreesLeavesElementArrays) {
    const std::function<void(std::unique_ptr<Panel>&)> frees[] = {
        [](std::unique_ptr<Panel>& p) { p->RemoveElement(0); },
        [](std::unique_ptr<Panel>& p) { p->ClearElements(); },
        [](std::unique_ptr<Panel>& p) { p.reset(); },
    };
    for (const auto& free : frees) {
        auto panel = std::make_unique<Panel>();
        Panel other;
        TGleis& track = panel->Add<TGleis>();
        TSignal& signal = panel->Add<TSignal>();
        TGleis& kept = other.Add<TGleis>();
        ElementArrays.Gleise = {&kept, &track};
        ElementArrays.Signale = {&signal};
        free(panel);
        EXPECT_EQ(ElementArrays.Gleise, std::vector<TGleis*>{&kept});
        EXPECT_EQ(ElementArrays.Signale.size(), panel != nullptr && !panel->Elements().empty());
        ElementArrays.Clear();
    }
}

// A session shows a panel it does not own; when the panel ends first, the session shows an
// empty panel of the same size and stays usable, and ending it then touches nothing freed.
TEST(PanelElementsTest, ASessionOutlivesThePanelItShows) {
    auto panel = std::make_unique<Panel>();
    panel->Size = {200, 120};
    panel->Add<TSignal>();
    auto session = std::make_unique<PanelSession>(*panel);
    panel->HostWindow().CommandLine.Text = "FAE,10G1";
    panel.reset();
    EXPECT_TRUE(session->ShownPanel().Elements().empty());
    EXPECT_EQ(session->ShownPanel().Size.cx, 200);
    EXPECT_EQ(session->Focused(), -1);
    EXPECT_EQ(session->HitAt({10, 10}).Index, -1);
    session->Typed("AZG,30B1");
    EXPECT_EQ(session->HostWindow().CommandLine.Text, "AZG,30B1");
    session.reset();
}

// Controls added to the panel directly, after the session began, are the session's too:
// their repaints and clicks reach its observers; the focus stays on an element that is
// still there.
TEST(PanelElementsTest, ASessionFollowsTheElementsOfItsPanel) {
    struct Log : PanelObserver {
        void RepaintRequested(const vcl::TRect&) override { ++repaints; }
        void ElementClicked(int index) override { clicks.push_back(index); }
        void ElementsChanged() override { ++changes; }
        int repaints = 0;
        int changes = 0;
        std::vector<int> clicks;
    } log;
    Panel panel;
    PanelSession session(panel);
    session.AddObserver(log);
    TGleis& track = panel.Add<TGleis>();
    TSignal& signal = panel.Add<TSignal>();
    EXPECT_EQ(session.Focused(), 0);
    EXPECT_EQ(log.changes, 2);
    track.Repaint();
    EXPECT_EQ(log.repaints, 1);
    signal.Click();
    panel.MoveElement(1, 0);
    signal.Click();
    EXPECT_EQ(log.clicks, (std::vector<int>{1, 0}));
    panel.RemoveElement(1);
    EXPECT_EQ(session.Focused(), 0);
    panel.ClearElements();
    EXPECT_EQ(session.Focused(), -1);
    EXPECT_EQ(log.changes, 5);
    session.RemoveObserver(log);
}

} // namespace
} // namespace zolt::test
