/*
 * Drives crossings (TBahnUG) and the TSonst and TSonstB elements by two routes and checks their
 * menus, host texts, recorded drawing operations and pixels. The first tests hand a scene as JSON
 * to the script or render command and read back events, host state, the ops file or the picture.
 * The later ones build the panel in process and send presses to a PanelWindow, grab its surface or
 * call PaintElements directly. The script route measures text with a fixed metric, so its sizes
 * are exact numbers; sizes from a real font are compared with other measurements or loose bounds.
 */
#include "PanelTestSupport.h"

#include <zolt/elements/BahnUG.h>
#include <zolt/elements/Sonst.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/panel/qt/Render.h>
#include <zolt/platform/qt/QtCanvas.h>

#include <QColor>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace zolt::test {
namespace {

using CrossingScriptTest = PanelCliTest;

// An ops file holds one JSON value per line. A blank line would make Json::parse throw, but the
// newline that ends the file gives no extra line from getline.
std::vector<Json> ReadOps(const std::string& text) {
    std::istringstream lines(text);
    std::vector<Json> ops;
    for (std::string line; std::getline(lines, line);) {
        ops.push_back(Json::parse(line));
    }
    return ops;
}

// The captions keep the order of the menu, and a separator counts as an item with the caption "-".
std::vector<std::string> VisibleCaptions(const Json& items) {
    std::vector<std::string> captions;
    for (const Json& item : items) {
        if (item["visible"] == true) {
            captions.push_back(item["caption"]);
        }
    }
    return captions;
}

// A crossing whose road starts at x 30 of a control at 100, 40.
const char* const kCrossing = R"({"class": "TBahnUG", "Left": 100, "Top": 40, "Width": 80,
    "Height": 70, "CrossingX": 30, "TrackRight": 80, "ElementName": "3B", "TableIndex": 1})";

