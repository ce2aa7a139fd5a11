#include "UserInput.h"

#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// The user interface of a user who picks the item captioned `pick` from every menu that
// opens; every opening is recorded as ScriptUserInterface records it.
class PickingUserInterface : public ScriptUserInterface {
public:
    PickingUserInterface(Json& events, std::string pick)
        : ScriptUserInterface(events), pick_(std::move(pick)) {}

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

// What a host application writes: a widget with a panel of its own, two tracks and two
// signals added and placed in code.
struct HostApplication {
    HostApplication() {
        panel.SetPanelSize(240, 100);
        TGleis& first = panel.Add<TGleis>();
        first.Top = 60;
        first.Width = 100;
        first.Height = 16;
        first.TrackLength = 100;
        TGleis& second = panel.Add<TGleis>();
        second.Left = 120;
        second.Top = 60;
        second.Width = 100;
        second.Height = 16;
        second.ElementName = "2";
        TSignal& signal = panel.Add<TSignal>();
        signal.Left = 0;
        signal.Top = 0;
        TSignal& other = panel.Add<TSignal>();
        other.Left = 110;
        other.Top = 0;
        other.AreaPrefix = "12";
        other.ElementName = "B";
        QObject::connect(&panel, &PanelWidget::HostItemsChanged, [this] { ++changes; });
        QObject::connect(&panel, &PanelWidget::HostItemChanged,
                         [this](const QString& item) { changed.push_back(item.toStdString()); });
        // The operator sees the panel before the first click: its paint captions the menus.
        panel.grab();
    }

    PanelWidget panel;
    int changes = 0;
    std::vector<std::string> changed;
};

TEST(PanelWidgetTest, RightClickOpensTheMenuOfTheControlUnderTheMouseWhereTheMouseIs) {
    struct Case {
        int zoom;
        QPoint at;
        std::string identity;
    };
    const Case cases[] = {{1, {30, 66}, "10G1"},
                          {1, {130, 66}, "10G2"},
                          {3, {3 * 130 + 2, 3 * 66 + 1}, "10G2"},
                          {4, {4 * 40, 4 * 20}, "10A"}};
    for (const Case& c : cases) {
        HostApplication app;
        app.panel.SetZoom(c.zoom);
        Json events = Json::array();
        ScriptUserInterface ui(events);
        vcl::ScopedUserInterface scoped(ui);
        RightClick(app.panel, c.at);
        ASSERT_EQ(events.size(), 1u) << c.zoom << " " << events.dump();
        const QPoint mouse = app.panel.mapToGlobal(c.at);
        EXPECT_EQ(events[0]["at"], Json::array({mouse.x(), mouse.y()})) << c.zoom;
        EXPECT_EQ(events[0]["items"][0]["caption"], c.identity) << c.zoom;
    }
}

TEST(PanelWidgetTest, APickWritesTheCommandLineAndTellsTheApplication) {
    HostApplication app;
    app.panel.SetZoom(2);
    Json events = Json::array();
    PickingUserInterface ui(events, "FAE");
    vcl::ScopedUserInterface scoped(ui);
    RightClick(app.panel, {2 * 150, 2 * 66});
    EXPECT_EQ(app.panel.HostWindow().CommandLine.Text, "FAE,10G2");
    EXPECT_TRUE(app.panel.HostWindow().ProcessButton.Enabled);
    const std::vector<std::string> changed{"CommandLine", "ProcessButton", "CancelButton"};
    EXPECT_EQ(app.changed, changed);
    EXPECT_EQ(app.changes, 3);

    // A menu closed without a pick changes nothing the application shows.
    PickingUserInterface none(events, "");
    vcl::ScopedUserInterface dismissed(none);
    RightClick(app.panel, {2 * 150, 2 * 66});
    EXPECT_EQ(app.changed, changed);
}

// The application's own calls are told as the user's gestures are: a handler it runs, the
// command line's behaviour, an item it writes.
TEST(PanelWidgetTest, TheApplicationsOwnChangesAreToldToo) {
    HostApplication app;
    auto& signal = static_cast<TSignal&>(*app.panel.ShownPanel().Elements()[2].Control);
    signal.Click();
    EXPECT_EQ(app.changed,
              (std::vector<std::string>{"CommandLine", "RouteEntryStage", "CancelButton"}));
    app.changed.clear();
    app.panel.Session().Cancel();
    EXPECT_EQ(app.changed,
              (std::vector<std::string>{"CommandLine", "RouteEntryStage", "CancelButton"}));
    app.changed.clear();
    app.panel.HostWindow().StatusText.Text = "Bereit";
    EXPECT_EQ(app.changed, (std::vector<std::string>{"StatusText"}));
}

TEST(PanelWidgetTest, LeftClicksOnTwoSignalsEnterARouteAtAnyZoom) {
    for (int zoom = PanelWidget::kMinZoom; zoom <= PanelWidget::kMaxZoom; ++zoom) {
        HostApplication app;
        app.panel.SetZoom(zoom);
        LeftClick(app.panel, QPoint(40, 20) * zoom);
        EXPECT_EQ(app.panel.HostWindow().CommandLine.Text, "10A.") << zoom;
        EXPECT_EQ(app.panel.HostWindow().Globals.RouteEntryStage, 1) << zoom;
        LeftClick(app.panel, QPoint(150, 20) * zoom);
        EXPECT_EQ(app.panel.HostWindow().CommandLine.Text, "10A.12B") << zoom;
        EXPECT_EQ(app.panel.HostWindow().Globals.RouteEntryStage, 2) << zoom;
        EXPECT_EQ(app.changed, (std::vector<std::string>{
                                   "CommandLine", "RouteEntryStage", "CancelButton", "CommandLine",
                                   "ProcessButton", "PromptText", "RouteEntryStage"}))
            << zoom;
    }
}

// The pixels of `zoomed` within `area` that are not the pixel of `one` they cover at `zoom`.
int PixelsOffTheirBlock(const QImage& zoomed, const QImage& one, int zoom, const QRect& area) {
    int wrong = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(zoomed.constScanLine(y));
        const auto* source = reinterpret_cast<const QRgb*>(one.constScanLine(y / zoom));
        for (int x = area.left(); x <= area.right(); ++x) {
            wrong += row[x] != source[x / zoom] ? 1 : 0;
        }
    }
    return wrong;
}

