#include <zolt/platform/qt/QtCanvas.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

namespace vcl {

namespace {

// Anything this far out lies beyond every clip. Clamping to it keeps the product of two
// coordinates inside 64 bits and every coordinate inside Qt's int and float precision.
constexpr std::int64_t kCoordinateLimit = 1'000'000;
constexpr int kMaxFontPixels = 2'000;
constexpr std::size_t kFontCacheSize = 16;
// The process-wide caches: fonts, texts per font, the longest text kept, and the largest
// glyph picture kept for one text (longer texts and larger pictures are drawn directly).
constexpr std::size_t kProcessFontCacheSize = 64;
constexpr std::size_t kTextsPerFont = 4096;
constexpr std::size_t kMaxCachedTextBytes = 256;
constexpr qint64 kMaxGlyphPicturePixels = 1 << 22;
const std::int32_t kDefaultFontPoints = TFont{}.Size;

std::int64_t ClampCoordinate(std::int64_t value) {
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// The ceiling of num / den for den > 0.
std::int64_t CeilDiv(std::int64_t num, std::int64_t den) {
    return -FloorDiv(-num, den);
}

struct Box {
    std::int64_t Left, Top, Right, Bottom; // right and bottom exclusive
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    // The box left inside a pen of width w drawn along its edges.
    Box Inset(std::int64_t w) const { return {Left + w, Top + w, Right - w, Bottom - w}; }
};

// The box between two corners; reversed corners are swapped, as the platform does for
// rectangles and ellipses.
template <class Point> Box BoxBetween(Point a, Point b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// GCC's and Clang's 128-bit integer: the ellipse's error terms outgrow 64 bits.
__extension__ using Int128 = __int128;

// The largest r with r * r <= v, for 0 <= v < 2^62.
std::int64_t FloorSqrt(std::int64_t v) {
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) {
        --r;
    }
    while ((r + 1) * (r + 1) <= v) {
        ++r;
    }
    return r;
}

// GDI's outline of the ellipse inscribed in a box of `width` by `height` pixels (both at
// least 3): a walk from the right end of the middle row (the lower one of two) down to the
// bottom, one pixel at a time in y, in x or in both, as an exact integer error term of the
// ellipse through the centres of the box's outermost pixels decides. Its points (X(), Y()),
// from the box's top left corner, make up the lower right quadrant; the other quadrants
// mirror it, x to width - 1 - x and y to height - 1 - y. The walk ends where it crosses the
// middle column, which leaves the tips of an ellipse that is tall for its width (3 by 8,
// 5 by 32, 7 by 72 and taller) short of the top and bottom rows, as GDI leaves them.
// A far clip need not cost a walk through every row before it: see SkipTowards.
class EllipseWalk {
public:
    EllipseWalk(std::int64_t width, std::int64_t height)
        : width_(width), height_(height), a_(width - 1), b_(height - 1), oddB_(b_ & 1),
          x_(width - 1), y_(height / 2) {
        MoveTo(y_, a_);
    }

    bool Done() const { return 2 * x_ < width_ - 1; }
    std::int64_t X() const { return x_; }
    std::int64_t Y() const { return y_; }
    bool AtStart() const { return x_ == width_ - 1 && y_ == height_ / 2; }

    void Step() {
        const Int128 e2 = 2 * err_;
        const bool stepY = e2 <= dy_;
        if (stepY) {
            ++y_;
            dy_ += 8 * a_ * a_;
            err_ += dy_;
        }
        // The error term always asks for one step or both (checked for every box up to
        // 2,000 pixels and thin ones up to 2,000,000); stepping in x regardless keeps the
        // walk finite beyond.
        if (e2 >= dx_ || !stepY) {
            --x_;
            dx_ += 8 * b_ * b_;
            err_ += dx_;
        }
    }

    // Moves on to the first point in row `row`, or in a row a little before it, with work
    // that does not grow with the distance; or ends the walk if it ends before that row.
    // Moves nowhere when that cannot be had cheaply.
    void SkipTowards(std::int64_t row);

private:
    // The skip works in doubled coordinates from the centre, in which the error term lives:
    // point (x, y) is (2x - a, 2y - b), and a row or column is 2 apart from the next. Row by
    // row the walk enters a row at some column, steps in x until a step in y is allowed
    // (Allowed below), and leaves the row straight down or, where the ellipse asks for it
    // (Inward below), diagonally; the error term is F at the diagonal neighbour.

    // Below 0 inside the ellipse, above 0 outside.
    Int128 F(Int128 x, Int128 y) const {
        return b_ * b_ * x * x + a_ * a_ * y * y - a_ * a_ * b_ * b_;
    }
    bool Allowed(Int128 x, Int128 y) const { return F(x - 2, y + 2) + F(x - 2, y) <= 0; }
    bool Inward(Int128 x, Int128 y) const { return F(x - 2, y + 2) + F(x, y + 2) >= 0; }
    // Columns lie at x of a's parity.
    Int128 OnColumn(Int128 x, bool up) const {
        return ((x - a_) & 1) == 0 ? x : (up ? x + 1 : x - 1);
    }
    // The rightmost column from which row y may be left, or -1 if none may.
    Int128 LastInRow(Int128 y) const {
        const Int128 rest = 2 * a_ * a_ * b_ * b_ - a_ * a_ * ((y + 2) * (y + 2) + y * y);
        if (rest < 0) {
            return -1;
        }
        const Int128 reach = FloorSqrt(static_cast<std::int64_t>(rest / (2 * b_ * b_)));
        const Int128 x = OnColumn(2 + reach, false);
        return x >= 2 - reach ? x : -1;
    }
    // The leftmost column from 1 on that leaves row y diagonally.
    Int128 FirstInward(Int128 y) const {
        const Int128 need = a_ * a_ * (b_ * b_ - (y + 2) * (y + 2)) - b_ * b_;
        if (need <= 0) {
            return OnColumn(1, true);
        }
        const auto square = static_cast<std::int64_t>((need + b_ * b_ - 1) / (b_ * b_));
        std::int64_t root = FloorSqrt(square);
        root += root * root < square ? 1 : 0;
        return OnColumn(1 + root, true);
    }
    // The column at which the walk enters the next row, y + 2, if it entered row y at
    // column x; -1 if it ends in row y.
    Int128 NextRow(Int128 x, Int128 y) const {
        const Int128 leave = std::min(x, LastInRow(y));
        if (leave < 0 || !Allowed(leave, y)) {
            return -1;
        }
        const Int128 next = Inward(leave, y) ? leave - 2 : leave;
        return next >= 0 ? next : -1;
    }
    // Puts the walk at its entry into row `row` at doubled column x.
    void MoveTo(std::int64_t row, Int128 x);

    std::int64_t width_;
    std::int64_t height_;
    Int128 a_;
    Int128 b_;
    Int128 oddB_;
    std::int64_t x_;
    std::int64_t y_;
    // The change of the error term by the next step in x and in y, and the error term.
    Int128 dx_ = 0;
    Int128 dy_ = 0;
    Int128 err_ = 0;
};

void EllipseWalk::MoveTo(std::int64_t row, Int128 x) {
    x_ = static_cast<std::int64_t>((x + a_) / 2);
    y_ = row;
    // The walk's state depends only on how many steps it has taken in x and in y.
    const Int128 i = width_ - 1 - x_;
    const Int128 j = y_ - height_ / 2;
    const Int128 dx0 = 4 * (1 - a_) * b_ * b_;
    const Int128 dy0 = 4 * (oddB_ + 1) * a_ * a_;
    dx_ = dx0 + 8 * b_ * b_ * i;
    dy_ = dy0 + 8 * a_ * a_ * j;
    err_ = dx0 + dy0 + oddB_ * a_ * a_ + i * dx0 + 4 * b_ * b_ * i * (i + 1) + j * dy0 +
           4 * a_ * a_ * j * (j + 1);
}

void EllipseWalk::SkipTowards(std::int64_t row) {
    // Walking a few dozen rows costs less than skipping them.
    constexpr std::int64_t kWalkRows = 64;
    if (Done() || row - y_ <= kWalkRows) {
        return;
    }
    // Two walks that enter the same row at different columns keep their order, and once they
    // meet they stay together. So start two walks a little before `row` where the walk itself
    // may enter at the most: no further right than the last column that may leave the row
    // before, nor further left than one column inside the first that leaves it diagonally.
    // Where they meet, the walk runs too; they meet within a row or two, or else start
    // further back.
    for (std::int64_t back = 4; row - back > y_; back *= 4) {
        const std::int64_t start = row - back;
        const Int128 before = 2 * Int128{start - 1} - b_;
        const Int128 last = LastInRow(before);
        Int128 right = std::min(a_, last);
        Int128 left = std::min(FirstInward(before) - 2, last);
        for (std::int64_t y = start; y <= row && left >= 0 && right >= 0; ++y) {
            if (left == right) {
                MoveTo(y, left);
                return;
            }
            const Int128 doubledY = 2 * Int128{y} - b_;
            left = NextRow(left, doubledY);
            right = NextRow(right, doubledY);
        }
        if (right < 0) {
            // Even the rightmost walk has ended: so has the walk.
            x_ = -1;
            return;
        }
    }
}

// The first row of an ellipse walk (see above) in which the row of the lower half or its
// mirror in the upper half lies in rows [from, to), for a box `height` high from row `top`;
// `height` if there is none.
std::int64_t FirstWalkRowIn(std::int64_t top, std::int64_t height, std::int64_t from,
                            std::int64_t to) {
    const std::int64_t middle = height / 2;
    std::int64_t first = height;
    const std::int64_t lower = std::max(middle, from - top);
    if (lower < to - top) {
        first = lower;
    }
    const std::int64_t upper = std::max(middle, top + height - to);
    if (upper < top + height - from) {
        first = std::min(first, upper);
    }
    return first;
}

// Walks the pixels of a one-pixel line along its major axis, end point excluded, but only
// the steps whose major coordinate lies in [clipFrom, clipTo). Reports each run of pixels
// with the same minor coordinate as (major first, major last + 1, minor).
template <typename Run>
void WalkLine(std::int64_t major0, std::int64_t minor0, std::int64_t dMajor, std::int64_t dMinor,
              std::int64_t clipFrom, std::int64_t clipTo, Run run) {
    const std::int64_t steps = std::abs(dMajor);
    const std::int64_t direction = dMajor > 0 ? 1 : -1;
    std::int64_t first = direction > 0 ? clipFrom - major0 : major0 - clipTo + 1;
    std::int64_t last = direction > 0 ? clipTo - major0 : major0 - clipFrom + 1;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps);
    if (first >= last) {
        return;
    }
    // Minor offset of step i: i * dMinor / steps rounded to the nearest, a half towards the
    // smaller coordinate whichever way the line runs, so a line and its reverse share pixels.
    auto minorAt = [&](std::int64_t i) {
        return minor0 + CeilDiv(2 * i * dMinor - steps, 2 * steps);
    };
    std::int64_t runStart = first;
    std::int64_t runMinor = minorAt(first);
    auto flush = [&](std::int64_t end) {
        const std::int64_t a = major0 + direction * runStart;
        const std::int64_t b = major0 + direction * (end - 1);
        run(std::min(a, b), std::max(a, b) + 1, runMinor);
    };
    for (std::int64_t i = first + 1; i < last; ++i) {
        const std::int64_t minor = minorAt(i);
        if (minor != runMinor) {
            flush(i);
            runStart = i;
            runMinor = minor;
        }
    }
    flush(last);
}

} // namespace

int FontPixelSize(std::int32_t points) {
    // A negative size means the same height to the platform; zero means its default.
    std::int64_t size = std::abs(std::int64_t{points});
    if (size == 0) {
        size = kDefaultFontPoints;
    }
    const std::int64_t pixels = (size * 96 + 36) / 72;
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kMaxFontPixels));
}