// With CrossingX 30, the client points (31, 31) and (40, 5) open the crossing and the label menu,
// while (40, 30) and (50, 40) lie outside both zones. The menu actions after them click items by
// element index, menu and caption.
TEST_F(CrossingScriptTest, PressesOpenTheMenuOfTheirZoneAtTheOffsetPoint) {
    const Json state = Script(Json::parse(std::string(R"({"host": {"FormLeft": 200, "FormTop": 10},
        "tables": {"BahnUGTab": [{}, {"Block": 12, "Melder": 40}]},
        "elements": [)") + kCrossing + R"(],
        "actions": [{"mouseDown": [0, 31, 31]}, {"mouseDown": [0, 40, 5]},
                    {"mouseDown": [0, 40, 30]}, {"mouseDown": [0, 50, 40]},
                    {"menu": [0, "CrossingMenu", "UE"]}, {"menu": [0, "LabelMenu", "UDA"]},
                    {"menu": [0, "CrossingMenu", "10U3B"]}, {"menu": [0, "LabelMenu", "10U3"]},
                    {"menu": [0, "CrossingMenu", "UHF"]}]})"));
    const Json& events = state["events"];
    // Nine actions give seven events, two popups and five clicks. A press outside the zones
    // records nothing, so an index into events is not the index of the action.
    ASSERT_EQ(events.size(), 7u) << events.dump(1);
    EXPECT_EQ(events[0]["popup"], 0);
    EXPECT_EQ(events[0]["menu"], "CrossingMenu");
    // The control's own Left 100 and Top 40 do not enter this sum: the point is the form position
    // plus 50 plus the client point of the press.
    EXPECT_EQ(events[0]["at"], Json::parse("[281, 91]")) << "200 + 50 + 31, 10 + 50 + 31";
    EXPECT_EQ(
        VisibleCaptions(events[0]["items"]),
        (std::vector<std::string>{"10U3B", "-", "UE", "UAS", "UAE", "UHF", "UA", "UHA", "AZG"}));
    EXPECT_EQ(events[1]["menu"], "LabelMenu");
    EXPECT_EQ(events[1]["at"], Json::parse("[290, 65]"));
    EXPECT_EQ(VisibleCaptions(events[1]["items"]),
              (std::vector<std::string>{"10U3", "-", "UDE", "UDA"}));
    // The presses at Y 30 and X X0 + 20 opened nothing; the clicks follow.
    EXPECT_EQ(events[2]["clicked"], true);
    // Both commands name the crossing 10U3B, even UDA from the menu headed 10U3, and the second is
    // appended to the first without a separator.
    EXPECT_EQ(state["host"]["CommandLine"], "UE,10U3BUDA,10U3B");
    EXPECT_EQ(state["host"]["PromptText"], "\"Verarbeiten\" BEDIENEN");
    // TableIndex 1 picks the second row of BahnUGTab; row 0 is empty and could not give these
    // values.
    EXPECT_EQ(state["host"]["StatusText"], "BahnUG Idx.1 Block 12 Melder 40");
    EXPECT_EQ(state["host"]["StatusTextState"], 8);
}

// ShapeFlags 4 takes the label away, so the press at (40, 5), which opened LabelMenu in the test
// above, adds no event. The scene brings no BahnUGTab, so TableIndex 1 is out of range.
TEST_F(CrossingScriptTest, LabelMenuStaysClosedWithoutALabelAndTheRangeErrorWritesNothing) {
    const Json state = Script(Json::parse(std::string(R"({"elements": [)") + kCrossing + R"(],
        "actions": [{"set": [0, {"ShapeFlags": 4}]}, {"mouseDown": [0, 40, 5]},
                    {"host": {"StatusText": "vorher"}}, {"menu": [0, "CrossingMenu", "10U3B"]}]})"));
    const Json& events = state["events"];
    // One click accounts for both events: it is reported as clicked, and the error it raised
    // follows as an event of its own.
    ASSERT_EQ(events.size(), 2u) << events.dump(1);
    EXPECT_EQ(events[0], Json::parse(R"({"menu": [0, "CrossingMenu", "10U3B"], "clicked": true})"));
    EXPECT_EQ(events[1]["error"], "BahnUG Index 1 liegt außerhalb von BahnUGTab (leer)");
    // The text set by the host action survives, so a failed lookup must not leave a half-written
    // status.
    EXPECT_EQ(state["host"]["StatusText"], "vorher");
    EXPECT_EQ(state["host"]["StatusTextState"], 0);
}

// The command line starts as FAE,10G1 and must end as EK,10L1 alone, whereas the crossing above
// appended its second command.
TEST_F(CrossingScriptTest, OtherElementsReplaceTheLineAndTheLampOffersOnlyEK) {
    const Json state = Script(Json::parse(R"({"elements": [
          {"class": "TSonst", "ElementKind": 6, "ElementName": "L1"},
          {"class": "TSonstB", "ElementKind": 0, "NamePrefix": "Bf ", "ElementName": "Nord"}],
        "actions": [{"host": {"CommandLine": "FAE,10G1", "StatusText": "x"}},
                    {"menu": [1, "LSA"]}, {"popup": 0}, {"menu": [0, "EK-ein"]},
                    {"menu": [0, "L1"]}, {"menu": [0, "LSE"]}]})"));
    const Json& events = state["events"];
    // The host action records nothing and the other five give one event each, so events[1] is the
    // popup of element 0 and events[4] the click on LSE.
    ASSERT_EQ(events.size(), 5u) << events.dump(1);
    EXPECT_EQ(VisibleCaptions(events[1]["items"]), (std::vector<std::string>{"L1", "-", "EK-ein"}));
    // Clicking a hidden item does not end the script; the event says why nothing was clicked.
    EXPECT_EQ(events[4], Json::parse(R"({"menu": [0, "LSE"], "clicked": false,
                                         "reason": "hidden"})"));
    EXPECT_EQ(state["host"]["CommandLine"], "EK,10L1");
    EXPECT_EQ(state["host"]["StatusText"], "");
    EXPECT_EQ(state["host"]["CancelButton"]["Enabled"], true);
    EXPECT_EQ(state["host"]["PromptText"], "\"Verarbeiten\" BEDIENEN");
    // The name plate sized itself in its first paint: "Bf Nord  () 10" and 5.
    EXPECT_EQ(state["elements"][1]["Width"], 89);
    // The fixed metric gives 6 pixels a character and 13 a line: the 14 characters make 84, plus 5
    // is the 89 above.
    EXPECT_EQ(state["elements"][1]["Height"], 13);
}