// Every pixel of the picture at zoom N is the 1x pixel it covers: N x N blocks, no
// resampling, and nothing else differs.
TEST(PanelWidgetTest, ZoomShowsEveryPanelPixelAsAnExactBlock) {
    const auto panel = BuildPanel(LoadScene(ZOLT_EXAMPLES_DIR "/route.json"), StandardElements());
    PanelWidget widget(*panel);
    widget.grab();
    LeftClick(widget, {40, 20});
    const QImage one = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(one.size(), QSize(560, 110));
    for (int zoom = 2; zoom <= PanelWidget::kMaxZoom; ++zoom) {
        widget.SetZoom(zoom);
        EXPECT_EQ(widget.size(), one.size() * zoom);
        const QImage zoomed = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(zoomed.size(), one.size() * zoom);
        EXPECT_EQ(PixelsOffTheirBlock(zoomed, one, zoom, zoomed.rect()), 0) << "zoom " << zoom;
    }
    // A paint of part of the widget, with edges inside blocks, as a repaint asks for it.
    widget.SetZoom(3);
    const QRect part(3 * 30 + 1, 3 * 10 + 2, 100, 47);
    QImage partly(widget.size(), QImage::Format_RGB32);
    partly.fill(Qt::magenta);
    widget.render(&partly, part.topLeft(), QRegion(part));
    EXPECT_EQ(PixelsOffTheirBlock(partly, one, 3, part), 0);
}

TEST(PanelWidgetTest, CtrlWheelZoomsInNotchesWithinOneToFour) {
    HostApplication app;
    std::vector<int> shown;
    QObject::connect(&app.panel, &PanelWidget::ZoomChanged,
                     [&](int zoom) { shown.push_back(zoom); });
    CtrlWheel(app.panel, {10, 10}, 120);
    CtrlWheel(app.panel, {10, 10}, 60);
    CtrlWheel(app.panel, {10, 10}, 60);
    CtrlWheel(app.panel, {10, 10}, 600);
    EXPECT_EQ(app.panel.Zoom(), 4);
    EXPECT_EQ(app.panel.size(), QSize(240, 100) * 4);
    CtrlWheel(app.panel, {10, 10}, -120);
    CtrlWheel(app.panel, {10, 10}, -1200);
    EXPECT_EQ(app.panel.Zoom(), 1);
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 3, 1}));
}

// Assistive technology finds each element as a child of the panel, named by its class and
// identity, described by the status line.
TEST(PanelWidgetTest, AssistiveTechnologyHearsEachElement) {
    HostApplication app;
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(&app.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->childCount(), 4);
    EXPECT_EQ(panel->child(1)->text(QAccessible::Name), "TGleis 10G2");
    EXPECT_EQ(panel->child(3)->text(QAccessible::Name), "TSignal 12B");
    EXPECT_EQ(panel->indexOfChild(panel->child(3)), 3);
    app.panel.HostWindow().StatusText.Text = "Gleis Index 0";
    EXPECT_EQ(panel->child(1)->text(QAccessible::Description), "Gleis Index 0");
    EXPECT_EQ(panel->child(1)->parent(), panel);
}

} // namespace
} // namespace zolt::test