QFont ToQFont(const TFont& font) {
    QFont result(MapFontFamily(font.Name));
    result.setPixelSize(FontPixelSize(font.Size));
    result.setBold(font.Style.Bold);
    result.setItalic(font.Style.Italic);
    result.setUnderline(font.Style.Underline);
    result.setKerning(false);
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

struct QtCanvas::CachedText {
    int Advance = 0;
    // Whether Glyphs holds the text's pixels yet, and whether they are too many to keep.
    bool HasGlyphs = false;
    bool TooLarge = false;
    // The pixels the glyphs set, as runs [From, To) of a row, from the text's top left.
    struct Run {
        int Row;
        int From;
        int To;
    };
    std::vector<Run> Glyphs;
};

struct QtCanvas::CachedFont {
    std::string Name;
    std::int32_t Size;
    TFontStyles Style;
    QFont Font;
    QFontMetrics Metrics;
    int Ascent;
    int Height;
    std::unordered_map<std::string, CachedText> Texts;
};

QtCanvas::QtCanvas(QPainter& painter, TPoint origin, QRect clip, TextDrawing textDrawing)
    : painter_(painter), origin_(origin), clip_(clip), textDrawing_(textDrawing) {
    ChooseFillPath();
}

QtCanvas::~QtCanvas() = default;

void QtCanvas::ChooseFillPath() {
    directBits_ = nullptr;
    QPaintDevice* device = painter_.device();
    if (!painter_.isActive() || device == nullptr || device->devType() != QInternal::Image ||
        painter_.hasClipping() || !painter_.transform().isIdentity() || painter_.opacity() != 1.0 ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied) {
        directBits_ = image->bits();
        directStride_ = image->bytesPerLine();
    }
}

void QtCanvas::Reset(TPoint origin, QRect clip) {
    origin_ = origin;
    clip_ = clip;
    ResetDrawingState();
    if (painterClipped_) {
        painter_.setClipping(false);
        painterClipped_ = false;
    }
    ChooseFillPath();
}

QtCanvas::DevicePoint QtCanvas::ToDevice(std::int32_t x, std::int32_t y) const {
    return {ClampCoordinate(std::int64_t{x} + origin_.X),
            ClampCoordinate(std::int64_t{y} + origin_.Y)};
}

std::int64_t QtCanvas::PenWidth() const {
    // Widths below 1 draw the thinnest line, as on the platform.
    return std::clamp<std::int64_t>(Pen.Width, 1, kCoordinateLimit);
}

void QtCanvas::Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    QRgb color) {
    left = std::max<std::int64_t>(left, clip_.left());
    top = std::max<std::int64_t>(top, clip_.top());
    right = std::min<std::int64_t>(right, std::int64_t{clip_.right()} + 1);
    bottom = std::min<std::int64_t>(bottom, std::int64_t{clip_.bottom()} + 1);
    if (right <= left || bottom <= top) {
        return;
    }
    if (directBits_ != nullptr) {
        const auto count = static_cast<std::size_t>(right - left);
        for (std::int64_t y = top; y < bottom; ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(directBits_ + y * directStride_) + left, count,
                        color);
        }
        return;
    }
    painter_.fillRect(QRect(static_cast<int>(left), static_cast<int>(top),
                            static_cast<int>(right - left), static_cast<int>(bottom - top)),
                      QColor::fromRgb(color));
}