// A tick every 10 pixels over a width of 2147483647 would mean more than 214 million ticks for one
// bar, so the drawing has to choose its ticks from the clip.
TEST_F(CrossingScriptTest, HugeScaleBarRecordsOnlyTheTicksThePanelShows) {
    const std::string scene = WriteScene(Json::parse(R"({"size": [200, 50], "elements": [
          {"class": "TSonst", "Left": 50, "ElementKind": 2, "Width": 2147483647, "Height": 10},
          {"class": "TSonstB", "Left": -1000, "ElementKind": 2, "Width": 2147483647,
           "Height": 10}]})"));
    ASSERT_EQ(Run({"script", scene, "--ops", Path("ops.jsonl")}), 0) << err_.str();
    const std::vector<Json> ops = ReadOps(ReadFile(Path("ops.jsonl")));
    std::vector<int> ticks[2];
    for (const Json& op : ops) {
        // The point is read before the kind of operation is checked, so this relies on every
        // recorded operation having one.
        const int x = op["points"][0][0];
        // A tick starts with a MoveTo at a multiple of 10. The bounds on x keep moves at the two
        // ends of the bar from being counted as ticks.
        if (op["op"] == "MoveTo" && x % 10 == 0 && x > 0 && x < 2147483600) {
            ticks[op["element"].get<int>()].push_back(x);
        }
    }
    // The panel shows client x 0 to 150 of the first bar and 1000 to 1200 of the second.
    ASSERT_FALSE(ticks[0].empty());
    // One tick beyond a visible edge is still recorded: 160 past 150 here, 990 and 1210 around
    // 1000 to 1200 below. This bar begins with 10 because the filter drops x 0.
    EXPECT_EQ(ticks[0].front(), 10);
    EXPECT_EQ(ticks[0].back(), 160);
    ASSERT_FALSE(ticks[1].empty());
    EXPECT_EQ(ticks[1].front(), 990);
    EXPECT_EQ(ticks[1].back(), 1210);
    EXPECT_LT(ops.size(), 200u);
}

// The scene gives the element no size; it takes one from its text while painting, so render has to
// paint again. The ops file must hold the last paint alone, or there would be more than three
// entries.
TEST_F(CrossingScriptTest, RenderShowsSelfSizedTextAtItsNewSizeAndKeepsTheLastPaintsOps) {
    const std::string scene = WriteScene(Json::parse(R"({"size": [200, 60],
        "host": {"ShowSonst": true},
        "elements": [{"class": "TSonst", "Left": 10, "Top": 10, "NamePrefix": "Bf ",
                      "ElementName": "Nord", "ExtraText": "x"}]})"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("out.png"), "--ops", Path("ops.jsonl")}), 0)
        << err_.str();
    const std::vector<Json> ops = ReadOps(ReadFile(Path("ops.jsonl")));
    ASSERT_EQ(ops.size(), 3u) << "frame, name and tag of one paint";
    // The second point of the frame is its far corner in client coordinates, which is also the
    // size of the control.
    const int width = ops[0]["points"][1][0];
    const int height = ops[0]["points"][1][1];
    EXPECT_GT(width, 60);
    EXPECT_GT(height, 10);
    EXPECT_EQ(ops[2]["font"], Json::parse(R"({"name": "Arial", "size": 14, "color": "#ffffff",
        "bold": false, "italic": false, "underline": false})"));
    const int tagX = ops[2]["points"][0][0];
    const int tagWidth = ops[2]["extent"][0];
    // Widths measured in one piece and in two may differ by the rounding of one.
    EXPECT_NEAR(width, tagX + tagWidth + 5, 1);

    // The red tag lies right of the name, inside the frame the second paint drew.
    QImage image(QString::fromStdString(Path("out.png")));
    int red = 0;
    // Recorded points are client coordinates; adding Left 10 and Top 10 turns them into picture
    // coordinates.
    for (int x = 10 + tagX; x < 10 + tagX + tagWidth; ++x) {
        for (int y = 10; y < 10 + height; ++y) {
            red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        }
    }
    // The white letters hide part of the red, so more than half of the area is enough.
    EXPECT_GT(red, tagWidth * height / 2);
    // Across the right edge come the fill at width - 2, the border at width - 1 and the black
    // panel at width. A picture painted at the old size would lack the first two.
    EXPECT_EQ(image.pixelColor(10 + width - 2, 10 + height / 2), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(10 + width - 1, 10 + height / 2), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(10 + width, 10), QColor(0, 0, 0));
}

