#include "UserInput.h"

#include <zolt/elements/ElementArrays.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Every way a Qt program ends a panel widget and what it shows, each run under
// AddressSanitizer in CI: a read of freed memory on the way fails the test there.

namespace zolt::test {
namespace {

// A signal and a track, kept in the host's arrays too, then shown and clicked as a user
// would, so that the widget has painted, captioned the menus and made an entry.
void Use(PanelWidget& widget) {
    widget.SetPanelSize(200, 100);
    TSignal& signal = widget.Add<TSignal>();
    signal.Left = 0;
    signal.Top = 0;
    TGleis& track = widget.Add<TGleis>();
    track.Top = 60;
    track.Width = 100;
    track.Height = 16;
    track.TrackLength = 100;
    ElementArrays.Signale.push_back(&signal);
    ElementArrays.Gleise.push_back(&track);
    widget.window()->show();
    widget.grab();
    LeftClick(widget, {40, 20});
    ASSERT_EQ(widget.HostWindow().CommandLine.Text, "10A.");
}

// The application's main window: the panel a member, the widget a child that shows it.
struct PanelMemberWindow : QWidget {
    std::unique_ptr<Panel> panel = std::make_unique<Panel>();
    PanelWidget* widget = new PanelWidget(*panel, this);
};

// Both members; the one declared last ends first.
struct PanelThenWidget {
    std::unique_ptr<Panel> panel = std::make_unique<Panel>();
    std::unique_ptr<PanelWidget> widget = std::make_unique<PanelWidget>(*panel);
};
struct WidgetThenPanel {
    WidgetThenPanel() : panel(std::make_unique<Panel>()) {
        widget = std::make_unique<PanelWidget>(*panel);
    }
    std::unique_ptr<PanelWidget> widget;
    std::unique_ptr<Panel> panel;
};

TEST(PanelWidgetLifetimeTest, EveryOrderOfEndingIsClean) {
    struct Case {
        const char* order;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the parent window ends its owning widget",
         [] {
             auto window = std::make_unique<QWidget>();
             Use(*new PanelWidget(window.get()));
             window.reset();
         }},
        {"the owning widget ends before its parent",
         [] {
             QWidget window;
             auto widget = std::make_unique<PanelWidget>(&window);
             Use(*widget);
             widget.reset();
         }},
        {"a widget owning a panel built elsewhere",
         [] {
             auto panel = std::make_unique<Panel>();
             panel->Add<TGleis>();
             PanelWidget widget(std::move(panel));
             Use(widget);
         }},
        {"the panel member ends before the child widget",
         [] {
             auto window = std::make_unique<PanelMemberWindow>();
             Use(*window->widget);
             window.reset();
         }},
        {"the widget member ends before the panel member",
         [] {
             PanelThenWidget members;
             Use(*members.widget);
         }},
        {"the panel member ends before the widget member",
         [] {
             WidgetThenPanel members;
             Use(*members.widget);
         }},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_TRUE(ElementArrays.Signale.empty() && ElementArrays.Gleise.empty()) << c.order;
        ElementArrays.Clear();
    }
}

// A widget whose panel ended shows an empty panel of the same size and answers the user.
TEST(PanelWidgetLifetimeTest, AWidgetWhosePanelEndedShowsAnEmptyPanel) {
    auto panel = std::make_unique<Panel>();
    PanelWidget widget(*panel);
    Use(widget);
    panel.reset();
    EXPECT_TRUE(ElementArrays.Signale.empty());
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(200, 100));
    QImage black(shown.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(shown, black);
    LeftClick(widget, {40, 20});
    RightClick(widget, {40, 70});
    widget.SetZoom(2);
    EXPECT_TRUE(widget.HostWindow().CommandLine.Text.empty());
}

// Controls removed, cleared and reordered through the widget: painted as the new order
// says, and a click hits what is now on top.
TEST(PanelWidgetLifetimeTest, ControlsAreRemovedClearedAndReordered) {
    PanelWidget widget;
    widget.SetPanelSize(120, 40);
    TSignal& below = widget.Add<TSignal>();
    below.Left = 0;
    below.Top = 0;
    TSignal& above = widget.Add<TSignal>();
    above.Left = 0;
    above.Top = 0;
    above.AreaPrefix = "12";
    above.ElementName = "B";
    ElementArrays.Signale = {&below, &above};
    widget.grab();

    LeftClick(widget, {40, 20});
    EXPECT_EQ(widget.HostWindow().CommandLine.Text, "12B.");
    widget.Session().Cancel();

    widget.moveControl(above, 0);
    EXPECT_EQ(widget.indexOfControl(above), 0);
    EXPECT_EQ(widget.indexOfControl(below), 1);
    LeftClick(widget, {40, 20});
    EXPECT_EQ(widget.HostWindow().CommandLine.Text, "10A.");
    widget.Session().Cancel();

    widget.removeControl(below);
    EXPECT_EQ(ElementArrays.Signale, std::vector<TSignal*>{&above});
    EXPECT_EQ(widget.indexOfControl(above), 0);
    LeftClick(widget, {40, 20});
    EXPECT_EQ(widget.HostWindow().CommandLine.Text, "12B.");
    widget.Session().Cancel();

    widget.clearControls();
    EXPECT_TRUE(ElementArrays.Signale.empty());
    EXPECT_TRUE(widget.ShownPanel().Elements().empty());
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 0));
    LeftClick(widget, {40, 20});
    EXPECT_TRUE(widget.HostWindow().CommandLine.Text.empty());
}

} // namespace
} // namespace zolt::test