void QtCanvas::UsePainterClip() {
    if (!painterClipped_) {
        painter_.setClipRect(clip_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painterClipped_ = true;
    }
}

void QtCanvas::ThinLine(DevicePoint from, DevicePoint to, QRgb color) {
    const std::int64_t dx = to.X - from.X;
    const std::int64_t dy = to.Y - from.Y;
    if (dx == 0 && dy == 0) {
        return;
    }
    if (std::abs(dx) >= std::abs(dy)) {
        WalkLine(from.X, from.Y, dx, dy, clip_.left(), std::int64_t{clip_.right()} + 1,
                 [&](std::int64_t x1, std::int64_t x2, std::int64_t y) {
                     Fill(x1, y, x2, y + 1, color);
                 });
    } else {
        WalkLine(from.Y, from.X, dy, dx, clip_.top(), std::int64_t{clip_.bottom()} + 1,
                 [&](std::int64_t y1, std::int64_t y2, std::int64_t x) {
                     Fill(x, y1, x + 1, y2, color);
                 });
    }
}

void QtCanvas::FillPolygon(std::span<const DevicePoint> vertices, QRgb color) {
    // A pixel is inside when its top-left corner is, by the alternate rule, with the left
    // and top edges inside and the right and bottom edges outside.
    const std::size_t count = vertices.size();
    std::int64_t top = kCoordinateLimit;
    std::int64_t bottom = -kCoordinateLimit;
    for (const DevicePoint& p : vertices) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    const std::int64_t firstRow = std::max<std::int64_t>(top, clip_.top());
    const std::int64_t endRow = std::min<std::int64_t>(bottom, std::int64_t{clip_.bottom()} + 1);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        crossings_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const DevicePoint p = vertices[i];
            const DevicePoint q = vertices[(i + 1) % count];
            if (row < std::min(p.Y, q.Y) || row >= std::max(p.Y, q.Y)) {
                continue;
            }
            std::int64_t den = q.Y - p.Y;
            std::int64_t num = p.X * den + (row - p.Y) * (q.X - p.X);
            if (den < 0) {
                den = -den;
                num = -num;
            }
            crossings_.push_back(CeilDiv(num, den));
        }
        std::sort(crossings_.begin(), crossings_.end());
        for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
            Fill(crossings_[i], row, crossings_[i + 1], row + 1, color);
        }
    }
}

