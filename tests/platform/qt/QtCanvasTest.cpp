/*
 * Draws with QtCanvas into small images and compares the pixels, read back as rows of letters,
 * with pictures written out as text. Surface holds the image, painter and canvas of one test;
 * drawing goes through Canvas(), and Read() ends the painter before looking at the pixels, so it
 * has to come last. Parametrised suites send rectangles, ellipses and lines down this path, and
 * single tests cover polygons, text, clipping and extreme coordinates. The last tests check font
 * mapping and PaintControls, which paints whole controls.
 */
#include <zolt/platform/qt/QtCanvas.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vcl::QtCanvas;
using vcl::TPoint;
using Picture = std::vector<std::string>;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Differs from all the colours the tests draw with, so a drawn pixel can't be taken for an
// untouched one.
const vcl::TColor kBackground = vcl::Rgb(10, 20, 30);

// 32-bit images are written directly; other formats go through the painter's fills.
const std::array<QImage::Format, 2> kFormats{QImage::Format_RGB32, QImage::Format_RGB888};

// A small image to draw on, read back as one letter per pixel: '.' untouched, 'P' red
// (the pen in these tests), 'B' blue (the brush), 'K' black, 'W' white, 'Y' yellow,
// '?' anything else.
class Surface {
public:
    // The origin is the image pixel where the canvas's point 0,0 lands, while the clip is given in
    // image pixels and does not move with the origin. Without a clip the whole image can be drawn
    // on; an empty QRect is a clip too and lets nothing through.
    Surface(int width, int height, TPoint origin = {}, std::optional<QRect> clip = std::nullopt,
            QImage::Format format = QImage::Format_RGB32)
        : image_(width, height, format) {
        // A new QImage of a given size has undefined contents, so it must be filled before its
        // pixels can be compared.
        image_.fill(QColor(kBackground.R, kBackground.G, kBackground.B));
        painter_.begin(&image_);
        // Built here and not in the initialiser list because the painter must first be active on
        // the image; the optional allows for that delay.
        canvas_.emplace(painter_, origin, clip.value_or(image_.rect()));
        canvas_->Pen.Color = vcl::clRed;
        canvas_->Brush.Color = vcl::clBlue;
    }

    QtCanvas& Canvas() { return *canvas_; }

