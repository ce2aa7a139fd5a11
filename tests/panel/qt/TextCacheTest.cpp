#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/platform/qt/QtCanvas.h>

#include <QImage>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

constexpr int kCopies = 24;

// kCopies controls of every class in a grid, their integer and boolean fields cycling through
// small codes (figures, states, label colors, text sizes and styles) and their texts through
// names of every length; `round` shifts the cycle, so each round paints other texts.
std::unique_ptr<Panel> TextPanel(int round) {
    static const std::vector<std::string> kTexts{"1", "12", "4711", "Ä", "Süd", "", "10A", "W7"};
    Json elements = Json::array();
    int i = 0;
    for (const ElementClassDescription* d : StandardElements().Classes()) {
        for (int copy = 0; copy < kCopies; ++copy, ++i) {
            Json e{{"class", d->Name}, {"Left", (i % 20) * 60}, {"Top", (i / 20) * 40}};
            int k = 0;
            for (const FieldDescription& field :
                 std::span(d->Fields).subspan(ElementClassDescription::kGeometryFields)) {
                const int v = copy + round + ++k;
                if (field.Kind.Type == FieldType::Integer) {
                    e[field.Name] = field.Name == "SizeCode" ? 4 + v % 20 : v % 9;
                } else if (field.Kind.Type == FieldType::Boolean) {
                    e[field.Name] = (v & 1) != 0;
                } else {
                    e[field.Name] = kTexts[static_cast<std::size_t>(v) % kTexts.size()];
                }
            }
            elements.push_back(std::move(e));
        }
    }
    const Scene scene{"texts", {}, Json{{"size", {1200, 900}}, {"elements", elements}}};
    auto panel = BuildPanel(scene, StandardElements());
    for (const PanelElement& element : panel->Elements()) {
        if (element.Control->Width == 0 && element.Control->Height == 0) {
            element.Control->Width = 76;
            element.Control->Height = 66;
        }
    }
    return panel;
}

QImage Paint(Panel& panel, vcl::TextDrawing drawing) {
    std::vector<vcl::TGraphicControl*> controls;
    for (const PanelElement& element : panel.Elements()) {
        controls.push_back(element.Control);
    }
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::black);
    vcl::PaintControls(image, controls, drawing);
    return image;
}

// Every class paints the same pixels with texts shaped once as with texts shaped on every
// paint, in every state and text color, size and style its fields select, also when the
// texts change from one paint to the next.
TEST(ElementTextCacheTest, EveryClassPaintsTheSamePixelsCachedAndDirect) {
    for (int round = 0; round < 4; ++round) {
        const auto panel = TextPanel(round);
        // The first paint sizes the controls that size themselves by their texts.
        Paint(*panel, vcl::TextDrawing::Direct);
        const QImage cached = Paint(*panel, vcl::TextDrawing::Cached);
        EXPECT_EQ(cached, Paint(*panel, vcl::TextDrawing::Direct)) << "round " << round;
        EXPECT_EQ(cached, Paint(*panel, vcl::TextDrawing::Cached)) << "round " << round;
    }
}

} // namespace
} // namespace zolt::test
