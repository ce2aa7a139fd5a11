/*
 * Drives a PanelWindow the way an operator would and checks the window and the panel's host
 * against each other. Small JSON scenes are built into a Panel, which is declared before the
 * window so that it outlives it. Clicks and keys go in through the surface or the command line,
 * change the controls and HostWindow(), and come back as line text, button states, log lines and
 * grabbed pixels. Where menus or errors are expected, a ScriptUserInterface records them as JSON.
 * The later tests show the window for real, because focus, scrolling and fitting to the screen
 * depend on it.
 */
#include "UserInput.h"

#include <zolt/elements/Gleis.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/panel/qt/Render.h>
#include <zolt/platform/Exceptions.h>

#include <QCheckBox>
#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace zolt::test {
namespace {

// The tracks are 100 pixels wide and start at x 0 and x 50, so they overlap from x 50 to 99, where
// the later element lies on top. Their captions are 10G1, from the default name, and 10G2, from
// ElementName.
std::unique_ptr<Panel> TwoTracks() {
    Scene scene{"scene.json", {}, Json::parse(R"({"size": [200, 100], "elements": [
        {"class": "TGleis", "Left": 0, "Top": 0, "Width": 100, "Height": 50},
        {"class": "TGleis", "Left": 50, "Top": 0, "Width": 100, "Height": 50,
         "ElementName": "2"}]})")};
    return BuildPanel(scene, StandardElements());
}

// The cast is unchecked, so index must name an element that the scene declares as TGleis.
TGleis& Gleis(Panel& panel, std::size_t index) {
    return static_cast<TGleis&>(*panel.Elements()[index].Control);
}

// Menu items append to the command line without a separator, so FAE on track 1 and then AZG on
// track 0 give "FAE,10G2AZG,10G1". Processing moves that text to the log and leaves the host as if
// nothing had been entered.
TEST(PanelWindowTest, ProcessLogsTheCommandLineAndResetsTheHost) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    Gleis(*panel, 1).FAEItem->Click();
    Gleis(*panel, 0).AZGItem->Click();
    // Set by hand to values other than zero, since the menu items alone need not change them and
    // the reset could not be seen.
    panel->HostWindow().Globals.RouteEntryStage = 2;
    panel->HostWindow().Globals.ShuntRouteEntry = 1;
    EXPECT_EQ(window.CommandLineEdit().text(), "FAE,10G2AZG,10G1");
    EXPECT_TRUE(window.ProcessButton().isEnabled());
    EXPECT_TRUE(window.CancelButton().isEnabled());

    window.ProcessButton().click();
    EXPECT_EQ(window.Log().toPlainText(), "FAE,10G2AZG,10G1");
    EXPECT_EQ(window.CommandLineEdit().text(), "");
    EXPECT_EQ(panel->HostWindow().CommandLine.Text, "");
    EXPECT_EQ(panel->HostWindow().Globals.RouteEntryStage, 0);
    EXPECT_EQ(panel->HostWindow().Globals.ShuntRouteEntry, 0);
    EXPECT_FALSE(window.ProcessButton().isEnabled());
    EXPECT_FALSE(window.CancelButton().isEnabled());
}

// Covers both directions between window and host: edited text lands in CommandLine.Text, and a
// property set on the host shows in the widget on the next line, with no event loop run in
// between.
TEST(PanelWindowTest, CancelClearsWithoutLoggingAndEditsReachTheHost) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    // Emits the signal directly. Qt sends textEdited for user input only, so setText() would not
    // take this path.
    window.CommandLineEdit().textEdited("FHAE,10G7");
    EXPECT_EQ(panel->HostWindow().CommandLine.Text, "FHAE,10G7");
    // The window shows what the application writes, at once.
    panel->HostWindow().CancelButton.Enabled = true;
    EXPECT_TRUE(window.CancelButton().isEnabled());
    window.CancelButton().click();
    EXPECT_EQ(panel->HostWindow().CommandLine.Text, "");
    EXPECT_EQ(window.Log().toPlainText(), "");
    EXPECT_FALSE(window.CancelButton().isEnabled());
}

