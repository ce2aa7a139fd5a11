/*
 * Gives the panel commands scenes they must refuse and tracks far larger than the panel. The
 * refusal test builds each bad input, runs render and script on it and compares exit status, whole
 * message and absence of output. The dashed track tests compare pictures: a control painted with
 * its real clip against one painted through WholeRangeClip, and dashed tracks of about the 32-bit
 * range against plain ones. A count of recorded operations then shows that such a track is not
 * drawn dash by dash.
 */
#include "PanelTestSupport.h"

#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/qt/Render.h>
#include <zolt/platform/qt/QtCanvas.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <functional>
#include <sys/stat.h>

namespace zolt::test {
namespace {

class HostileSceneTest : public PanelCliTest {
protected:
    // mkfifo fails if the name exists, so this needs the emptied directory of each run. Nothing
    // writes to the pipe, so a plain blocking open for reading would hang the test.
    std::string Fifo(const std::string& name) const {
        EXPECT_EQ(::mkfifo(Path(name).c_str(), 0600), 0);
        return Path(name);
    }
    // Puts all openings before all closings: "[" and "]" with depth 3 give "[[[]]]". Nothing
    // stands in the middle, so an opening that ends in a key leaves its innermost object without a
    // value.
    std::string Nested(const char* open, const char* close, int depth) const {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        for (int i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    }
};

// Each case writes what it needs and returns the scene path and the whole expected message:
// every command that reads scenes refuses it with that message and exit status 2.

TEST_F(HostileSceneTest, RefusedWithAMessageNamingThePlaceAndStatus2) {
    const auto scene = [&](const std::string& text) { return WriteFile("scene.json", text); };
    // The cases are functions, not finished values, because their files are wiped after each run
    // and must be made again for the next command.
    const std::vector<std::pair<const char*, std::function<std::pair<std::string, std::string>()>>>
        cases = {
            {"missing scene",
             [&] {
                 return std::pair{
                     Path("nowhere.json"),
                     Path("nowhere.json") +
                         ": Kann die Szenendatei nicht öffnen: Datei oder Ordner nicht gefunden"};
             }},
            {"scene is a folder",
             [&] {
                 std::filesystem::create_directories(Path("folder.json"));
                 return std::pair{Path("folder.json"),
                                  Path("folder.json") +
                                      ": Kann die Szenendatei nicht öffnen: Ist ein Ordner"};
             }},
            {"scene is a named pipe",
             [&] {
                 const std::string fifo = Fifo("pipe.json");
                 return std::pair{
                     fifo, fifo + ": Kann die Szenendatei nicht öffnen: Keine reguläre Datei"};
             }},
            {"scene is a device",
             [&] {
                 return std::pair{std::string("/dev/zero"),
                                  std::string("/dev/zero: Kann die Szenendatei nicht öffnen: Keine "
                                              "reguläre Datei")};
             }},
            {"scene larger than the limit",
             [&] {
                 // Two bytes plus kMaxSceneBytes - 1 spaces is one byte over the limit. The text
                 // is valid JSON, so size is the only ground for refusal.
                 const std::string path =
                     WriteFile("big.json", "{}" + std::string(kMaxSceneBytes - 1, ' '));
                 return std::pair{path,
                                  path + ": Kann die Szenendatei nicht öffnen: Größer als 16 MiB"};
             }},
            {"layout is a folder",
             [&] {
                 std::filesystem::create_directories(Path("data"));
                 // The layout name is relative, and the message shows it resolved to the test
                 // directory where scene.json lies.
                 const std::string path = scene(R"({"layout": "data"})");
                 return std::pair{path, path + ": layout: Kann " + Path("data") +
                                            " nicht öffnen: Ist ein Ordner"};
             }},
            {"layout is a device",
             [&] {
                 const std::string path = scene(R"({"layout": "/dev/zero"})");
                 return std::pair{path, path + ": layout: Kann /dev/zero nicht öffnen: Keine "
                                               "reguläre Datei"};
             }},
            {"layout is a named pipe",
             [&] {
                 const std::string fifo = Fifo("pipe.dat");
                 const std::string path = scene(R"({"layout": "pipe.dat"})");
                 return std::pair{path, path + ": layout: Kann " + fifo +
                                            " nicht öffnen: Keine reguläre Datei"};
             }},
            {"number beyond a double",
             [&] {
                 // Column 25 is the last character of the number: 1e400 fills columns 21 to 25 of
                 // the line.
                 const std::string path = scene(R"({"host":{"FormLeft":1e400}})");
                 return std::pair{path, path + ": kein gültiges JSON: host.FormLeft: Zeile 1, "
                                               "Spalte 25: Zahl außerhalb des Bereichs: 1e400"};
             }},
            {"field nested 100,000 arrays deep",
             [&] {
                 // The place in the message is cut after eight steps: elements, [0], Left and five
                 // times [0].
                 const std::string path = scene(R"({"elements": [{"class": "TGleis", "Left": )" +
                                                Nested("[", "]", 100000) + "}]}");
                 return std::pair{path, path + ": kein gültiges JSON: elements[0].Left[0][0][0][0]"
                                               "[0]...: mehr als 64 Ebenen tief verschachtelt"};
             }},
            {"objects nested 100,000 deep",
             [&] {
                 // The innermost object has no value and would be a syntax error, but the depth
                 // limit is reached long before the parser gets there. The place is again cut
                 // after eight steps, host and seven times a.
                 const std::string path =
                     scene("{\"host\": " + Nested("{\"a\": ", "}", 100000) + "}");
                 return std::pair{path, path + ": kein gültiges JSON: host.a.a.a.a.a.a.a...: mehr "
                                               "als 64 Ebenen tief verschachtelt"};
             }},
        };
    for (const auto& [name, make] : cases) {
        for (const char* command : {"render", "script"}) {
            SCOPED_TRACE(std::string(name) + ", " + command);
            // Builds the files afresh for this command; the path and the message belong to this
            // run.
            const auto [path, message] = make();
            std::vector<std::string> args{command, path};
            if (std::string(command) == "render") {
                args.insert(args.end(), {"-o", Path("out.png")});
            }
            EXPECT_EQ(Run(args), 2);
            // The comparison covers the whole error output, so an additional warning would fail
            // the case as well.
            EXPECT_EQ(err_.str(), message + "\n");
            EXPECT_EQ(out_.str(), "");
            EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
            // Without the wipe, the second command would find the first one's pipe, and mkfifo
            // would fail. The directory itself must come back because the next case writes into
            // it.
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        }
    }
}

// The canvas it is given, but with a clip as large as the coordinate range, so that the
// controls draw all they would draw without looking at the clip.
class WholeRangeClip final : public vcl::TCanvas {
public:
    explicit WholeRangeClip(vcl::TCanvas& target) : target_(target) {}

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Target().Rectangle(x1, y1, x2, y2);
    }
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Target().Ellipse(x1, y1, x2, y2);
    }
    void Polygon(std::span<const vcl::TPoint> points) override { Target().Polygon(points); }
    void MoveTo(std::int32_t x, std::int32_t y) override {
        Target().MoveTo(x, y);
        // Drawing moves the pen of the target, not of this canvas, so the position is copied back
        // for a control that reads it from here.
        penPos_ = target_.PenPos();
    }
    void LineTo(std::int32_t x, std::int32_t y) override {
        Target().LineTo(x, y);
        penPos_ = target_.PenPos();
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override {
        Target().TextOut(x, y, text);
        penPos_ = target_.PenPos();
    }
    // Goes through Target as well, since the extent depends on the font set last.
    vcl::TSize TextExtent(const std::string& text) override { return Target().TextExtent(text); }
    // This only answers what the control asks; the target keeps its own clip, so pixels outside
    // the control's visible part still do not appear.
    vcl::TRect ClipRect() const override { return {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}; }

private:
    // A control sets Pen, Brush and Font on the canvas it is given, which is this one. They are
    // copied before each call, or the target would draw with the old ones.
    vcl::TCanvas& Target() {
        target_.Pen = Pen;
        target_.Brush = Brush;
        target_.Font = Font;
        return target_;
    }

    vcl::TCanvas& target_;
};

// Paints one control on a black strip of 200 by 30 pixels, at its own position and clipped to the
// strip. Both ways draw through the same kind of QtCanvas, so pictures can differ only by what the
// control left out.
QImage PaintAlone(vcl::TGraphicControl& control, bool wholeRange) {
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    vcl::QtCanvas canvas(painter, {control.Left, control.Top},
                         vcl::ControlClip(control, image.rect()));
    if (wholeRange) {
        WholeRangeClip view(canvas);
        control.PaintOn(view);
    } else {
        control.PaintOn(canvas);
    }
    return image;
}

// Dashes outside the clip are skipped: the pixels are those of drawing every dash, wherever
// the track starts and ends and whichever part of it the panel shows.
TEST(DashedTrackTest, SkippingDashesOutsideTheClipLeavesThePixels) {
    // The values make 264 tracks. Some miss the strip, such as left -3000 with width 1000, which
    // ends at -2000; others cover it, such as -3000 with 3217, which ends at 217.
    for (const char* className : {"THauptgleis", "THauptgleisB"}) {
        for (const int left : {-3000, -1000, -37, -15, -14, -1, 0, 1, 13, 150, 199}) {
            for (const int width : {1, 9, 10, 14, 15, 16, 24, 25, 26, 199, 1000, 3217}) {
                // A fresh panel for each combination keeps the fields of one track out of the
                // next.
                Panel panel;
                PanelElement& element = panel.AddElement(*StandardElements().Find(className));
                Panel::ApplyFields(element,
                                   Json{{"Left", left},
                                        {"Top", 5},
                                        {"Width", width},
                                        {"FigureMode", 2},
                                        {"Height", 12}},
                                   "test");
                // Each side paints into a picture of its own, and QImage compares contents.
                EXPECT_EQ(PaintAlone(*element.Control, false), PaintAlone(*element.Control, true))
                    << className << " at " << left << ", " << width << " wide";
            }
        }
    }
}

// The last dash of a track as wide as the 32-bit range ends beyond it and wraps round to
// reach across the whole track, as a plain bar does; the dashes in between are not visited.
TEST_F(HostileSceneTest, ADashedTrackAsWideAsTheRangeIsDrawnWhole) {
    // The third track begins at -2147483000 and ends at 647, so the panel shows a piece near its
    // far end, while the first two show their beginnings.
    const Json elements = Json::parse(R"([
        {"class": "THauptgleis", "Left": 0, "Top": 0, "Width": 2147483647, "FigureMode": 2},
        {"class": "THauptgleisB", "Left": 0, "Top": 20, "Width": 2147483641, "FigureMode": 2},
        {"class": "THauptgleis", "Left": -2147483000, "Top": 40, "Width": 2147483647,
         "FigureMode": 2}])");
    // The reference is the same three tracks with FigureMode 1, drawn as plain bars.
    Json plain = elements;
    for (Json& element : plain) {
        element["FigureMode"] = 1;
    }
    ASSERT_EQ(Run({"render", WriteScene(Json{{"size", {300, 60}}, {"elements", plain}}), "-o",
                   Path("plain.png")}),
              0)
        << err_.str();
    const std::string scene = WriteScene(Json{{"size", {300, 60}}, {"elements", elements}});
    ASSERT_EQ(Run({"render", scene, "-o", Path("dashed.png")}), 0) << err_.str();
    EXPECT_EQ(QImage(QString::fromStdString(Path("dashed.png"))),
              QImage(QString::fromStdString(Path("plain.png"))));
    ASSERT_EQ(Run({"script", scene, "--ops", Path("ops.jsonl")}), 0) << err_.str();
    const std::string ops = ReadFile(Path("ops.jsonl"));
    // Each line is one operation. The limit holds for all three tracks together, where visiting
    // every dash would give many millions.
    EXPECT_LT(std::count(ops.begin(), ops.end(), '\n'), 200);
}

} // namespace
} // namespace zolt::test
