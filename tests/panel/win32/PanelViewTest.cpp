// The Windows panel window in the test's own process: what it paints for the session's
// repaints. Needs a display (wine on a virtual X screen).

#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/win32/PanelWindow.h>

#include <gtest/gtest.h>
#include <windows.h>

namespace zolt::test {
namespace {

bool HaveDisplay() {
    return GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0;
}

// Two signals, 10A and 12B, and a track 10G1 away from them.
std::unique_ptr<Panel> TwoSignalsAndATrack() {
    const Scene scene{"scene.json", {}, Json::parse(R"({"size": [300, 120], "elements": [
        {"class": "TSignal", "Left": 0, "Top": 0},
        {"class": "TSignal", "Left": 100, "Top": 0, "AreaPrefix": "12", "ElementName": "B"},
        {"class": "TGleis", "Left": 0, "Top": 80, "Width": 100, "Height": 16,
         "TrackLength": 100}]})")};
    return BuildPanel(scene, StandardElements());
}

// A control's Repaint paints that control alone, and "Verarbeiten" after a route entered by
// keyboard paints the two signals of the route, not the track.
TEST(PanelViewTest, RepaintsPaintOnlyTheControlsThatChanged) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no display";
    }
    const auto panel = TwoSignalsAndATrack();
    PanelWindow window(*panel, "test");
    PanelSession& session = window.Session();
    const PanelView& view = window.View();
    // The first paint reaches every control.
    EXPECT_EQ(view.ControlPaints(), 3u);

    panel->Elements()[2].Control->Repaint();
    EXPECT_EQ(view.ControlPaints(), 4u);

    session.Key(PanelKey::Activate);
    session.Key(PanelKey::Right);
    session.Key(PanelKey::Activate);
    ASSERT_EQ(panel->HostWindow().CommandLine.Text, "10A.12B");
    const std::size_t before = view.ControlPaints();
    session.Process();
    EXPECT_EQ(view.ControlPaints() - before, 2u);
    EXPECT_EQ(session.Log().back(), "10A.12B");
}

} // namespace
} // namespace zolt::test