TEST(PanelWindowTest, CheckBoxesWriteTheHost) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    const auto boxes = window.findChildren<QCheckBox*>();
    // The boxes are found by type and addressed by position, so the count is asserted before index
    // 1 is read. A box inserted ahead of ShowGleis would shift the index here and in the paint
    // test below.
    ASSERT_EQ(boxes.size(), 5);
    boxes[1]->setChecked(true);
    EXPECT_TRUE(panel->HostWindow().ShowGleis.Checked);
    EXPECT_FALSE(panel->HostWindow().ShowBlock.Checked);
}

TEST(PanelWindowTest, LeftClickReachesTheTopmostControlAndErrorsGoToTheErrorBox) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    // The order of these three matters: ui writes into events, and scoped keeps ui installed until
    // the test ends, so they must be destroyed in reverse.
    Json events = Json::array();
    ScriptUserInterface ui(events);
    vcl::ScopedUserInterface scoped(ui);
    std::vector<std::string> clicked;
    Gleis(*panel, 0).OnClick = [&](vcl::TObject*) { clicked.push_back("0"); };
    Gleis(*panel, 1).OnClick = [&](vcl::TObject*) {
        // Recorded before the throw, so the click counts although the handler does not finish.
        clicked.push_back("1");
        throw vcl::ERangeError();
    };
    // x 20 lies on track 0 alone. x 60 lies on both tracks, and only the upper one, track 1, may
    // get the click.
    LeftClick(window.Surface(), {20, 10});
    LeftClick(window.Surface(), {60, 10});
    EXPECT_EQ(clicked, (std::vector<std::string>{"0", "1"}));
    // The exception thrown in the handler does not leave the click; its message arrives as an
    // error event.
    EXPECT_EQ(events, Json::parse(R"([{"error": "Range check error."}])"));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// Reads the same spot before and after the second check box is ticked. (20, 7) is on the yellow
// track bar, while (20, 30) is below it, black without the frame and olive with it.
TEST(PanelWindowTest, SurfacePaintsTheControlsAndFollowsTheFrameCheckBox) {
    const auto panel = TwoTracks();
    Gleis(*panel, 0).TrackLength = 40;
    PanelWindow window(*panel);
    // At the size hint the surface has the scene's own 200 x 100 pixels, so grabbed pixels can be
    // read by panel coordinates.
    window.resize(window.sizeHint());
    QImage before = window.Surface().grab().toImage();
    EXPECT_EQ(before.size(), QSize(200, 100));
    EXPECT_EQ(before.pixelColor(20, 7), QColor(255, 255, 0));
    EXPECT_EQ(before.pixelColor(20, 30), QColor(0, 0, 0));
    window.findChildren<QCheckBox*>()[1]->setChecked(true);
    QImage after = window.Surface().grab().toImage();
    EXPECT_EQ(after.pixelColor(20, 30), QColor(128, 128, 0));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// The signals sit 100 pixels apart, so (40, 20) and (140, 20) hit the same spot on each. Their
// captions are 10A by default and 12B from AreaPrefix and ElementName.
std::unique_ptr<Panel> TwoSignals() {
    Scene scene{"scene.json", {}, Json::parse(R"({"size": [200, 50], "elements": [
        {"class": "TSignal", "Left": 0, "Top": 0},
        {"class": "TSignal", "Left": 100, "Top": 0, "AreaPrefix": "12", "ElementName": "B"}]})")};
    return BuildPanel(scene, StandardElements());
}

// Green where the selection frame's top edge runs above signal 0 (layout other: (29,1)-(59,33)).
bool FrameShown(PanelWindow& window) {
    // grab() renders the widget on the spot, so the answer reflects the current state and the call
    // itself counts as a paint.
    return window.Surface().grab().toImage().pixelColor(45, 1) == QColor(0, 128, 0);
}