void QtCanvas::WideSegment(DevicePoint from, DevicePoint to, std::int64_t width, QRgb color) {
    const std::int64_t dx = to.X - from.X;
    const std::int64_t dy = to.Y - from.Y;
    // Across the line the pen reaches width / 2 pixels to the left or top and the rest to
    // the right or bottom; along it the round ends cover the end points.
    if (dy == 0) {
        const std::int64_t top = from.Y - width / 2;
        Fill(std::min(from.X, to.X), top, std::max(from.X, to.X), top + width, color);
        return;
    }
    if (dx == 0) {
        const std::int64_t left = from.X - width / 2;
        Fill(left, std::min(from.Y, to.Y), left + width, std::max(from.Y, to.Y), color);
        return;
    }
    // A slanted segment is the quadrilateral between its two sides, each moved out from the
    // line by half the pen's extent on that axis, rounded to whole pixels: the side facing
    // the smaller coordinates gets the rounded-down half, the other the rounded-up half.
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const double across = static_cast<double>(width) * static_cast<double>(std::abs(dy)) / length;
    const double down = static_cast<double>(width) * static_cast<double>(std::abs(dx)) / length;
    auto round = [](double v) { return static_cast<std::int64_t>(std::floor(v + 0.5)); };
    DevicePoint narrow{round(across / 2), round(down / 2)};
    DevicePoint wide{round((across + 1) / 2), round((down + 1) / 2)};
    if (dx < 0) {
        narrow.Y = -narrow.Y;
        wide.Y = -wide.Y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        narrow.X = -narrow.X;
        wide.X = -wide.X;
    }
    const std::array<DevicePoint, 4> quad{DevicePoint{from.X - narrow.X, from.Y + narrow.Y},
                                          DevicePoint{from.X + wide.X, from.Y - wide.Y},
                                          DevicePoint{to.X + wide.X, to.Y - wide.Y},
                                          DevicePoint{to.X - narrow.X, to.Y + narrow.Y}};
    FillPolygon(quad, color);
}