// The label is centred on CrossingX + 9, here 39, so its x follows from the measured width. Script
// measures 18 for three characters and gets 39 - 9 = 30; render depends on the installed font, so
// the test has to measure that itself.
TEST_F(CrossingScriptTest, RenderMeasuresWithTheRealFontAndScriptWithTheFixedMetric) {
    const std::string scene = WriteScene(Json::parse(std::string(R"({"size": [200, 120],
        "elements": [)") + kCrossing + "]}"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("out.png"), "--ops", Path("render.jsonl")}), 0)
        << err_.str();
    ASSERT_EQ(Run({"script", scene, "--ops", Path("script.jsonl")}), 0) << err_.str();
    // The label is the last thing the crossing draws. The copy is needed because the vector from
    // ReadOps is gone at the end of the statement.
    const Json rendered = ReadOps(ReadFile(Path("render.jsonl"))).back();
    const Json scripted = ReadOps(ReadFile(Path("script.jsonl"))).back();
    ASSERT_EQ(rendered["text"], " 3 ");
    EXPECT_EQ(rendered["font"], Json::parse(R"({"name": "Arial", "size": 10, "color": "#ffff00",
        "bold": true, "italic": false, "underline": false})"));
    EXPECT_EQ(scripted["font"], rendered["font"]);

    // Name, size and bold must equal those of the recorded font, or the advance measured here
    // would not be comparable.
    vcl::TFont arial;
    arial.Name = "Arial";
    arial.Size = 10;
    arial.Style.Bold = true;
    const int width = QFontMetrics(vcl::ToQFont(arial)).horizontalAdvance(" 3 ");
    EXPECT_EQ(rendered["extent"][0], width);
    // The halving is an integer division: a width of 17 would give 39 - 8 = 31.
    EXPECT_EQ(rendered["points"][0][0], 30 + 9 - width / 2);
    EXPECT_EQ(scripted["extent"], Json::parse("[18, 13]"));
    EXPECT_EQ(scripted["points"][0], Json::parse("[30, 3]"));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// Takes a point in the widget's own coordinates. sendEvent delivers before it returns, so the
// effects are there when Press ends and the event can live on the stack.
void Press(QWidget& widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), widget.mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

TEST(CrossingWindowTest, LeftPressOpensTheCrossingsMenusFromTheWindowsPosition) {
    Scene scene{"scene.json", {}, Json::parse(std::string(R"({"size": [300, 160],
        "elements": [)") + kCrossing + "]}")};
    const auto panel = BuildPanel(scene, StandardElements());
    PanelWindow window(*panel);
    window.move(120, 70);
    Json events = Json::array();
    // Popups become entries in events instead of menus on the screen, so events has to outlive ui.
    ScriptUserInterface ui(events);
    // The cast is unchecked; it holds because the only element of the scene is a TBahnUG.
    const auto& crossing = static_cast<const TBahnUG&>(*panel->Elements()[0].Control);
    ui.DescribeMenu = [&](const vcl::TPopupMenu& menu) {
        return Json{{"menu", &menu == crossing.CrossingMenu ? "CrossingMenu" : "LabelMenu"}};
    };
    vcl::ScopedUserInterface scoped(ui);
    // Surface points are the control's position plus the client points (35, 41), (40, 5) and (40,
    // 20). The last lies in neither zone, which leaves two events.
    Press(window.Surface(), {100 + 35, 40 + 41});
    Press(window.Surface(), {100 + 40, 40 + 5});
    Press(window.Surface(), {100 + 40, 40 + 20});
    ASSERT_EQ(events.size(), 2u) << events.dump(1);
    // The position is read back because a window system need not honour the move to 120, 70.
    const QPoint form = window.pos();
    EXPECT_EQ(panel->HostWindow().FormLeft, form.x());
    EXPECT_EQ(panel->HostWindow().FormTop, form.y());
    EXPECT_EQ(events[0]["menu"], "CrossingMenu");
    EXPECT_EQ(events[0]["at"], Json::array({form.x() + 50 + 35, form.y() + 50 + 41}));
    EXPECT_EQ(events[1]["menu"], "LabelMenu");
    EXPECT_EQ(events[1]["at"], Json::array({form.x() + 50 + 40, form.y() + 50 + 5}));
}

// Painting fits the first text to its content and reports the area it now covers, with Left and
// Top unchanged. The second control adds nothing to that rectangle.
TEST(CrossingWindowTest, PaintReportsWhereControlsSizedThemselves) {
    Scene scene{"scene.json", {}, Json::parse(R"({"size": [300, 60], "elements": [
        {"class": "TSonst", "Left": 10, "Top": 10, "Width": 4, "Height": 4, "ElementKind": 1,
         "NamePrefix": "Haltepunkt"},
        {"class": "TSonst", "Left": 10, "Top": 40, "ElementKind": 3}]})")};
    const auto panel = BuildPanel(scene, StandardElements());
    const vcl::TGraphicControl& text = *panel->Elements()[0].Control;
    QImage image(300, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRect resized = PaintElements(painter, *panel, image.rect(), image.rect(), nullptr);
    EXPECT_EQ(resized, QRect(10, 10, text.Width, text.Height));
    // The size already fits, so a second paint changes nothing and reports an empty rectangle; a
    // caller that repaints after a change therefore comes to rest.
    EXPECT_TRUE(PaintElements(painter, *panel, image.rect(), image.rect(), nullptr).isEmpty());
}

TEST(CrossingWindowTest, SelfSizedTextIsRepaintedAndHitAtItsNewSize) {
    Scene scene{"scene.json", {}, Json::parse(R"({"size": [300, 60], "elements": [
        {"class": "TSonst", "Left": 10, "Top": 10, "ElementKind": 1, "SizeCode": 12,
         "NamePrefix": "Haltepunkt"}]})")};
    const auto panel = BuildPanel(scene, StandardElements());
    const auto& text = static_cast<const TSonst&>(*panel->Elements()[0].Control);
    PanelWindow window(*panel);
    window.resize(window.sizeHint());
    // The first grab paints the control and so gives it its size; the checks below depend on that.
    window.Surface().grab();
    EXPECT_GT(text.Width, 50);
    // The last pixel inside the new bounds must hit element 0, so hit testing has to use the size
    // set by the paint.
    EXPECT_EQ(panel->ElementAt({10 + text.Width - 1, 10 + text.Height - 1}), 0);
    // Lets pending events, repaint requests among them, run before the second grab.
    QCoreApplication::processEvents();
    const QImage image = window.Surface().grab().toImage();
    int white = 0;
    for (int x = 10; x < 10 + text.Width; ++x) {
        for (int y = 10; y < 10 + text.Height; ++y) {
            white += image.pixelColor(x, y) == QColor(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20) << "the text shows inside its new bounds";
}

} // namespace
} // namespace zolt::test