// Enters 10A to 12B, then the reverse, then half a route that is cancelled. Reversing the second
// route shows that nothing of the first is left over: a stale selection or stage would change the
// text "12B.10A".
TEST(PanelWindowTest, AnOperatorEntersOneRouteAfterAnother) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.resize(window.sizeHint());
    // A reference to the live host, so the later checks read the values of that moment.
    const PanelHost& host = panel->HostWindow();
    // The operator sees the panel before clicking: its first paint captions the signals.
    EXPECT_FALSE(FrameShown(window));

    LeftClick(window.Surface(), {40, 20});
    EXPECT_EQ(window.CommandLineEdit().text(), "10A.");
    EXPECT_TRUE(window.CancelButton().isEnabled());
    // One signal is half a route: it can be dropped, so Cancel is on, but there is nothing
    // complete to process yet.
    EXPECT_FALSE(window.ProcessButton().isEnabled());
    EXPECT_TRUE(FrameShown(window));
    LeftClick(window.Surface(), {140, 20});
    EXPECT_EQ(window.CommandLineEdit().text(), "10A.12B");
    EXPECT_TRUE(window.ProcessButton().isEnabled());
    window.ProcessButton().click();
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);
    EXPECT_FALSE(FrameShown(window)) << "the selections are cleared and the panel repainted";

    LeftClick(window.Surface(), {140, 20});
    LeftClick(window.Surface(), {40, 20});
    EXPECT_EQ(window.CommandLineEdit().text(), "12B.10A");
    EXPECT_TRUE(FrameShown(window));
    window.ProcessButton().click();
    EXPECT_EQ(window.Log().toPlainText(), "10A.12B\n12B.10A");

    // "Abbrechen" ends a half-entered route the same way.
    LeftClick(window.Surface(), {40, 20});
    window.CancelButton().click();
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);
    EXPECT_EQ(host.Globals.ShuntRouteEntry, 0);
    EXPECT_EQ(host.CommandLine.Text, "");
    EXPECT_FALSE(FrameShown(window));
    // Cancelling adds no line, so the log still holds just the two processed routes, separated by
    // a newline.
    EXPECT_EQ(window.Log().toPlainText(), "10A.12B\n12B.10A");
}

// The operator enters a route by keyboard: the panel has the focus when the window opens,
// Enter on the first signal, Right, Enter; the menu key opens the focused signal's menu;
// Escape drops the entry; Tab goes on to the command line; Ctrl+Q closes the window.
TEST(PanelWindowTest, AnOperatorWorksThePanelFromTheKeyboard) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in the active window, so the focus checks and key presses must
    // wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(window.Surface().hasFocus());
    QTest::keyClick(&window.Surface(), Qt::Key_Return);
    QTest::keyClick(&window.Surface(), Qt::Key_Right);
    // Space picks the focused signal just as Return did above, which makes the route complete at
    // stage 2.
    QTest::keyClick(&window.Surface(), Qt::Key_Space);
    EXPECT_EQ(window.CommandLineEdit().text(), "10A.12B");
    EXPECT_EQ(panel->HostWindow().Globals.RouteEntryStage, 2);

    // Installed before the menu keys, so that the menus are recorded as events instead of being
    // opened on the screen.
    Json events = Json::array();
    ScriptUserInterface ui(events);
    vcl::ScopedUserInterface scoped(ui);
    // Shift+F10 and the menu key must do the same, one event each, both for signal 1, which has
    // had the focus since Right was pressed.
    QTest::keyClick(&window.Surface(), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&window.Surface(), Qt::Key_Menu);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["items"][0]["caption"], "12B");
    EXPECT_EQ(events[1]["items"][0]["caption"], "12B");
    // At the element's lower left corner.
    const vcl::TGraphicControl& second = *panel->Elements()[1].Control;
    EXPECT_EQ(events[0]["at"], Json::array({second.ClientToScreen({0, second.Height}).X,
                                            second.ClientToScreen({0, second.Height}).Y}));

    // Escape works like the cancel button: it empties the line and sets the route stage back to 0.
    QTest::keyClick(&window.Surface(), Qt::Key_Escape);
    EXPECT_EQ(window.CommandLineEdit().text(), "");
    EXPECT_EQ(panel->HostWindow().Globals.RouteEntryStage, 0);

    QTest::keyClick(&window.Surface(), Qt::Key_Tab);
    EXPECT_TRUE(window.CommandLineEdit().hasFocus());
    // Sent to the command line, not the surface, to show that the shortcut works wherever the
    // focus is at that moment.
    QTest::keyClick(&window.CommandLineEdit(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

// The focus mark is drawn just outside the focused element while the panel has the focus;
// the element's own pixels stay as they were painted.
TEST(PanelWindowTest, TheFocusMarkLiesAroundTheElement) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Moves the focus from signal 0 to signal 1, whose surroundings are compared below.
    QTest::keyClick(&window.Surface(), Qt::Key_Right);
    const vcl::TGraphicControl& second = *panel->Elements()[1].Control;
    const QImage shown = window.Surface().grab().toImage();
    // The same panel rendered without the window's focus mark, as the reference for every pixel
    // off the mark.
    const QImage painted = RenderPanel(*panel, nullptr);
    const QRect inside(second.Left, second.Top, second.Width, second.Height);
    // frame counts white pixels on the ring one pixel wide around the element; changed counts
    // differences anywhere else, the element's inside included.
    int frame = 0;
    int changed = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const bool onFrame =
                !inside.contains(x, y) && inside.adjusted(-1, -1, 1, 1).contains(x, y);
            if (onFrame) {
                frame += shown.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
            } else {
                changed += shown.pixel(x, y) != painted.pixel(x, y) ? 1 : 0;
            }
        }
    }
    // The row above lies outside the panel.
    EXPECT_EQ(frame, second.Width + 2 + 2 * second.Height);
    EXPECT_EQ(changed, 0);
}