void QtCanvas::PenDot(DevicePoint centre, std::int64_t width, QRgb color) {
    // The round end of a wide pen: the pixels of its width-by-width box whose centres lie
    // within a circle a tenth of a pixel smaller than the box. That is the platform's dot
    // pixel for pixel up to pens 15 pixels wide; wider ones may differ at the rim.
    const std::int64_t left = centre.X - width / 2;
    const std::int64_t top = centre.Y - width / 2;
    const double radius = static_cast<double>(width) / 2.0 - 0.1;
    const std::int64_t firstRow = std::max<std::int64_t>(top, clip_.top());
    const std::int64_t endRow =
        std::min<std::int64_t>(top + width, std::int64_t{clip_.bottom()} + 1);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const double dy = static_cast<double>(row - top) + 0.5 - static_cast<double>(width) / 2;
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        // Pixel i of the row is in when |i + 0.5 - width / 2| <= half.
        const double centreX = static_cast<double>(width) / 2 - 0.5;
        const auto from = static_cast<std::int64_t>(std::ceil(centreX - half));
        const auto to = static_cast<std::int64_t>(std::floor(centreX + half)) + 1;
        if (from < to) {
            Fill(left + from, row, left + to, row + 1, color);
        }
    }
}

void QtCanvas::WideOutline(std::span<const DevicePoint> vertices, QRgb color) {
    const std::int64_t width = PenWidth();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        WideSegment(vertices[i], vertices[(i + 1) % vertices.size()], width, color);
        PenDot(vertices[i], width, color);
    }
}

void QtCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (clip_.isEmpty()) {
        return;
    }
    const Box box = BoxBetween(ToDevice(x1, y1), ToDevice(x2, y2));
    if (box.Empty()) {
        return;
    }
    const QRgb pen = ToRgb(Pen.Color);
    if (PenWidth() > 1) {
        // The outline runs through the outermost pixels of the box, the pen centred on it.
        Fill(box.Left, box.Top, box.Right, box.Bottom, ToRgb(Brush.Color));
        const std::array<DevicePoint, 4> corners{
            DevicePoint{box.Left, box.Top}, DevicePoint{box.Right - 1, box.Top},
            DevicePoint{box.Right - 1, box.Bottom - 1}, DevicePoint{box.Left, box.Bottom - 1}};
        WideOutline(corners, pen);
        return;
    }
    // A thin pen leaves a box of a single pixel out altogether.
    if (box.Right - box.Left == 1 && box.Bottom - box.Top == 1) {
        return;
    }
    const Box inner = box.Inset(1);
    if (inner.Empty() || Pen.Color == Brush.Color) {
        Fill(box.Left, box.Top, box.Right, box.Bottom, pen);
        return;
    }
    Fill(box.Left, box.Top, box.Right, inner.Top, pen);
    Fill(box.Left, inner.Bottom, box.Right, box.Bottom, pen);
    Fill(box.Left, inner.Top, inner.Left, inner.Bottom, pen);
    Fill(inner.Right, inner.Top, box.Right, inner.Bottom, pen);
    Fill(inner.Left, inner.Top, inner.Right, inner.Bottom, ToRgb(Brush.Color));
}

void QtCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (clip_.isEmpty()) {
        return;
    }
    const Box box = BoxBetween(ToDevice(x1, y1), ToDevice(x2, y2));
    const std::int64_t width = box.Right - box.Left;
    const std::int64_t height = box.Bottom - box.Top;
    // GDI draws an ellipse less than three pixels wide or high as its box.
    if (width < 3 || height < 3) {
        Rectangle(x1, y1, x2, y2);
        return;
    }
    const std::int64_t penWidth = PenWidth();
    if (box.Right + penWidth <= clip_.left() || box.Left - penWidth > clip_.right() ||
        box.Bottom + penWidth <= clip_.top() || box.Top - penWidth > clip_.bottom()) {
        return;
    }
    // GDI draws the ellipse as the polygon through its outline points: the brush fills each
    // row between the outline's left and right runs, and the pen draws the outline.
    const QRgb pen = ToRgb(Pen.Color);
    const QRgb brush = ToRgb(Brush.Color);
    const bool widePen = penWidth > 1;
    const std::int64_t clipTop = clip_.top();
    const std::int64_t clipBottom = std::int64_t{clip_.bottom()} + 1;
    // Row `y` of the lower half and its mirror in the upper half hold the outline points
    // [from, to] on the right, mirrored on the left. A wide pen draws the outline later.
    auto drawRows = [&](std::int64_t y, std::int64_t from, std::int64_t to) {
        const std::int64_t innerRight = box.Left + from;
        const std::int64_t innerLeft = box.Right - 1 - from;
        auto drawRow = [&](std::int64_t row) {
            if (row < clipTop || row >= clipBottom) {
                return;
            }
            if (innerLeft + 1 < innerRight) {
                Fill(innerLeft + 1, row, innerRight, row + 1, brush);
            }
            if (!widePen) {
                Fill(box.Right - 1 - to, row, innerLeft + 1, row + 1, pen);
                Fill(innerRight, row, box.Left + to + 1, row + 1, pen);
            }
        };
        const std::int64_t lower = box.Top + y;
        const std::int64_t upper = box.Bottom - 1 - y;
        drawRow(lower);
        if (upper != lower) {
            drawRow(upper);
        }
    };
    EllipseWalk walk(width, height);
    walk.SkipTowards(FirstWalkRowIn(box.Top, height, clipTop, clipBottom));
    std::int64_t runRow = -1;
    std::int64_t runFrom = 0;
    std::int64_t runTo = 0;
    for (; !walk.Done(); walk.Step()) {
        if (walk.Y() != runRow) {
            if (runRow >= 0) {
                drawRows(runRow, runFrom, runTo);
            }
            runRow = -1;
            // Later rows lie further out still.
            if (box.Top + walk.Y() >= clipBottom && box.Bottom - 1 - walk.Y() < clipTop) {
                break;
            }
            runRow = walk.Y();
            runTo = walk.X();
        }
        runFrom = walk.X();
    }
    if (runRow >= 0) {
        drawRows(runRow, runFrom, runTo);
    }
    if (widePen) {
        WideEllipseOutline({box.Left, box.Top}, {box.Right, box.Bottom}, pen);
    }
}

void QtCanvas::WideEllipseOutline(DevicePoint topLeft, DevicePoint bottomRight, QRgb color) {
    const std::int64_t width = PenWidth();
    // A dot reaches half the pen's width from its point, a segment between neighbouring
    // points one pixel more: points outside this box add nothing to the clip.
    const std::int64_t reach = width / 2 + 2;
    const Box near{clip_.left() - reach, clip_.top() - reach, clip_.right() + 1 + reach,
                   clip_.bottom() + 1 + reach};
    auto isNear = [&](DevicePoint p) {
        return p.X >= near.Left && p.X < near.Right && p.Y >= near.Top && p.Y < near.Bottom;
    };
    // Whether the dot at p covers the whole clip, as a pen far wider than the clip can.
    auto coversClip = [&](DevicePoint p) {
        const double half = static_cast<double>(width) / 2.0;
        const double radius = half - 0.1;
        const auto dotLeft = p.X - width / 2;
        const auto dotTop = p.Y - width / 2;
        const double centreX = static_cast<double>(dotLeft) + half;
        const double centreY = static_cast<double>(dotTop) + half;
        const double dx = std::max(std::abs(clip_.left() + 0.5 - centreX),
                                   std::abs(clip_.right() + 0.5 - centreX));
        const double dy = std::max(std::abs(clip_.top() + 0.5 - centreY),
                                   std::abs(clip_.bottom() + 0.5 - centreY));
        return dx * dx + dy * dy <= radius * radius;
    };
    auto segment = [&](DevicePoint from, DevicePoint to) {
        if (isNear(from) || isNear(to)) {
            WideSegment(from, to, width, color);
        }
    };
    // The pen runs along the polygon through the walk's points and their mirror images: each
    // point joins the one before it in its quadrant, and the quadrants join at the ends of
    // the middle row(s) and at the tips. (A segment draws the same either way round.)
    EllipseWalk walk(bottomRight.X - topLeft.X, bottomRight.Y - topLeft.Y);
    walk.SkipTowards(FirstWalkRowIn(topLeft.Y, bottomRight.Y - topLeft.Y, near.Top, near.Bottom) -
                     1);
    std::array<DevicePoint, 4> previous{};
    bool previousNear = false;
    bool first = true;
    for (; !walk.Done(); walk.Step()) {
        const DevicePoint lowerRight{topLeft.X + walk.X(), topLeft.Y + walk.Y()};
        const DevicePoint upperLeft{bottomRight.X - 1 - walk.X(), bottomRight.Y - 1 - walk.Y()};
        const std::array<DevicePoint, 4> points{lowerRight, DevicePoint{upperLeft.X, lowerRight.Y},
                                                upperLeft, DevicePoint{lowerRight.X, upperLeft.Y}};
        const bool anyNear = std::any_of(points.begin(), points.end(), isNear);
        if (anyNear || previousNear) {
            for (std::size_t q = 0; q < points.size(); ++q) {
                if (isNear(points[q])) {
                    if (coversClip(points[q])) {
                        Fill(clip_.left(), clip_.top(), std::int64_t{clip_.right()} + 1,
                             std::int64_t{clip_.bottom()} + 1, color);
                        return;
                    }
                    PenDot(points[q], width, color);
                }
                if (!first) {
                    segment(previous[q], points[q]);
                }
            }
        }
        if (walk.AtStart()) {
            segment(points[0], points[3]);
            segment(points[1], points[2]);
        }
        previous = points;
        previousNear = anyNear;
        first = false;
        // Later points lie further out still.
        if (lowerRight.Y >= near.Bottom && upperLeft.Y < near.Top) {
            return;
        }
    }
    if (!first) {
        segment(previous[0], previous[1]);
        segment(previous[2], previous[3]);
    }
}

