/*
 * Runs the command line's "render" on small scenes and checks what it leaves on disk. A scene is
 * written to a file, Run paints it, and the picture is read back and probed pixel by pixel, or the
 * drawing operations are read from the --ops file. A probe at panel position (x, y) is the
 * element's own position plus its Left and Top. The last test covers the failure path, with its
 * exit code and message.
 */
#include "PanelTestSupport.h"

#include <QColor>
#include <QImage>

namespace zolt::test {
namespace {

using RenderTest = PanelCliTest;

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST_F(RenderTest, PaintsElementsAtTheirPlaceOnBlack) {
    const std::string scene = WriteScene(Json::parse(R"({"size": [120, 90],
        "host": {"ShowGleis": true},
        "elements": [
          {"class": "TGleisB", "Left": 10, "Top": 4, "TrackLength": 80, "Height": 20},
          {"class": "TGleis", "Left": 10, "Top": 30, "Width": 60, "Height": 20,
           "TrackLength": 60, "StateBits": 1}]})"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("out.png")}), 0) << err_.str();
    QImage image(QString::fromStdString(Path("out.png")));
    // A null image means that the file is missing or unreadable, and the pixel checks would then
    // say nothing.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(120, 90));
    // TGleisB bar: Rectangle(0, 7, 79, 9) at (10, 4).
    EXPECT_EQ(Pixel(image, 50, 11), QColor(255, 255, 0));
    // y 13 is row 9 of the element at Top 4, just below the bar, because a rectangle's bottom edge
    // is not painted.
    EXPECT_EQ(Pixel(image, 50, 13), QColor(0, 0, 0));
    // TGleis with the frame ticked: olive client area, red bar Rectangle(0, 6, 59, 10).
    EXPECT_EQ(Pixel(image, 12, 32), QColor(128, 128, 0));
    // (40, 38) is (30, 8) inside the second element, within the bar's rows 6 to 9.
    EXPECT_EQ(Pixel(image, 40, 38), QColor(255, 0, 0));
    // The element's own corner (0, 0) belongs to the green outline around the olive area.
    EXPECT_EQ(Pixel(image, 10, 30), QColor(0, 128, 0));
    EXPECT_EQ(Pixel(image, 100, 70), QColor(0, 0, 0));
    EXPECT_EQ(Pixel(image, 0, 0), QColor(0, 0, 0));
}

// Without "size" the picture is 640 x 480. Both elements start at (0, 0), so the overlap shows the
// order of painting.
TEST_F(RenderTest, DefaultSizeAndLaterElementsOnTop) {
    const std::string scene = WriteScene(Json::parse(R"({"elements": [
          {"class": "TGleis", "Left": 0, "Top": 0, "TrackLength": 40},
          {"class": "TStrecke", "Left": 0, "Top": 0}]})"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("out.png")}), 0) << err_.str();
    QImage image(QString::fromStdString(Path("out.png")));
    EXPECT_EQ(image.size(), QSize(640, 480));
    // The line control's black square covers the start of the yellow bar.
    EXPECT_EQ(Pixel(image, 1, 7), QColor(0, 0, 0));
    // x 30 is beyond the square but still within the bar, whose TrackLength is 40.
    EXPECT_EQ(Pixel(image, 30, 7), QColor(255, 255, 0));
}

TEST_F(RenderTest, OpsCarryTheMeasuredTextExtent) {
    const std::string scene = WriteScene(Json::parse(R"({"size": [100, 40], "elements": [
          {"class": "THauptgleisB", "Left": 0, "Top": 0, "TrainNumber": "4711"}]})"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("out.png"), "--ops", Path("ops.jsonl")}), 0)
        << err_.str();
    std::istringstream lines(ReadFile(Path("ops.jsonl")));
    std::vector<Json> ops;
    // The file holds one JSON object per line, in the order of drawing.
    for (std::string line; std::getline(lines, line);) {
        ops.push_back(Json::parse(line));
    }
    ASSERT_FALSE(ops.empty());
    const Json& text = ops.back();
    ASSERT_EQ(text["op"], "TextOut");
    EXPECT_EQ(text["text"], " 4711 ");
    // The extent depends on the installed font, so only a positive size can be expected.
    EXPECT_GT(text["extent"][0].get<int>(), 0);
    EXPECT_GT(text["extent"][1].get<int>(), 0);
    // Compares the whole object, so a field added to or dropped from a MoveTo record fails here.
    EXPECT_EQ(ops.front(), Json::parse(R"({"element": 0, "class": "THauptgleisB", "op": "MoveTo",
        "points": [[-1, 6]], "pen": {"color": "#ffff00", "width": 2}})"));
}

TEST_F(RenderTest, UnwritablePictureExitsWithTwo) {
    const std::string scene = WriteScene(Json::parse(R"({"elements": []})"));
    EXPECT_EQ(Run({"render", scene, "-o", Path("missing/dir/out.png")}), 2);
    // rfind with position 0 tests for a prefix. The reason in brackets is checked only at its end,
    // by the next expectation, so the text between the two is left open.
    EXPECT_EQ(err_.str().rfind(
                  "zolt-panel: Kann " + Path("missing/dir/out.png") + " nicht schreiben (", 0),
              0u)
        << err_.str();
    EXPECT_TRUE(err_.str().ends_with(": Datei oder Ordner nicht gefunden)\n")) << err_.str();
}

} // namespace
} // namespace zolt::test