// Opens the menu of signal 1 twice, with no route begun and with signal 0 already picked, and
// compares which items are visible.
TEST(PanelWindowTest, RightClickOpensTheMenuPreparedForTheRouteStage) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.resize(window.sizeHint());
    Json events = Json::array();
    ScriptUserInterface ui(events);
    vcl::ScopedUserInterface scoped(ui);
    // The signals get their captions at the first paint, so without it the menus would lack the
    // "12B" expected below.
    window.Surface().grab();
    const auto rightClick = [&](QPoint at) {
        // The event is built by hand because a context menu request needs both the position in the
        // widget and the one on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window.Surface().mapToGlobal(at));
        QCoreApplication::sendEvent(&window.Surface(), &event);
    };
    rightClick({140, 20});
    LeftClick(window.Surface(), {40, 20});
    rightClick({140, 20});
    // Exactly two: the left click in between opens no menu, and both entries can be indexed.
    ASSERT_EQ(events.size(), 2u);
    // Hidden items stay in the recorded list with "visible" false, so they are filtered out; a
    // separator appears with the caption "-".
    const auto visible = [](const Json& items) {
        std::vector<std::string> captions;
        for (const Json& item : items) {
            if (item["visible"] == true) {
                captions.push_back(item["caption"]);
            }
        }
        return captions;
    };
    EXPECT_EQ(visible(events[0]["items"]),
              (std::vector<std::string>{"12B", "-", "HaGT", "R", "FPÜ", "Stellen", "Andere"}));
    EXPECT_EQ(visible(events[1]["items"]),
              (std::vector<std::string>{"12B", "-", "FP", "D-Weg", "U-Weg", "MW", "Andere"}));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// Follows real key presses from the line edit to the host, the buttons and the log, then mixes a
// mouse click with typing to show that both feed the same command line.
TEST(PanelWindowTest, TypedTextEnablesTheButtonsAndEnterProcessesIt) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.resize(window.sizeHint());
    window.Surface().grab();
    const PanelHost& host = panel->HostWindow();
    QLineEdit& line = window.CommandLineEdit();
    EXPECT_FALSE(window.ProcessButton().isEnabled());
    EXPECT_FALSE(window.CancelButton().isEnabled());

    QTest::keyClicks(&line, "FHAE,10G7");
    EXPECT_EQ(host.CommandLine.Text, "FHAE,10G7");
    EXPECT_TRUE(window.ProcessButton().isEnabled());
    EXPECT_TRUE(window.CancelButton().isEnabled());
    // Text deleted again leaves nothing to process, and Enter does nothing.
    line.selectAll();
    QTest::keyClick(&line, Qt::Key_Backspace);
    EXPECT_FALSE(window.ProcessButton().isEnabled());
    EXPECT_FALSE(window.CancelButton().isEnabled());
    // Return on an empty line must not add an empty entry to the log.
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(window.Log().toPlainText(), "");

    QTest::keyClicks(&line, "FHAE,10G7");
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(window.Log().toPlainText(), "FHAE,10G7");
    EXPECT_EQ(line.text(), "");
    EXPECT_FALSE(window.ProcessButton().isEnabled());
    EXPECT_FALSE(window.CancelButton().isEnabled());

    // A route begun with a click and completed by typing is processed the same way.
    LeftClick(window.Surface(), {40, 20});
    EXPECT_EQ(line.text(), "10A.");
    // Moves the cursor behind "10A." without selecting, so the typed "12B" is appended and does
    // not replace anything.
    line.end(false);
    QTest::keyClicks(&line, "12B");
    // The Enter key of the number pad, which Qt reports apart from the Return key used above.
    QTest::keyClick(&line, Qt::Key_Enter);
    EXPECT_EQ(window.Log().toPlainText(), "FHAE,10G7\n10A.12B");
    EXPECT_EQ(host.Globals.RouteEntryStage, 0);
    EXPECT_FALSE(FrameShown(window)) << "the selection is cleared and the panel repainted";
}