void QtCanvas::Polygon(std::span<const TPoint> points) {
    if (clip_.isEmpty() || points.size() < 2) {
        return;
    }
    const std::size_t count = points.size();
    vertices_.clear();
    for (const TPoint& point : points) {
        vertices_.push_back(ToDevice(point.X, point.Y));
    }

    FillPolygon(vertices_, ToRgb(Brush.Color));
    // Outline: a thin pen draws every edge as a line without its end point, which the next
    // edge draws; a wide pen joins its edges round.
    const QRgb pen = ToRgb(Pen.Color);
    if (PenWidth() > 1) {
        WideOutline(vertices_, pen);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        ThinLine(vertices_[i], vertices_[(i + 1) % count], pen);
    }
}

void QtCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    penPos_ = {x, y};
}

void QtCanvas::LineTo(std::int32_t x, std::int32_t y) {
    const DevicePoint from = ToDevice(penPos_.X, penPos_.Y);
    penPos_ = {x, y};
    if (clip_.isEmpty()) {
        return;
    }
    const DevicePoint to = ToDevice(x, y);
    const QRgb pen = ToRgb(Pen.Color);
    if (PenWidth() == 1) {
        ThinLine(from, to, pen);
        return;
    }
    // A wide line has round ends; even one of no length leaves its dot.
    WideSegment(from, to, PenWidth(), pen);
    PenDot(from, PenWidth(), pen);
    PenDot(to, PenWidth(), pen);
}

QtCanvas::CachedFont& QtCanvas::CurrentFont() {
    // Never destroyed: fonts must not be freed after the application at exit.
    static auto* const processFonts = new std::vector<std::unique_ptr<CachedFont>>();
    const bool cached = textDrawing_ == TextDrawing::Cached;
    std::vector<std::unique_ptr<CachedFont>>& fonts = cached ? *processFonts : fonts_;
    for (const std::unique_ptr<CachedFont>& font : fonts) {
        if (font->Size == Font.Size && font->Style == Font.Style && font->Name == Font.Name) {
            return *font;
        }
    }
    if (fonts.size() >= (cached ? kProcessFontCacheSize : kFontCacheSize)) {
        fonts.clear();
    }
    QFont font = ToQFont(Font);
    const QFontMetrics metrics(font);
    fonts.push_back(std::make_unique<CachedFont>(CachedFont{
        Font.Name, Font.Size, Font.Style, font, metrics, metrics.ascent(), metrics.height(), {}}));
    return *fonts.back();
}

QtCanvas::CachedText& QtCanvas::Text(CachedFont& font, const std::string& text) {
    const auto found = font.Texts.find(text);
    if (found != font.Texts.end()) {
        return found->second;
    }
    if (font.Texts.size() >= kTextsPerFont) {
        font.Texts.clear();
    }
    CachedText entry;
    entry.Advance = font.Metrics.horizontalAdvance(ToQString(text));
    return font.Texts.emplace(text, std::move(entry)).first->second;
}

TSize QtCanvas::TextExtent(const std::string& text) {
    CachedFont& font = CurrentFont();
    if (textDrawing_ == TextDrawing::Cached && text.size() <= kMaxCachedTextBytes) {
        return {Text(font, text).Advance, font.Height};
    }
    return {font.Metrics.horizontalAdvance(ToQString(text)), font.Height};
}

