#include "panel/qt/PanelWindow.h"

#include "elements/Gleis.h"
#include "panel/Script.h"
#include "platform/Exceptions.h"

#include <QCheckBox>
#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zolt::test {
namespace {

std::unique_ptr<Panel> TwoTracks() {
    Scene scene{"scene.json", {}, Json::parse(R"({"size": [200, 100], "elements": [
        {"class": "TGleis", "Left": 0, "Top": 0, "Width": 100, "Height": 50},
        {"class": "TGleis", "Left": 50, "Top": 0, "Width": 100, "Height": 50,
         "ElementName": "2"}]})")};
    return BuildPanel(scene, StandardElements());
}

TGleis& Gleis(Panel& panel, std::size_t index) {
    return static_cast<TGleis&>(*panel.Elements()[index].Control);
}

void LeftClick(QWidget& widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), widget.mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget.mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

TEST(PanelWindowTest, ProcessLogsTheCommandLineAndResetsTheHost) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    Gleis(*panel, 1).FAEItem->Click();
    Gleis(*panel, 0).AZGItem->Click();
    panel->HostWindow().Globals.RouteEntryStage = 2;
    panel->HostWindow().Globals.ShuntRouteEntry = 1;
    window.SyncFromHost();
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

TEST(PanelWindowTest, CancelClearsWithoutLoggingAndEditsReachTheHost) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    window.CommandLineEdit().textEdited("FHAE,10G7");
    EXPECT_EQ(panel->HostWindow().CommandLine.Text, "FHAE,10G7");
    panel->HostWindow().CancelButton.Enabled = true;
    window.SyncFromHost();
    window.CancelButton().click();
    EXPECT_EQ(panel->HostWindow().CommandLine.Text, "");
    EXPECT_EQ(window.Log().toPlainText(), "");
    EXPECT_FALSE(window.CancelButton().isEnabled());
}

TEST(PanelWindowTest, CheckBoxesWriteTheHost) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    const auto boxes = window.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 5);
    boxes[1]->setChecked(true);
    EXPECT_TRUE(panel->HostWindow().ShowGleis.Checked);
    EXPECT_FALSE(panel->HostWindow().ShowBlock.Checked);
}

TEST(PanelWindowTest, LeftClickReachesTheTopmostControlAndErrorsGoToTheErrorBox) {
    const auto panel = TwoTracks();
    PanelWindow window(*panel);
    Json events = Json::array();
    ScriptUserInterface ui(events);
    vcl::ScopedUserInterface scoped(ui);
    std::vector<std::string> clicked;
    Gleis(*panel, 0).OnClick = [&](vcl::TObject*) { clicked.push_back("0"); };
    Gleis(*panel, 1).OnClick = [&](vcl::TObject*) {
        clicked.push_back("1");
        throw vcl::ERangeError();
    };
    LeftClick(window.Surface(), {20, 10});
    LeftClick(window.Surface(), {60, 10});
    EXPECT_EQ(clicked, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(events, Json::parse(R"([{"error": "Range check error."}])"));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

TEST(PanelWindowTest, SurfacePaintsTheControlsAndFollowsTheFrameCheckBox) {
    const auto panel = TwoTracks();
    Gleis(*panel, 0).TrackLength = 40;
    PanelWindow window(*panel);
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

std::unique_ptr<Panel> TwoSignals() {
    Scene scene{"scene.json", {}, Json::parse(R"({"size": [200, 50], "elements": [
        {"class": "TSignal", "Left": 0, "Top": 0},
        {"class": "TSignal", "Left": 100, "Top": 0, "AreaPrefix": "12", "ElementName": "B"}]})")};
    return BuildPanel(scene, StandardElements());
}

// Green where the selection frame's top edge runs above signal 0 (layout other: (29,1)-(59,33)).
bool FrameShown(PanelWindow& window) {
    return window.Surface().grab().toImage().pixelColor(45, 1) == QColor(0, 128, 0);
}

TEST(PanelWindowTest, AnOperatorEntersOneRouteAfterAnother) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.resize(window.sizeHint());
    const PanelHost& host = panel->HostWindow();
    // The operator sees the panel before clicking: its first paint captions the signals.
    EXPECT_FALSE(FrameShown(window));

    LeftClick(window.Surface(), {40, 20});
    EXPECT_EQ(window.CommandLineEdit().text(), "10A.");
    EXPECT_TRUE(window.CancelButton().isEnabled());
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
    EXPECT_EQ(window.Log().toPlainText(), "10A.12B\n12B.10A");
}

TEST(PanelWindowTest, RightClickOpensTheMenuPreparedForTheRouteStage) {
    const auto panel = TwoSignals();
    PanelWindow window(*panel);
    window.resize(window.sizeHint());
    Json events = Json::array();
    ScriptUserInterface ui(events);
    vcl::ScopedUserInterface scoped(ui);
    window.Surface().grab();
    const auto rightClick = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window.Surface().mapToGlobal(at));
        QCoreApplication::sendEvent(&window.Surface(), &event);
    };
    rightClick({140, 20});
    LeftClick(window.Surface(), {40, 20});
    rightClick({140, 20});
    ASSERT_EQ(events.size(), 2u);
    const auto visible = [](const Json& items) {
        std::vector<std::string> captions;
        for (const Json& item : items) {
            if (item["visible"] == true)
                captions.push_back(item["caption"]);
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
