// The example panels of the README: rendering each scene gives its picture, pixel for pixel.
// On a difference the rendered picture and a diff picture (differences in magenta) land in
// ZOLT_EXAMPLES_OUTPUT.

#include "PanelTestSupport.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

namespace zolt::test {
namespace {

using ExamplesTest = PanelCliTest;

// One pixel format for both pictures makes their raw pixel values comparable. A file that cannot
// be read gives a null image.
QImage Load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

TEST_F(ExamplesTest, RenderGivesTheExamplePictures) {
    const std::filesystem::path examples = ZOLT_EXAMPLES_DIR;
    const std::filesystem::path output = ZOLT_EXAMPLES_OUTPUT;
    for (const std::string name : {"panel", "panel-frames"}) {
        SCOPED_TRACE(name);
        const std::string rendered = Path(name + ".png");
        ASSERT_EQ(Run({"render", (examples / (name + ".json")).string(), "-o", rendered}), 0)
            << err_.str();
        const QImage actual = Load(rendered);
        const QImage expected = Load((examples / (name + ".png")).string());
        // Two null images would agree in size and have no pixels to differ, so a missing picture
        // has to be caught here.
        ASSERT_FALSE(expected.isNull());
        // The loops take their bounds from expected and read actual at the same points, so the
        // sizes must match first.
        ASSERT_EQ(actual.size(), expected.size());

        // Starts as the expected picture, so pixels that agree keep their colour around the marked
        // ones.
        QImage diff = expected.copy();
        int differing = 0;
        std::string first;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (actual.pixel(x, y) == expected.pixel(x, y)) {
                    continue;
                }
                diff.setPixelColor(x, y, QColor(255, 0, 255));
                // The post-increment makes this true for the first difference alone, counted row
                // by row from the top left.
                if (differing++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y) + ": " +
                            actual.pixelColor(x, y).name().toStdString() + " instead of " +
                            expected.pixelColor(x, y).name().toStdString();
                }
            }
        }
        // A match writes nothing and removes nothing, so pictures of an earlier failure stay in
        // the folder.
        if (differing > 0) {
            std::filesystem::create_directories(output);
            actual.save(QString::fromStdString((output / (name + ".png")).string()));
            diff.save(QString::fromStdString((output / (name + "-diff.png")).string()));
        }
        EXPECT_EQ(differing, 0) << "first at " << first << "; pictures in " << output;
    }
}

} // namespace
} // namespace zolt::test
