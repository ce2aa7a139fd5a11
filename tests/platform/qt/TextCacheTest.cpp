#include <zolt/platform/qt/QtCanvas.h>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vcl::QtCanvas;
using vcl::TextDrawing;

const std::vector<std::string> kTexts{"1",     "10A",      " 4711 ", "30W12",
                                      "Gleis", "ÄÖÜß äöü", "fj(Ay)", "",
                                      "W",     "-",        ".",      "Bahnhof Süd–Nord",
                                      "i",     "MMMM",     " (EE) ", "Zugnummer eingeben"};
const std::vector<vcl::TColor> kColors{vcl::clWhite, vcl::clYellow, vcl::clRed,  vcl::clGreen,
                                       vcl::clBlack, vcl::clBlue,   vcl::clGray, vcl::clLime};

// Every text of kTexts in the font, one after another in colors of their own on a panel with
// a clip that cuts some of them; twice, so that the second paint finds them cached.
QImage DrawTexts(TextDrawing drawing, const vcl::TFont& font, QImage::Format format) {
    QImage image(420, 90, format);
    image.fill(QColor(10, 20, 30));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (int paint = 0; paint < 2; ++paint) {
        QtCanvas canvas(painter, {-7 + paint * 3, 5}, QRect(2, 3, 400, 80 - paint * 20), drawing);
        canvas.Font = font;
        std::int32_t x = 0;
        std::int32_t y = -4;
        for (std::size_t i = 0; i < kTexts.size(); ++i) {
            canvas.Font.Color = kColors[(i + static_cast<std::size_t>(paint)) % kColors.size()];
            canvas.Brush.Color = kColors[(i + 3) % kColors.size()];
            canvas.TextOut(x, y, kTexts[i]);
            x = canvas.PenPos().X + 3;
            if (x > 380) {
                x = -5;
                y += canvas.TextHeight("(Ay") - 2;
            }
        }
    }
    return image;
}

// The cache draws what the painter draws, for the fonts the elements use (Arial and the
// default face, plain, bold and the free text's styles), every size the scenes can ask for
// up to large ones, every color and texts that change from paint to paint.
TEST(TextCacheTest, CachedTextDrawsThePixelsOfTheDirectPath) {
    std::vector<std::int32_t> sizes{-11, 0};
    for (std::int32_t size = 1; size <= 24; ++size) {
        sizes.push_back(size);
    }
    for (const std::int32_t size : {28, 36, 48, 72}) {
        sizes.push_back(size);
    }
    for (const char* name : {"Arial", "MS Sans Serif"}) {
        for (const std::int32_t size : sizes) {
            for (int style = 0; style < 8; ++style) {
                vcl::TFont font;
                font.Name = name;
                font.Size = size;
                font.Style = {(style & 1) != 0, (style & 2) != 0, (style & 4) != 0};
                for (const QImage::Format format :
                     {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                    ASSERT_EQ(DrawTexts(TextDrawing::Cached, font, format),
                              DrawTexts(TextDrawing::Direct, font, format))
                        << name << " " << size << " style " << style << " format " << format;
                }
            }
        }
    }
}

TEST(TextCacheTest, WidthsAreThoseOfTheDirectPath) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QtCanvas cached(painter, {}, image.rect());
    QtCanvas direct(painter, {}, image.rect(), TextDrawing::Direct);
    for (const std::int32_t size : {8, 9, 14, 30}) {
        cached.Font.Size = direct.Font.Size = size;
        cached.Font.Name = direct.Font.Name = "Arial";
        for (const std::string& text : kTexts) {
            EXPECT_EQ(cached.TextExtent(text), direct.TextExtent(text)) << text;
            EXPECT_EQ(cached.TextExtent(text), direct.TextExtent(text)) << text << " again";
        }
        const std::string longText(1000, 'x'); // drawn without the cache
        EXPECT_EQ(cached.TextExtent(longText), direct.TextExtent(longText));
    }
}

} // namespace