// Cancel depends on the route stage as well as on the text. If it looked at the text alone,
// emptying the line after the first click would leave the operator stuck in a half-entered route.
TEST(PanelWindowTest, AfterTheFirstClickOfARouteAnEmptiedLineCanStillBeCancelled) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.Surface().grab();
    LeftClick(window.Surface(), {40, 20});
    window.CommandLineEdit().selectAll();
    QTest::keyClick(&window.CommandLineEdit(), Qt::Key_Delete);
    EXPECT_FALSE(window.ProcessButton().isEnabled());
    ASSERT_TRUE(window.CancelButton().isEnabled());
    window.CancelButton().click();
    EXPECT_EQ(panel->HostWindow().Globals.RouteEntryStage, 0);
}

// ZOLT_EXAMPLES_DIR must be a string literal here, since it is joined with the file name at
// compile time.
std::unique_ptr<Panel> ExamplePanel() {
    return BuildPanel(LoadScene(ZOLT_EXAMPLES_DIR "/panel.json"), StandardElements());
}

// Ctrl with plus, equals, minus and 0 must reach the zoom although the line edit has the focus,
// and must leave no characters in it.
TEST(PanelWindowTest, ZoomKeysWorkWhileTheCommandLineHasTheFocus) {
    const auto panel = ExamplePanel();
    PanelWindow window(*panel);
    window.FitToScreen();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit& line = window.CommandLineEdit();
    // The panel has the focus first; the operator goes on to the command line.
    ASSERT_TRUE(window.Surface().hasFocus());
    QTest::keyClick(&window.Surface(), Qt::Key_Tab);
    ASSERT_TRUE(line.hasFocus());
    // Looked up by type alone, so a second spin box in the window could be found in its place.
    const auto* shown = window.findChild<QSpinBox*>();
    ASSERT_NE(shown, nullptr);
    struct Key {
        Qt::Key key;
        int zoom;
    };
    // The steps run on from each other: 2, 3, 4, then 4 again because that is the upper limit,
    // back to 3, and Ctrl+0 returns to 1.
    for (const Key& k : {Key{Qt::Key_Plus, 2}, Key{Qt::Key_Equal, 3}, Key{Qt::Key_Plus, 4},
                         Key{Qt::Key_Plus, 4}, Key{Qt::Key_Minus, 3}, Key{Qt::Key_0, 1}}) {
        QTest::keyClick(&line, k.key, Qt::ControlModifier);
        EXPECT_EQ(window.Surface().Zoom(), k.zoom) << k.key;
        EXPECT_EQ(shown->value(), k.zoom);
    }
    EXPECT_EQ(line.text(), "") << "the zoom keys type nothing";
}

