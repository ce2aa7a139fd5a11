#include "panel/qt/PanelWindow.h"

#include "elements/Gleis.h"
#include "panel/Script.h"
#include "platform/Exceptions.h"

#include <QCheckBox>
#include <QColor>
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
