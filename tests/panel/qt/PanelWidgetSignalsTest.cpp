/*
 * Counts the Qt signals a PanelWidget emits and checks what they carry. SpiedPanel supplies a
 * painted panel with three elements, PickingUserInterface stands in for the user at a menu, and
 * Fired holds one count per signal. The table test runs a case's preparation, attaches the spies
 * and then makes a single change, so that the counts belong to that change. The other tests follow
 * one longer session through the signals' arguments and check the older signal names.
 */
#include "UserInput.h"

#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/panel/Script.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace zolt::test {
namespace {

// A base class rather than a field, because bases are built before fields: the array has to exist
// before ScriptUserInterface receives it. It must therefore stay first in the list of bases.
struct OpenedMenus {
    Json events = Json::array();
};

// A user who picks the item captioned `pick` from every menu that opens (none: "").
class PickingUserInterface : private OpenedMenus, public ScriptUserInterface {
public:
    explicit PickingUserInterface(std::string pick)
        : ScriptUserInterface(events), pick_(std::move(pick)) {}

    // The opening is recorded first; the pick then runs the item's click before PresentPopup
    // returns.
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) override {
        ScriptUserInterface::PresentPopup(menu, screen);
        for (vcl::TMenuItem* item : menu.Items().SubItems()) {
            if (item->Caption == pick_) {
                item->Click();
            }
        }
    }

private:
    std::string pick_;
};

// Two signals, 10A and 12B, side by side and a track 10G1 below them, shown once so that
// their menus carry their identities; a spy on every signal of the widget.
struct SpiedPanel {
    SpiedPanel() {
        widget.SetPanelSize(240, 100);
        first.Left = 0;
        first.Top = 0;
        second.Left = 110;
        second.Top = 0;
        second.AreaPrefix = "12";
        second.ElementName = "B";
        track.Top = 60;
        track.Width = 100;
        track.Height = 16;
        track.TrackLength = 100;
        widget.grab();
    }

    // sendEvent delivers the key before it returns and doesn't take ownership, so the event can
    // live on the stack.
    void Key(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &press);
    }

    // The order of these fields matters: the widget has to exist before Add is called, and the
    // calls to Add give the elements the indexes 0, 1 and 2 that the signals report.
    PanelWidget widget;
    TSignal& first = widget.Add<TSignal>();
    TSignal& second = widget.Add<TSignal>();
    TGleis& track = widget.Add<TGleis>();
    PanelHost& host = widget.HostWindow();
};

// How often each signal fired, in the order of the fields.
struct Fired {
    int commandLine = 0;
    int processed = 0;
    int cancelled = 0;
    int stage = 0;
    int clicked = 0;
    int menu = 0;
    int item = 0;
    int zoom = 0;

    bool operator==(const Fired&) const = default;
};

// GoogleTest prints both sides with this when a comparison fails, so the differing signal can be
// read by name.
std::ostream& operator<<(std::ostream& out, const Fired& f) {
    return out << "commandLine " << f.commandLine << ", processed " << f.processed << ", cancelled "
               << f.cancelled << ", stage " << f.stage << ", clicked " << f.clicked << ", menu "
               << f.menu << ", item " << f.item << ", zoom " << f.zoom;
}