bool QtCanvas::DrawGlyphs(CachedFont& font, CachedText& text, const std::string& chars,
                          DevicePoint at) {
    if (text.TooLarge) {
        return false;
    }
    if (!text.HasGlyphs) {
        // The text drawn white on black the way TextOut would draw it, with room all round
        // for glyphs that reach beyond their advance or the line.
        const QString qtext = ToQString(chars);
        const int pad = font.Height + 2;
        const QRect box =
            font.Metrics.boundingRect(qtext)
                .united(QRect(0, -font.Ascent, std::max(text.Advance, 1), std::max(font.Height, 1)))
                .adjusted(-pad, -pad, pad, pad);
        if (qint64{box.width()} * box.height() > kMaxGlyphPicturePixels) {
            text.TooLarge = true;
            return false;
        }
        QImage picture(box.size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font.Font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(-box.left(), -box.top()), qtext);
        painter.end();
        const QRgb black = QColor(Qt::black).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            const int rowFromTop = font.Ascent + box.top() + y;
            for (int x = 0; x < picture.width();) {
                if (row[x] == black) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < picture.width() && row[x] != black) {
                    ++x;
                }
                text.Glyphs.push_back({rowFromTop, box.left() + from, box.left() + x});
            }
        }
        text.HasGlyphs = true;
    }
    const QRgb color = ToRgb(Font.Color);
    for (const CachedText::Run& run : text.Glyphs) {
        Fill(at.X + run.From, at.Y + run.Row, at.X + run.To, at.Y + run.Row + 1, color);
    }
    return true;
}

TRect QtCanvas::ClipRect() const {
    if (clip_.isEmpty()) {
        return {};
    }
    // A clip that is not empty lies inside the control, so its client coordinates fit.
    const auto client = [](std::int64_t device, std::int32_t origin) {
        return Wrap32(device - origin);
    };
    return {client(clip_.left(), origin_.X), client(clip_.top(), origin_.Y),
            client(std::int64_t{clip_.right()} + 1, origin_.X),
            client(std::int64_t{clip_.bottom()} + 1, origin_.Y)};
}

void QtCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    CachedFont& font = CurrentFont();
    CachedText* cached = textDrawing_ == TextDrawing::Cached && text.size() <= kMaxCachedTextBytes
                             ? &Text(font, text)
                             : nullptr;
    const std::int64_t width =
        cached ? cached->Advance : font.Metrics.horizontalAdvance(ToQString(text));
    // The platform leaves the pen just behind the text it wrote.
    penPos_ = {Wrap32(std::int64_t{x} + width), y};
    if (clip_.isEmpty()) {
        return;
    }
    const DevicePoint at = ToDevice(x, y);
    const Box extent{at.X, at.Y, at.X + width, at.Y + font.Height};
    const Box clip{clip_.left(), clip_.top(), std::int64_t{clip_.right()} + 1,
                   std::int64_t{clip_.bottom()} + 1};
    if (extent.Empty() || extent.Right <= clip.Left || extent.Left >= clip.Right ||
        extent.Bottom <= clip.Top || extent.Top >= clip.Bottom) {
        return;
    }
    Fill(extent.Left, extent.Top, extent.Right, extent.Bottom, ToRgb(Brush.Color));
    // Glyph pixels are filled like any other shape where rows are written directly; other
    // devices get them from the painter.
    if (cached != nullptr && directBits_ != nullptr && DrawGlyphs(font, *cached, text, at)) {
        return;
    }
    UsePainterClip();
    painter_.setFont(font.Font);
    painter_.setPen(ToQColor(Font.Color));
    painter_.drawText(QPoint(static_cast<int>(at.X), static_cast<int>(at.Y + font.Ascent)),
                      ToQString(text));
}

QRect ControlClip(const TGraphicControl& control, const QRect& device) {
    const TRect bounds = BoundsOnDevice(
        control, {device.left(), device.top(), device.right() + 1, device.bottom() + 1});
    if (bounds == TRect{}) {
        return {};
    }
    return QRect(QPoint(bounds.Left, bounds.Top), QPoint(bounds.Right - 1, bounds.Bottom - 1));
}

void PaintControls(QPainter& painter, std::span<TGraphicControl* const> controls,
                   TextDrawing textDrawing) {
    if (!painter.isActive()) {
        return;
    }
    struct RestoreOnExit {
        QPainter& painter;
        ~RestoreOnExit() { painter.restore(); }
    };
    painter.save();
    const RestoreOnExit restore{painter};
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QPaintDevice* device = painter.device();
    const QRect deviceRect(0, 0, device->width(), device->height());
    QtCanvas canvas(painter, {}, {}, textDrawing);
    for (TGraphicControl* control : controls) {
        assert(control != nullptr && "null control in the paint list");
        canvas.Reset({control->Left, control->Top}, ControlClip(*control, deviceRect));
        control->PaintOn(canvas);
    }
}

void PaintControls(QImage& image, std::span<TGraphicControl* const> controls,
                   TextDrawing textDrawing) {
    QPainter painter(&image);
    PaintControls(painter, controls, textDrawing);
}

} // namespace vcl