// Zooming must also scroll, so that the panel point under the mouse stays put. Positions are
// compared in the viewport, which keeps its place while the surface grows and moves inside it.
TEST(PanelWindowTest, CtrlWheelKeepsThePanelPointUnderTheMouse) {
    const auto panel = ExamplePanel();
    PanelWindow window(*panel);
    window.FitToScreen();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PanelWidget& surface = window.Surface();
    QWidget& viewport = *window.SurfaceArea().viewport();
    const QPoint at(300, 200);
    const QPoint before = surface.mapTo(&viewport, at);
    // One wheel notch is 120 and raises the zoom from 1 to 2. Panel point (300, 200) is then at
    // (600, 400) on the surface and must map to the same viewport position.
    CtrlWheel(surface, at, 120);
    ASSERT_EQ(surface.Zoom(), 2);
    EXPECT_EQ(surface.mapTo(&viewport, at * 2), before);
    // The mouse has not moved, but its surface position is now at * 2. Two notches, 240, go from 2
    // to 4, as the zoom steps here are whole numbers.
    CtrlWheel(surface, at * 2, 240);
    ASSERT_EQ(surface.Zoom(), 4);
    EXPECT_EQ(surface.mapTo(&viewport, at * 4), before);
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// Runs on the test platform's screen and, as its own test, on a 1280x800 screen with window
// frames.
TEST(PanelWindowFitTest, TheWindowFitsTheScreenWithEverythingInReach) {
    // shownWhole tells whether the scene must be visible without scrolling at zoom 1.
    struct Case {
        const char* scene;
        bool shownWhole;
    };
    // The example panel is taller than any screen the tests run on; the line of signals is
    // smaller than all of them.
    for (const Case& c : {Case{"/panel.json", false}, Case{"/route.json", true}}) {
        const std::string scene = c.scene;
        const auto panel = BuildPanel(LoadScene(ZOLT_EXAMPLES_DIR + scene), StandardElements());
        PanelWindow window(*panel);
        window.FitToScreen();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Before a window is shown, Qt does not know its frame, so the fit is repeated once the
        // window is on the screen.
        window.FitToScreen();
        const QRect available = window.screen()->availableGeometry();
        for (int zoom : {1, 4}) {
            window.Surface().SetZoom(zoom);
            // Lets pending layout events run, so that the geometry below belongs to the new zoom.
            QCoreApplication::processEvents();
            const std::string at = scene + " zoom " + std::to_string(zoom);
            // frameGeometry() includes title bar and border, which geometry() leaves out.
            EXPECT_TRUE(available.contains(window.frameGeometry()))
                << at << ": " << window.frameGeometry().width() << "x"
                << window.frameGeometry().height() << " on " << available.width() << "x"
                << available.height();
            for (QWidget* below : std::initializer_list<QWidget*>{
                     &window.CommandLineEdit(), &window.ProcessButton(), &window.CancelButton(),
                     &window.Log(), window.findChild<QGroupBox*>()}) {
                EXPECT_TRUE(below->isVisible()) << at;
                // Maps the whole rectangle into window coordinates, so a widget that is cut off at
                // an edge fails too, not just one that lies outside.
                EXPECT_TRUE(
                    window.rect().contains(QRect(below->mapTo(&window, QPoint()), below->size())))
                    << at << ": " << below->metaObject()->className();
            }
            // The scroll bars reach every pixel of the panel.
            const QScrollArea& area = window.SurfaceArea();
            const QSize view = area.viewport()->size();
            const QSize shown = window.Surface().size();
            // A scroll bar's range is what does not fit: a surface 1000 pixels wide in a view of
            // 600 needs a maximum of 400, and one that fits needs 0.
            EXPECT_EQ(area.horizontalScrollBar()->maximum(),
                      std::max(0, shown.width() - view.width()))
                << at;
            EXPECT_EQ(area.verticalScrollBar()->maximum(),
                      std::max(0, shown.height() - view.height()))
                << at;
            // Checked at zoom 1 only, and in both directions: the small scene must fit, the tall
            // one must not.
            if (zoom == 1) {
                EXPECT_EQ(view.width() >= shown.width() && view.height() >= shown.height(),
                          c.shownWhole)
                    << at << ": a panel the screen has room for is shown whole";
            }
        }
    }
}

// Under a window manager the frame comes some time after the window is shown, and the
// window must fit with it: title bar and border inside the screen, everything below the panel
// in reach. Runs on a virtual X screen with a window manager (see CMakeLists.txt).
TEST(PanelWindowManagerTest, TheFramedWindowFitsTheScreen) {
    // Other platforms bring no separate window manager to this test, so the wait for a frame below
    // would run into its timeout.
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "needs an X screen with a window manager";
    }
    const auto panel =
        BuildPanel(LoadScene(ZOLT_EXAMPLES_DIR + std::string("/panel.json")), StandardElements());
    PanelWindow window(*panel);
    window.ShowFitted();
    // The two rectangles are equal until a frame is put around the window; their difference is the
    // sign that it has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 20000))
        << "no window manager framed the window";
    const QRect available = window.screen()->availableGeometry();
    // Waits again, because the window may be resized only after the frame has become known.
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(window.frameGeometry()); }, 10000))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
    for (QWidget* below :
         std::initializer_list<QWidget*>{&window.CommandLineEdit(), &window.ProcessButton(),
                                         &window.Log(), window.findChild<QGroupBox*>()}) {
        EXPECT_TRUE(window.rect().contains(QRect(below->mapTo(&window, QPoint()), below->size())))
            << below->metaObject()->className();
    }
}

} // namespace
} // namespace zolt::test