    // Returns the rows from top to bottom, so a pixel is found as picture[y][x], with y first. The
    // painter is ended at the start, so the canvas can't draw on the image any more after this
    // call.
    Picture Read() {
        painter_.end();
        Picture rows;
        for (int y = 0; y < image_.height(); ++y) {
            std::string row;
            for (int x = 0; x < image_.width(); ++x) {
                row += Letter(image_.pixel(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Static so that a test which paints on a QImage of its own can read it with the same letters.
    static char Letter(QRgb pixel) {
        const vcl::TColor c = vcl::Rgb(static_cast<std::uint8_t>(qRed(pixel)),
                                       static_cast<std::uint8_t>(qGreen(pixel)),
                                       static_cast<std::uint8_t>(qBlue(pixel)));
        const std::array<std::pair<vcl::TColor, char>, 6> letters{{{kBackground, '.'},
                                                                   {vcl::clRed, 'P'},
                                                                   {vcl::clBlue, 'B'},
                                                                   {vcl::clBlack, 'K'},
                                                                   {vcl::clWhite, 'W'},
                                                                   {vcl::clYellow, 'Y'}}};
        for (const auto& [color, letter] : letters) {
            if (color == c) {
                return letter;
            }
        }
        // Colours have to match exactly. A blended pixel, such as antialiasing leaves at an edge,
        // ends up here, and since no expected picture contains '?', the comparison fails.
        return '?';
    }

private:
    // The order of these three members matters: they are destroyed from last to first, so the
    // canvas goes before its painter and the painter before its image. A painter that is still
    // active must not outlive the image it paints on.
    QImage image_;
    QPainter painter_;
    std::optional<QtCanvas> canvas_;
};

// A picture written as its rows separated by blanks.
Picture Rows(const std::string& text) {
    Picture rows;
    std::size_t start = 0;
    // With <= a blank at the very end still yields a last, empty row, and an empty text yields one
    // empty row. For "ab cd" the rows start at 0 and 3; start then becomes 6, past the size of 5,
    // and the loop ends.
    while (start <= text.size()) {
        // After the last blank, find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

// The smallest box holding every drawn pixel, right and bottom exclusive.
vcl::TRect DrawnBox(const Picture& picture) {
    // Starts inside out, so the first drawn pixel replaces all four sides. For an untouched
    // picture this inverted box is returned as it is, and tests compare with it to show that
    // nothing was drawn.
    vcl::TRect box{kMax, kMax, kMin, kMin};
    for (int y = 0; y < static_cast<int>(picture.size()); ++y) {
        for (int x = 0; x < static_cast<int>(picture[y].size()); ++x) {
            if (picture[y][x] != '.') {
                // The added 1 makes the right and bottom exclusive: a single pixel at 2,1 gives
                // {2, 1, 3, 2}.
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box;
}

// A primitive drawn in a box and the picture GDI draws of it (checked under wine), which
// also gives the surface's size.
struct BoxCase {
    // Also serves as the last part of the test's name, so it must be unique within its suite and
    // consist of letters, digits or underscores.
    const char* name;
    std::int32_t penWidth;
    // Right and bottom are exclusive and the corners may come reversed: {1, 1, 6, 5} covers
    // columns 1 to 5 and rows 1 to 4, and {6, 5, 1, 1} covers the same pixels.
    vcl::TRect box;
    const char* expected;

    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

using BoxPrimitive = void (QtCanvas::*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t);

// The primitive comes as a member pointer, so rectangles and ellipses share this check. The
// surface is as wide as the first expected row, so the rows of a case must all have the same
// length. Each format gets a new surface, because the two take different drawing paths and must
// give the same picture.
void ExpectGdiPicture(const BoxCase& c, BoxPrimitive draw) {
    const Picture expected = Rows(c.expected);
    for (QImage::Format format : kFormats) {
        Surface surface(static_cast<int>(expected.front().size()),
                        static_cast<int>(expected.size()), {}, std::nullopt, format);
        surface.Canvas().Pen.Width = c.penWidth;
        (surface.Canvas().*draw)(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom);
        EXPECT_EQ(surface.Read(), expected) << format;
    }
}

class RectangleTest : public testing::TestWithParam<BoxCase> {};

TEST_P(RectangleTest, DrawsTheBoxAsGdiDoes) {
    ExpectGdiPicture(GetParam(), &QtCanvas::Rectangle);
}

// In Pen3 the outermost columns of the box are 0 and 7. A pen of 3 covers one pixel on both sides
// of them, so columns 0, 1, 6 and 7 are red and 2 to 5 keep the brush; columns -1 and 8 fall off
// the surface. A box of one pixel draws nothing, just like an empty one, although a box one pixel
// wide and three high does draw.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RectangleTest,
    testing::Values(BoxCase{"Pen1",
                            1,
                            {1, 1, 6, 5},
                            "........ .PPPPP.. .PBBBP.. .PBBBP.. .PPPPP.. ........ ........"},
                    BoxCase{"ReversedCorners",
                            1,
                            {6, 5, 1, 1},
                            "........ .PPPPP.. .PBBBP.. .PBBBP.. .PPPPP.. ........ ........"},
                    // A wide pen is centred on the outermost pixels of the box, with
                    // round corners, and reaches outside the box.
                    BoxCase{"Pen3",
                            3,
                            {0, 0, 8, 7},
                            "PPPPPPPP PPPPPPPP PPBBBBPP PPBBBBPP PPBBBBPP PPPPPPPP PPPPPPPP"},
                    BoxCase{"PenWiderThanHalfTheBox",
                            3,
                            {1, 1, 6, 5},
                            ".PPPPP.. PPPPPPP. PPPPPPP. PPPPPPP. PPPPPPP. .PPPPP.. ........"},
                    BoxCase{"PenWidthZeroDrawsOnePixel",
                            0,
                            {0, 0, 3, 3},
                            "PPP..... PBP..... PPP..... ........ ........ ........ ........"},
                    BoxCase{"OnePixelWide",
                            1,
                            {2, 1, 3, 4},
                            "........ ..P..... ..P..... ..P..... ........ ........ ........"},
                    BoxCase{"SinglePixelIsLeftOut",
                            1,
                            {2, 2, 3, 3},
                            "........ ........ ........ ........ ........ ........ ........"},
                    BoxCase{"EmptyWidth",
                            1,
                            {3, 1, 3, 6},
                            "........ ........ ........ ........ ........ ........ ........"},
                    BoxCase{"EmptyHeight",
                            1,
                            {1, 4, 6, 4},
                            "........ ........ ........ ........ ........ ........ ........"}),
    [](const auto& info) { return std::string(info.param.name); });

class EllipseTest : public testing::TestWithParam<BoxCase> {};

TEST_P(EllipseTest, DrawsTheEllipseAsGdiDoes) {
    ExpectGdiPicture(GetParam(), &QtCanvas::Ellipse);
}

// PartlyOutside spans columns -3 to 8 and rows -2 to 6. The surface shows the part from 0,0 on,
// with the outline reaching column 8 in rows 1 to 3, so cutting at the edge must not shift or
// reshape the curve.
INSTANTIATE_TEST_SUITE_P(
    Boxes, EllipseTest,
    testing::Values(
        BoxCase{"Pen1",
                1,
                {1, 1, 11, 9},
                "............ ....PPPP.... ..PPBBBBPP.. .PBBBBBBBBP. .PBBBBBBBBP. "
                ".PBBBBBBBBP. .PBBBBBBBBP. ..PPBBBBPP.. ....PPPP.... ............"},
        BoxCase{"ReversedCorners",
                1,
                {11, 9, 1, 1},
                "............ ....PPPP.... ..PPBBBBPP.. .PBBBBBBBBP. .PBBBBBBBBP. "
                ".PBBBBBBBBP. .PBBBBBBBBP. ..PPBBBBPP.. ....PPPP.... ............"},
        BoxCase{"Circle5",
                1,
                {1, 1, 6, 6},
                "............ ..PPP....... .PBBBP...... .PBBBP...... .PBBBP...... "
                "..PPP....... ............ ............ ............ ............"},
        BoxCase{"Circle6",
                1,
                {1, 1, 7, 7},
                "............ ...PP....... ..PBBP...... .PBBBBP..... .PBBBBP..... "
                "..PBBP...... ...PP....... ............ ............ ............"},
        BoxCase{"Flat7x5",
                1,
                {1, 1, 8, 6},
                "............ ...PPP...... .PPBBBPP.... .PBBBBBP.... .PPBBBPP.... "
                "...PPP...... ............ ............ ............ ............"},
        BoxCase{"Smallest",
                1,
                {1, 1, 4, 4},
                "............ ..P......... .PBP........ ..P......... ............ "
                "............ ............ ............ ............ ............"},
        // The outline of an ellipse tall for its width stops short of the top and bottom.
        BoxCase{"OpenTips",
                1,
                {1, 0, 4, 9},
                "............ ..P......... .PBP........ .PBP........ .PBP........ "
                ".PBP........ .PBP........ ..P......... ............ ............"},
        // Less than three pixels wide or high: drawn as the box.
        BoxCase{"TwoWideIsABox",
                1,
                {1, 1, 3, 8},
                "............ .PP......... .PP......... .PP......... .PP......... "
                ".PP......... .PP......... .PP......... ............ ............"},
        BoxCase{"SinglePixelIsLeftOut",
                1,
                {4, 4, 5, 5},
                "............ ............ ............ ............ ............ "
                "............ ............ ............ ............ ............"},
        BoxCase{"PartlyOutside",
                1,
                {-3, -2, 9, 7},
                "BBBBBBBP.... BBBBBBBBP... BBBBBBBBP... BBBBBBBBP... BBBBBBBP.... "
                "BBBBBBP..... PPPPPP...... ............ ............ ............"},
        // A wide pen is centred on the outline points, half its width to the left and top.
        BoxCase{"Pen2",
                2,
                {1, 1, 11, 9},
                "...PPPPP.... .PPPPPPPPP.. PPPPPBPPPPP. PPPBBBBBPPP. PPBBBBBBBPP. "
                "PPBBBBBBBPP. PPPPBBBPPPP. PPPPPPPPPPP. ..PPPPPPP... ............"},
        BoxCase{"Pen2Small",
                2,
                {1, 1, 5, 5},
                ".PPP........ PPPPP....... PPPPP....... PPPPP....... PPPPP....... "
                "............ ............ ............ ............ ............"},
        BoxCase{"Pen3",
                3,
                {2, 2, 10, 8},
                "............ ....PPPPPP.. ..PPPPPPPPP. .PPPPPPPPP.. .PPPPPBPPPP. "
                ".PPPPPBPPPP. .PPPPPPPPP.. ..PPPPPPPPP. ....PPPPPP.. ............"}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes include one only two pixels wide, a reversed one and one that fills the surface. A new
// box must not be as tall for its width as OpenTips above: there {1, 0, 4, 9} draws only rows 1 to
// 7 and would fail the comparison with its box.
TEST(EllipseShapeTest, ThinOutlineIsSymmetricAndTouchesItsBox) {
    const std::vector<vcl::TRect> boxes{{0, 0, 12, 9}, {1, 2, 11, 8}, {3, 0, 5, 12},
                                        {0, 4, 14, 6}, {11, 8, 1, 1}, {0, 0, 14, 12}};
    for (const vcl::TRect& box : boxes) {
        Surface surface(14, 12);
        surface.Canvas().Ellipse(box.Left, box.Top, box.Right, box.Bottom);
        const Picture picture = surface.Read();
        // Puts reversed corners in order, as the loops and mirror formulas need: {11, 8, 1, 1}
        // becomes {1, 1, 11, 8}.
        const vcl::TRect normal{std::min(box.Left, box.Right), std::min(box.Top, box.Bottom),
                                std::max(box.Left, box.Right), std::max(box.Top, box.Bottom)};
        EXPECT_EQ(DrawnBox(picture), normal) << box.Left << "," << box.Top;
        for (int y = normal.Top; y < normal.Bottom; ++y) {
            for (int x = normal.Left; x < normal.Right; ++x) {
                // Right is exclusive, hence the 1 taken off: with Left 1 and Right 11, column 1
                // mirrors to 10, the last column of the box.
                const int mirrorX = normal.Left + normal.Right - 1 - x;
                const int mirrorY = normal.Top + normal.Bottom - 1 - y;
                // ASSERT ends the test at the first mismatch; a lopsided ellipse would otherwise
                // report a failure for a great many pixels.
                ASSERT_EQ(picture[y][x], picture[y][mirrorX]) << x << "," << y;
                ASSERT_EQ(picture[y][x], picture[mirrorY][x]) << x << "," << y;
            }
        }
    }
}

// The canvas draws only the rows and points of a large ellipse that can reach its clip:
// whatever the clip, it shows what the whole ellipse draws there.
TEST(EllipseShapeTest, ClipShowsWhatTheWholeEllipseDraws) {
    // QRect takes x, y, width and height. The clips lie on the rim, in the interior and in the
    // corner: QRect(297, 198, 3, 2) covers columns 297 to 299, to the right of the ellipse's box,
    // whose last column is 296.
    const std::vector<QRect> clips{QRect(0, 0, 9, 7),     QRect(150, 0, 40, 3),
                                   QRect(0, 95, 12, 10),  QRect(200, 150, 60, 50),
                                   QRect(297, 198, 3, 2), QRect(100, 60, 80, 40)};
    // A pen of 101 is wider than all the clips and reaches about 50 pixels from the outline.
    // Outline points far outside a clip can therefore still colour pixels inside it, and leaving
    // them out too early would show here.
    for (std::int32_t penWidth : {1, 2, 3, 6, 101}) {
        // The unclipped ellipse is drawn once per pen width and serves as the reference for all
        // clips.
        Surface whole(300, 200);
        whole.Canvas().Pen.Width = penWidth;
        whole.Canvas().Ellipse(2, 1, 297, 199);
        const Picture expected = whole.Read();
        for (const QRect& clip : clips) {
            Surface clipped(300, 200, {}, clip);
            clipped.Canvas().Pen.Width = penWidth;
            clipped.Canvas().Ellipse(2, 1, 297, 199);
            const Picture picture = clipped.Read();
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 300; ++x) {
                    // Both directions are checked: inside the clip the pixel must equal the
                    // reference, and outside it must be untouched.
                    ASSERT_EQ(picture[y][x], clip.contains(x, y) ? expected[y][x] : '.')
                        << "pen " << penWidth << " at " << x << "," << y;
                }
            }
        }
    }
}

// Vertices lie on the outline itself, unlike the exclusive right and bottom of Rectangle. The
// corners 1,1 and 6,4 therefore give columns 1 to 6 and rows 1 to 4, where Rectangle(1, 1, 6, 4)
// would stop at column 5 and row 3.
TEST(PolygonTest, RectangularPolygonIsOutlinedOnAllItsVertices) {
    Surface surface(8, 6);
    const std::vector<TPoint> points{{1, 1}, {6, 1}, {6, 4}, {1, 4}};
    surface.Canvas().Polygon(points);
    const Picture expected{"........", ".PPPPPP.", ".PBBBBP.", ".PBBBBP.", ".PPPPPP.", "........"};
    EXPECT_EQ(surface.Read(), expected);
}

// The canvas closes the figure: the edge from 0,9 back to 0,6 is not listed, yet column 0 is red
// in rows 6 to 9. On the slope from 4,6 to 6,2 the exact x is 4.5 in row 5 and 5.5 in row 3; both
// go to the smaller column, which gives 4 and 5.
TEST(PolygonTest, StepFigureIsFilledAndOutlined) {
    // A track changing level: two pixels of height per pixel of width.
    const std::vector<TPoint> points{{0, 6},  {4, 6}, {6, 2}, {11, 2},
                                     {11, 5}, {7, 5}, {5, 9}, {0, 9}};
    for (QImage::Format format : kFormats) {
        Surface surface(12, 10, {}, std::nullopt, format);
        surface.Canvas().Polygon(points);
        EXPECT_EQ(surface.Read(), Rows("............ ............ ......PPPPPP .....PBBBBBP "
                                       ".....PBBBBBP ....PBBPPPPP PPPPPBP..... PBBBBBP..... "
                                       "PBBBBP...... PPPPPP......"))
            << format;
    }
}

TEST(PolygonTest, AlternateRuleLeavesTheDoublyWoundCentreEmpty) {
    // Two squares traced as one path: the overlap is wound twice.
    Surface surface(12, 12);
    // With pen and brush alike, the letters at the probed pixels depend on drawn or not drawn
    // alone.
    surface.Canvas().Pen.Color = surface.Canvas().Brush.Color;
    const std::vector<TPoint> points{{1, 1},  {7, 1},   {7, 7},  {4, 7}, {4, 4},
                                     {10, 4}, {10, 10}, {4, 10}, {4, 7}, {1, 7}};
    surface.Canvas().Polygon(points);
    const Picture picture = surface.Read();
    // The probes keep clear of the edges: 2,2 and 8,8 lie in one square each, while 5,5 and 6,6
    // lie in the overlap between the edges at 4 and 7. A nonzero winding fill would colour the
    // overlap too.
    EXPECT_EQ(picture[2][2], 'B');
    EXPECT_EQ(picture[8][8], 'B');
    EXPECT_EQ(picture[5][5], '.');
    EXPECT_EQ(picture[6][6], '.');
}

// An empty list has no first vertex to start from or close to, and a single point makes no edge.
// Both calls share one surface, since neither may leave a mark.
TEST(PolygonTest, FewerThanTwoPointsDrawNothing) {
    Surface surface(4, 4);
    surface.Canvas().Polygon({});
    const std::vector<TPoint> one{{1, 1}};
    surface.Canvas().Polygon(one);
    EXPECT_EQ(DrawnBox(surface.Read()), (vcl::TRect{kMax, kMax, kMin, kMin}));
}

// The expected picture must have 6 rows of 7 letters, because LineToTest uses a surface of that
// fixed size and does not take it from the picture as the box cases do.
struct LineCase {
    const char* name;
    std::int32_t penWidth;
    TPoint from, to;
    const char* expected;

    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class LineToTest : public testing::TestWithParam<LineCase> {};

// The pen stands on the end point although a one-pixel line leaves that pixel out. The next LineTo
// starts by drawing it, so joined lines have no gap and draw no shared point twice.
TEST_P(LineToTest, DrawsFromThePenAndExcludesTheEndPoint) {
    const LineCase& c = GetParam();
    for (QImage::Format format : kFormats) {
        Surface surface(7, 6, {}, std::nullopt, format);
        surface.Canvas().Pen.Width = c.penWidth;
        surface.Canvas().MoveTo(c.from.X, c.from.Y);
        surface.Canvas().LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(surface.Canvas().PenPos(), c.to);
        EXPECT_EQ(surface.Read(), Rows(c.expected)) << format;
    }
}

// In Steep the exact x is 1.5 in row 1 and 2.5 in row 3, drawn at columns 1 and 2. SteepReversed
// gives the same columns in those rows, so the direction does not change the path; the two
// pictures differ in the end point left out, 3,4 in one and 1,0 in the other.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineToTest,
    testing::Values(
        LineCase{"Right", 1, {1, 2}, {5, 2}, "....... ....... .PPPP.. ....... ....... ......."},
        LineCase{"Left", 1, {5, 2}, {1, 2}, "....... ....... ..PPPP. ....... ....... ......."},
        LineCase{"Down", 1, {3, 0}, {3, 4}, "...P... ...P... ...P... ...P... ....... ......."},
        LineCase{"Up", 1, {3, 4}, {3, 0}, "....... ...P... ...P... ...P... ...P... ......."},
        LineCase{"Diagonal", 1, {0, 0}, {4, 4}, "P...... .P..... ..P.... ...P... ....... ......."},
        // A step that falls exactly halfway goes to the smaller coordinate.
        LineCase{"Steep", 1, {1, 0}, {3, 4}, ".P..... .P..... ..P.... ..P.... ....... ......."},
        LineCase{
            "SteepReversed", 1, {3, 4}, {1, 0}, "....... .P..... ..P.... ..P.... ...P... ......."},
        LineCase{"Zero", 1, {3, 3}, {3, 3}, "....... ....... ....... ....... ....... ......."},
        // Wide pens have round ends that cover both end points; an even width reaches one
        // pixel further to the right or bottom of the line than to the left or top.
        LineCase{"Wide3", 3, {1, 2}, {5, 2}, "....... .PPPPP. PPPPPPP .PPPPP. ....... ......."},
        LineCase{"Wide2Down", 2, {3, 1}, {3, 4}, "..PP... ..PP... ..PP... ..PP... ..PP... ......."},
        LineCase{
            "Wide2Slanted", 2, {1, 1}, {5, 3}, "PP..... PPPP... .PPPPP. ...PPP. ....... ......."},
        LineCase{
            "Wide2NoLength", 2, {3, 3}, {3, 3}, "....... ....... ..PP... ..PP... ....... ......."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextOutTest, OpaqueOnTheBrushOverTheTextExtent) {
    Surface surface(40, 20);
    QtCanvas& canvas = surface.Canvas();
    canvas.Brush.Color = vcl::clYellow;
    canvas.Font.Color = vcl::clBlack;
    const vcl::TSize extent = canvas.TextExtent(" Hg ");
    // These limits guard the pixel checks below: the text starts at column 2, so an extent of at
    // most 35 ends by column 37 and fits on the 40 columns. A wider font would be cut off, and the
    // loops would read past the end of the rows.
    ASSERT_GT(extent.cx, 10);
    ASSERT_LT(extent.cx, 36);
    EXPECT_EQ(extent.cy, QFontMetrics(vcl::ToQFont(canvas.Font)).height());
    canvas.TextOut(2, 3, " Hg ");
    // The pen moves right by the width of the text and keeps its y, so another TextOut at PenPos
    // continues the line.
    EXPECT_EQ(canvas.PenPos(), (TPoint{2 + extent.cx, 3}));
    const Picture picture = surface.Read();
    EXPECT_EQ(DrawnBox(picture), (vcl::TRect{2, 3, 2 + extent.cx, 3 + extent.cy}));
    int ink = 0;
    for (int y = 3; y < 3 + extent.cy; ++y) {
        for (int x = 2; x < 2 + extent.cx; ++x) {
            // Pure brush or pure font colour is required, so smoothed glyph edges fail here as
            // '?'.
            ASSERT_TRUE(picture[y][x] == 'Y' || picture[y][x] == 'K') << x << "," << y;
            ink += picture[y][x] == 'K' ? 1 : 0;
        }
    }
    // Without a minimum of ink, a plain yellow box with no glyphs would pass all the checks above.
    EXPECT_GT(ink, 10);
    // The blank in front stays brush-colored: the glyphs start after it.
    for (int y = 3; y < 3 + extent.cy; ++y) {
        EXPECT_EQ(picture[y][2], 'Y');
    }
}

TEST(TextOutTest, BoldTextIsWiderAndInksMore) {
    Surface surface(80, 16);
    QtCanvas& canvas = surface.Canvas();
    // The width is measured before and after the change of style on the same canvas, so metrics
    // kept from the first call would make the second one wrong.
    const std::int32_t regular = canvas.TextWidth("Bedienfläche");
    canvas.Font.Style.Bold = true;
    EXPECT_GT(canvas.TextWidth("Bedienfläche"), regular);
}

// The clip covers image columns 3 to 6 and rows 2 to 4. The line at client y 1 lands in row 2 + 1
// = 3 and crosses the whole clip, although it starts and ends far outside.
TEST(ClipTest, DrawingStaysInsideTheClipAndUsesTheOrigin) {
    // The control sits at 3,2 with a 4x3 client area on a 9x7 surface.
    Surface surface(9, 7, {3, 2}, QRect(3, 2, 4, 3));
    QtCanvas& canvas = surface.Canvas();
    // Drawing the rectangle's outline in the brush colour leaves red to the line that follows.
    canvas.Pen.Color = canvas.Brush.Color;
    canvas.Rectangle(-100, -100, 100, 100);
    canvas.Pen.Color = vcl::clRed;
    canvas.MoveTo(-50, 1);
    canvas.LineTo(50, 1);
    EXPECT_EQ(surface.Read(), (Picture{".........", ".........", "...BBBB..", "...PPPP..",
                                       "...BBBB..", ".........", "........."}));
}

// Each primitive is large enough to reach all sides of the clip, so the drawn box must equal {3,
// 2, 7, 5} exactly: 3 + 4 columns and 2 + 3 rows. A smaller box would mean lost pixels and a
// larger one drawing outside the clip.
TEST(ClipTest, TextAndWideLinesStayInsideTheClip) {
    for (int primitive = 0; primitive < 3; ++primitive) {
        Surface surface(9, 7, {3, 2}, QRect(3, 2, 4, 3));
        QtCanvas& canvas = surface.Canvas();
        canvas.Pen.Width = 9;
        switch (primitive) {
        case 0:
            canvas.TextOut(-5, -5, "WWWWWWWW");
            break;
        case 1:
            canvas.MoveTo(-50, -49);
            canvas.LineTo(50, 51);
            break;
        default: {
            const std::vector<TPoint> points{{-9, -9}, {20, -9}, {20, 20}};
            canvas.Polygon(points);
        }
        }
        EXPECT_EQ(DrawnBox(surface.Read()), (vcl::TRect{3, 2, 7, 5})) << primitive;
    }
}

TEST(ClipTest, EmptyClipDrawsNothingButStillMovesThePen) {
    Surface surface(6, 6, {0, 0}, QRect());
    QtCanvas& canvas = surface.Canvas();
    canvas.Rectangle(0, 0, 6, 6);
    canvas.Ellipse(0, 0, 6, 6);
    canvas.LineTo(5, 5);
    canvas.TextOut(0, 0, "x");
    // LineTo has left the pen at 5,5, so a y of 0 shows that TextOut placed it anew. An x above 0
    // shows that the text was measured even though none of it is visible.
    EXPECT_EQ(canvas.PenPos().Y, 0);
    EXPECT_GT(canvas.PenPos().X, 0);
    EXPECT_EQ(DrawnBox(surface.Read()), (vcl::TRect{kMax, kMax, kMin, kMin}));
}

// The result is the clip minus the origin: left 0 + 2 = 2, top 2 - 2 = 0, right 7 + 2 = 9 and
// bottom 5 - 2 = 3.
TEST(ClipTest, ClipRectIsTheClipInClientCoordinates) {
    // The control at -2,2 shows its client columns 2..8 on the 9x7 surface.
    EXPECT_EQ(Surface(9, 7, {-2, 2}, QRect(0, 2, 7, 3)).Canvas().ClipRect(),
              (vcl::TRect{2, 0, 9, 3}));
    // An empty clip gives the default rectangle whatever the origin. Taking kMin from 0 would give
    // 2147483648, one more than 32 bits can hold.
    EXPECT_EQ(Surface(9, 7, {kMin, 0}, QRect()).Canvas().ClipRect(), vcl::TRect{});
}

TEST(ExtremeCoordinatesTest, NeitherCrashNorHangAndStayInTheClip) {
    // All 81 pairs of these values go through each primitive. Differences between them can need
    // more than 32 bits, as kMax - kMin is 4294967295, and the values around a million make long
    // shapes that don't sit at the limits of the type.
    const std::vector<std::int32_t> values{kMin, kMin + 1,  -1'000'001, -1,  0,
                                           3,    1'000'001, kMax - 1,   kMax};
    for (std::int32_t penWidth : {kMin, 1, 3, kMax}) {
        // The clip leaves a border of one pixel on all sides of the 6x6 image, where drawing
        // outside it would show. It covers columns and rows 1 to 4, hence the exclusive limit of 5
        // below.
        Surface surface(6, 6, {2, 2}, QRect(1, 1, 4, 4));
        QtCanvas& canvas = surface.Canvas();
        canvas.Pen.Width = penWidth;
        canvas.Font.Size = penWidth;
        for (std::int32_t a : values) {
            for (std::int32_t b : values) {
                canvas.Rectangle(a, b, b, a);
                canvas.Ellipse(a, a, b, b);
                const std::vector<TPoint> points{{a, b}, {b, a}, {a, a}, {0, b}};
                canvas.Polygon(points);
                canvas.MoveTo(a, b);
                canvas.LineTo(b, a);
                canvas.TextOut(a, b, "x");
            }
        }
        const vcl::TRect drawn = DrawnBox(surface.Read());
        EXPECT_GE(drawn.Left, 1);
        EXPECT_GE(drawn.Top, 1);
        EXPECT_LE(drawn.Right, 5);
        EXPECT_LE(drawn.Bottom, 5);
    }
}

// The line is 4294967295 pixels long and six of them are visible, so it has to be cut to the
// surface before it is stepped through, without the cut moving it off its row.
TEST(ExtremeCoordinatesTest, LineAcrossTheWholeRangeCoversTheRow) {
    Surface surface(6, 3);
    surface.Canvas().MoveTo(kMin, 1);
    surface.Canvas().LineTo(kMax, 1);
    EXPECT_EQ(surface.Read()[1], "PPPPPP");
}

// MapFontFamily is a lookup by name that ignores case for "arial", while QFontInfo reports the
// font Qt really found. The second check therefore needs Liberation Sans to be available where the
// tests run.
TEST(FontTest, StockFacesMapToLiberationSans) {
    for (const char* name : {"MS Sans Serif", "Arial", "arial"}) {
        vcl::TFont font;
        font.Name = name;
        EXPECT_EQ(vcl::MapFontFamily(name), "Liberation Sans") << name;
        EXPECT_EQ(QFontInfo(vcl::ToQFont(font)).family(), "Liberation Sans") << name;
    }
    // Names without a mapping pass through unchanged, including characters outside ASCII, which
    // are read as UTF-8.
    EXPECT_EQ(vcl::MapFontFamily("Courier New"), "Courier New");
    EXPECT_EQ(vcl::MapFontFamily("Schrift Ä"), QString::fromUtf8("Schrift Ä"));
}

TEST(FontTest, PointsArePixelsAt96Dpi) {
    // Pixels are points * 96 / 72, rounded: 8 gives 10.67 and so 11, and 10 gives 13.33 and so 13.
    // Size 0 counts as 8 points, -8 gives the same as 8, and both extremes end at the limit of
    // 2000; kMin is listed because its negation does not fit in 32 bits.
    const std::vector<std::pair<std::int32_t, int>> cases{{8, 11},  {9, 12},      {10, 13},
                                                          {12, 16}, {1, 1},       {0, 11},
                                                          {-8, 11}, {kMax, 2000}, {kMin, 2000}};
    for (const auto& [points, pixels] : cases) {
        EXPECT_EQ(vcl::FontPixelSize(points), pixels) << points;
    }
    vcl::TFont font;
    font.Size = 10;
    font.Style = {true, true, true};
    const QFont qfont = vcl::ToQFont(font);
    EXPECT_EQ(qfont.pixelSize(), 13);
    EXPECT_TRUE(qfont.bold());
    EXPECT_TRUE(qfont.italic());
    EXPECT_TRUE(qfont.underline());
}

TEST(PaintControlsTest, ControlClipIsTheBoundsInsideTheDevice) {
    struct Case {
        std::int32_t left, top, width, height;
        QRect clip;
    };
    const QRect device(0, 0, 100, 50);
    // The second case runs from -5 to -5 + 10 = 5 and from -3 to 7, which leaves QRect(0, 0, 5,
    // 7). Where left and width are both kMax, their sum wrapped in 32 bits would be -2, a false
    // right edge. In the last case the right edge is kMax - 1 and is cut to the device's 100.
    const std::vector<Case> cases{{10, 5, 20, 8, QRect(10, 5, 20, 8)},
                                  {-5, -3, 10, 10, QRect(0, 0, 5, 7)},
                                  {90, 45, 20, 20, QRect(90, 45, 10, 5)},
                                  {10, 5, -20, 8, QRect()},
                                  {10, 5, 20, 0, QRect()},
                                  {100, 0, 5, 5, QRect()},
                                  {kMax, kMax, kMax, kMax, QRect()},
                                  {kMin, kMin, kMax, kMax, QRect()},
                                  {kMin, 0, kMax, 10, QRect()},
                                  {-1, 0, kMax, 10, QRect(0, 0, 100, 10)}};
    for (const Case& c : cases) {
        vcl::TGraphicControl control(nullptr);
        control.Left = c.left;
        control.Top = c.top;
        control.Width = c.width;
        control.Height = c.height;
        // QRect compares its corners, so two empty rectangles can be unequal; a clip with nothing
        // visible must come back as exactly QRect().
        EXPECT_EQ(vcl::ControlClip(control, device), c.clip) << c.left << "," << c.width;
    }
}

// Draws a frame over a larger area than its own and leaves the canvas state changed.
class FrameControl : public vcl::TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // Gets one entry per Paint call with the canvas state found on entry, so a test can check both
    // how often a control was painted and what it was given.
    std::vector<std::string> seen;
    void Paint() override {
        seen.push_back(Canvas->Pen.Color.Hex() + " " + std::to_string(Canvas->Pen.Width) + " " +
                       Canvas->Brush.Color.Hex() + " " + Canvas->Font.Name);
        vcl::CanvasLock lock(*Canvas);
        // The frame lies five pixels outside the control, so with correct clipping its black
        // outline is cut away and just the white brush shows.
        Canvas->Rectangle(-5, -5, Width + 5, Height + 5);
        // These changes are left behind on purpose: if state carried over, the next control would
        // record yellow, 4, red and Courier New in its entry.
        Canvas->Pen.Color = vcl::clYellow;
        Canvas->Pen.Width = 4;
        Canvas->Brush.Color = vcl::clRed;
        Canvas->Font.Name = "Courier New";
    }
};

TEST(PaintControlsTest, EachControlAtItsPlaceClippedWithAFreshState) {
    vcl::TComponent owner(nullptr);
    auto* first = new FrameControl(&owner);
    first->Left = 1;
    first->Top = 1;
    first->Width = 3;
    first->Height = 2;
    auto* second = new FrameControl(&owner);
    second->Left = 5;
    second->Top = 2;
    second->Width = 4; // reaches beyond the image
    second->Height = 3;
    auto* hidden = new FrameControl(&owner);
    hidden->Width = -3;
    hidden->Height = 5;
    // PaintControls takes the image itself here. A Surface would keep its own painter active on
    // it, and an image can have one active painter at a time, so the rows are read by hand below.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(kBackground.R, kBackground.G, kBackground.B));
    const std::vector<vcl::TGraphicControl*> controls{first, second, hidden};
    vcl::PaintControls(image, controls);

    Picture picture;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            row += Surface::Letter(image.pixel(x, y));
        }
        picture.push_back(row);
    }
    EXPECT_EQ(picture,
              (Picture{"........", ".WWW....", ".WWW.WWW", ".....WWW", ".....WWW", "........"}));
    const std::string fresh = "#000000 1 #ffffff MS Sans Serif";
    EXPECT_EQ(first->seen, std::vector<std::string>{fresh});
    EXPECT_EQ(second->seen, std::vector<std::string>{fresh});
    EXPECT_EQ(hidden->seen, std::vector<std::string>{fresh}) << "painted, though nothing shows";
    // The control has a canvas just for the time of painting; a pointer kept afterwards would
    // outlast what it points to.
    EXPECT_EQ(first->Canvas, nullptr);
}

class ThrowingControl : public vcl::TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void Paint() override { throw std::runtime_error("paint failed"); }
};

// The painter belongs to the caller here, so the exception must pass through and the painter's
// state must still be put back on the way out.
TEST(PaintControlsTest, ExceptionFromPaintLeavesThePainterUsable) {
    vcl::TComponent owner(nullptr);
    auto* control = new ThrowingControl(&owner);
    control->Width = 2;
    control->Height = 2;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Green serves as a marker: it is not a painter's default pen colour, so finding it afterwards
    // shows that the caller's own pen is back and not merely a reset one.
    painter.setPen(Qt::green);
    const std::vector<vcl::TGraphicControl*> controls{control};
    EXPECT_THROW(vcl::PaintControls(painter, controls), std::runtime_error);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_FALSE(painter.hasClipping());
}

} // namespace