// Each signal fires once per change, whoever made it: the user's gesture or the application
// calling the core itself; a change to the same value fires nothing.
TEST(PanelWidgetSignalsTest, EachSignalFiresOncePerChangeWhoeverMadeIt) {
    using Step = std::function<void(SpiedPanel&)>;
    // An empty std::function would throw when called, so cases that start from the fresh panel
    // pass this one.
    const Step nothing = [](SpiedPanel&) {};
    struct Case {
        const char* what;
        Step before;
        Step change;
        Fired fired;
    };
    // Fields left out of `fired` are 0, so a case also checks that the other signals stay silent.
    // `item` counts changed host items: the FAE pick changes CommandLine, ProcessButton and
    // CancelButton, hence 3, while a text written straight to CommandLine changes that item alone,
    // hence 1.
    const Case cases[] = {
        {"the user picks FAE from the track's menu",
         nothing,
         [](SpiedPanel& p) {
             PickingUserInterface ui("FAE");
             vcl::ScopedUserInterface scoped(ui);
             RightClick(p.widget, {30, 66});
         },
         {.commandLine = 1, .menu = 1, .item = 3}},
        {"the user opens the track's menu and picks nothing",
         nothing,
         [](SpiedPanel& p) {
             PickingUserInterface ui("");
             vcl::ScopedUserInterface scoped(ui);
             RightClick(p.widget, {30, 66});
         },
         {.menu = 1}},
        {"the application opens the track's menu",
         nothing,
         [](SpiedPanel& p) {
             PickingUserInterface ui("");
             vcl::ScopedUserInterface scoped(ui);
             p.track.PopupMenu->Popup(0, 0);
         },
         {.menu = 1}},
        {"the application runs the track's FAE item",
         nothing,
         [](SpiedPanel& p) { p.track.FAEItem->Click(); },
         {.commandLine = 1, .item = 3}},
        {"the user clicks a signal",
         nothing,
         [](SpiedPanel& p) {
             // The first click on a signal changes CommandLine, RouteEntryStage and CancelButton,
             // which makes 3 items.
             LeftClick(p.widget, {40, 20});
         },
         {.commandLine = 1, .stage = 1, .clicked = 1, .item = 3}},
        {"the keyboard clicks the focused signal",
         nothing,
         [](SpiedPanel& p) { p.Key(Qt::Key_Return); },
         {.commandLine = 1, .stage = 1, .clicked = 1, .item = 3}},
        {"the application clicks a signal",
         nothing,
         [](SpiedPanel& p) { p.first.Click(); },
         {.commandLine = 1, .stage = 1, .clicked = 1, .item = 3}},
        {"the destination of a route",
         [](SpiedPanel& p) { p.first.Click(); },
         [](SpiedPanel& p) {
             // The second signal starts at x 110, so x 150 hits it 40 pixels in, as x 40 does the
             // first. CommandLine, ProcessButton, PromptText and RouteEntryStage change, which
             // makes 4 items.
             LeftClick(p.widget, {150, 20});
         },
         {.commandLine = 1, .stage = 1, .clicked = 1, .item = 4}},
        {"the application writes the command line",
         nothing,
         [](SpiedPanel& p) { p.host.CommandLine.Text = "AZG,30B1"; },
         {.commandLine = 1, .item = 1}},
        {"the same text again",
         [](SpiedPanel& p) { p.host.CommandLine.Text = "AZG,30B1"; },
         [](SpiedPanel& p) { p.host.CommandLine.Text = "AZG,30B1"; },
         {}},
        {"the application writes the status line",
         nothing,
         [](SpiedPanel& p) { p.host.StatusText.Text = "Bereit"; },
         {.item = 1}},
        {"the user types",
         nothing,
         [](SpiedPanel& p) { p.widget.Session().Typed("F"); },
         {.commandLine = 1, .item = 3}},
        {"\"Verarbeiten\"",
         [](SpiedPanel& p) { p.track.FAEItem->Click(); },
         [](SpiedPanel& p) { p.widget.Session().Process(); },
         {.commandLine = 1, .processed = 1, .item = 3}},
        {"\"Abbrechen\" of a route start",
         [](SpiedPanel& p) { p.first.Click(); },
         [](SpiedPanel& p) { p.widget.Session().Cancel(); },
         {.commandLine = 1, .cancelled = 1, .stage = 1, .item = 3}},
        {"Escape",
         [](SpiedPanel& p) { p.track.FAEItem->Click(); },
         [](SpiedPanel& p) { p.Key(Qt::Key_Escape); },
         {.commandLine = 1, .cancelled = 1, .item = 3}},
        {"\"Abbrechen\" with nothing entered",
         nothing,
         [](SpiedPanel& p) { p.widget.Session().Cancel(); },
         {}},
        {"\"Verarbeiten\" with nothing entered",
         nothing,
         [](SpiedPanel& p) { p.widget.Session().Process(); },
         {}},
        {"Ctrl+wheel",
         nothing,
         [](SpiedPanel& p) {
             // 120 is one wheel notch, which takes the zoom from 1 to 2. The signal counts
             // changes, not levels: SetZoom(3) from 1 also fires once.
             CtrlWheel(p.widget, {10, 10}, 120);
         },
         {.zoom = 1}},
        {"the application zooms", nothing, [](SpiedPanel& p) { p.widget.SetZoom(3); }, {.zoom = 1}},
        {"the application zooms to the zoom shown",
         nothing,
         [](SpiedPanel& p) { p.widget.SetZoom(1); },
         {}},
    };
    for (const Case& c : cases) {
        SpiedPanel p;
        c.before(p);
        // The destination case shows why the spies come after `before`: the first click would
        // otherwise be counted too, and commandLine would be 2 instead of 1.
        PanelWidget* w = &p.widget;
        QSignalSpy commandLine(w, &PanelWidget::commandLineChanged);
        QSignalSpy processed(w, &PanelWidget::commandProcessed);
        QSignalSpy cancelled(w, &PanelWidget::commandCancelled);
        QSignalSpy stage(w, &PanelWidget::routeEntryStageChanged);
        QSignalSpy clicked(w, &PanelWidget::elementClicked);
        QSignalSpy menu(w, &PanelWidget::elementMenuOpened);
        QSignalSpy item(w, &PanelWidget::hostItemChanged);
        QSignalSpy zoom(w, &PanelWidget::zoomChanged);
        c.change(p);
        // Filled by position, so the order has to match the fields of Fired. The casts are needed
        // because count() can return a wider type than int, and braces reject narrowing.
        const Fired fired{
            static_cast<int>(commandLine.count()), static_cast<int>(processed.count()),
            static_cast<int>(cancelled.count()),   static_cast<int>(stage.count()),
            static_cast<int>(clicked.count()),     static_cast<int>(menu.count()),
            static_cast<int>(item.count()),        static_cast<int>(zoom.count())};
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

// What the signals carry: the new text, the command, the stage, the element and its menu.
TEST(PanelWidgetSignalsTest, TheSignalsCarryWhatChanged) {
    SpiedPanel p;
    PanelWidget* w = &p.widget;
    QSignalSpy commandLine(w, &PanelWidget::commandLineChanged);
    QSignalSpy processed(w, &PanelWidget::commandProcessed);
    QSignalSpy stage(w, &PanelWidget::routeEntryStageChanged);
    QSignalSpy clicked(w, &PanelWidget::elementClicked);
    QSignalSpy menu(w, &PanelWidget::elementMenuOpened);
    QSignalSpy item(w, &PanelWidget::hostItemChanged);
    QSignalSpy zoom(w, &PanelWidget::zoomChanged);

    LeftClick(p.widget, {40, 20});
    LeftClick(p.widget, {150, 20});
    PickingUserInterface ui("FAE");
    // Declared after `ui` and so destroyed first, while `ui` still exists.
    vcl::ScopedUserInterface scoped(ui);
    RightClick(p.widget, {30, 66});
    p.widget.Session().Process();
    p.widget.SetZoom(2);

    // Only the two left clicks count here; the right click on the track shows up in `menu`
    // instead, with the track's index 2.
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked[0][0].toInt(), 0);
    EXPECT_EQ(clicked[1][0].toInt(), 1);
    ASSERT_EQ(stage.count(), 3);
    EXPECT_EQ(stage[0][0].toInt(), 1);
    EXPECT_EQ(stage[1][0].toInt(), 2);
    EXPECT_EQ(stage[2][0].toInt(), 0);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu[0][0].toInt(), 2);
    EXPECT_EQ(menu[0][1].toString(), QStringLiteral("Menu"));
    // ASSERT stops the test here if there are too few entries, so that the indexes below stay in
    // range. Entries 0 to 2 come from the two clicks and the pick: 10A., then 10A.12B, then the
    // same with FAE,10G1 appended without a separator. The last entry is empty because Process
    // clears the line.
    ASSERT_GE(commandLine.count(), 3);
    EXPECT_EQ(commandLine[1][0].toString(), QStringLiteral("10A.12B"));
    EXPECT_EQ(commandLine[2][0].toString(), QStringLiteral("10A.12BFAE,10G1"));
    EXPECT_EQ(commandLine.last()[0].toString(), QString());
    ASSERT_EQ(processed.count(), 1);
    EXPECT_EQ(processed[0][0].toString(), QStringLiteral("10A.12BFAE,10G1"));
    EXPECT_EQ(item[0][0].toString(), QStringLiteral("CommandLine"));
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_EQ(zoom[0][0].toInt(), 2);
}

// The names of version 1.0 still fire, with the new ones.
TEST(PanelWidgetSignalsTest, TheNamesOfVersion1StillFire) {
    SpiedPanel p;
    QSignalSpy items(&p.widget, &PanelWidget::HostItemsChanged);
    QSignalSpy item(&p.widget, &PanelWidget::HostItemChanged);
    QSignalSpy zoom(&p.widget, &PanelWidget::ZoomChanged);
    // One write gives one HostItemsChanged and one HostItemChanged. Both counts are still 1 after
    // SetZoom, so a zoom isn't reported as a host item.
    p.host.PromptText.Text = "x";
    p.widget.SetZoom(2);
    EXPECT_EQ(items.count(), 1);
    ASSERT_EQ(item.count(), 1);
    EXPECT_EQ(item[0][0].toString(), QStringLiteral("PromptText"));
    EXPECT_EQ(zoom.count(), 1);
}

} // namespace
} // namespace zolt::test
