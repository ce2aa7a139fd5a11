#include "QtCanvas.h"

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
#include <utility>

namespace vcl {

namespace {

// Anything this far out lies beyond every clip. Clamping to it keeps the product of two
// coordinates inside 64 bits and every coordinate inside Qt's int and float precision.
constexpr std::int64_t kCoordinateLimit = 1'000'000;
constexpr int kMaxFontPixels = 2'000;
constexpr std::size_t kFontCacheSize = 16;
constexpr std::int32_t kDefaultFontPoints = TFont{}.Size;

std::int64_t ClampCoordinate(std::int64_t value) {
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// Floor and ceiling of num / den for den > 0.
std::int64_t FloorDiv(std::int64_t num, std::int64_t den) {
    const std::int64_t quotient = num / den;
    return (num % den != 0 && num < 0) ? quotient - 1 : quotient;
}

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

// The pixels [from, to) of row `row` inside the ellipse inscribed in `box`: those whose
// centres lie inside. The middle row(s) always span the box and every row keeps its middle
// pixel(s), so the ellipse touches all four sides of its box however thin it is.
std::pair<std::int64_t, std::int64_t> EllipseSpan(const Box& box, std::int64_t row) {
    const std::int64_t width = box.Right - box.Left;
    const std::int64_t height = box.Bottom - box.Top;
    if (row == box.Top + (height - 1) / 2 || row == box.Top + height / 2) {
        return {box.Left, box.Right};
    }
    const double rx = static_cast<double>(width) / 2.0;
    const double ry = static_cast<double>(height) / 2.0;
    const double cx = static_cast<double>(box.Left) + rx;
    const double cy = static_cast<double>(box.Top) + ry;
    const double dy = (static_cast<double>(row) + 0.5 - cy) / ry;
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    std::int64_t from = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
    std::int64_t to = static_cast<std::int64_t>(std::floor(cx + half - 0.5)) + 1;
    from = std::clamp(std::min(from, box.Left + (width - 1) / 2), box.Left, box.Right);
    to = std::clamp(std::max(to, box.Left + width / 2 + 1), box.Left, box.Right);
    return {from, to};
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

QtCanvas::QtCanvas(QPainter& painter, TPoint origin, QRect clip)
    : painter_(painter), origin_(origin), clip_(clip) {
    ChooseFillPath();
}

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
    Pen = TPen{};
    Brush = TBrush{};
    Font = TFont{};
    penPos_ = {};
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
    if (box.Empty()) {
        return;
    }
    const Box inner = box.Inset(PenWidth());
    const QRgb pen = ToRgb(Pen.Color);
    const QRgb brush = ToRgb(Brush.Color);
    const std::int64_t firstRow = std::max<std::int64_t>(box.Top, clip_.top());
    const std::int64_t endRow =
        std::min<std::int64_t>(box.Bottom, std::int64_t{clip_.bottom()} + 1);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const auto [from, to] = EllipseSpan(box, row);
        if (!inner.Empty() && row >= inner.Top && row < inner.Bottom) {
            auto [innerFrom, innerTo] = EllipseSpan(inner, row);
            innerFrom = std::max(innerFrom, from);
            innerTo = std::min(innerTo, to);
            if (innerFrom < innerTo) {
                Fill(from, row, innerFrom, row + 1, pen);
                Fill(innerFrom, row, innerTo, row + 1, brush);
                Fill(innerTo, row, to, row + 1, pen);
                continue;
            }
        }
        Fill(from, row, to, row + 1, pen);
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

const QtCanvas::CachedFont& QtCanvas::CurrentFont() {
    for (const CachedFont& cached : fonts_) {
        if (cached.Size == Font.Size && cached.Style == Font.Style && cached.Name == Font.Name) {
            return cached;
        }
    }
    if (fonts_.size() >= kFontCacheSize) {
        fonts_.clear();
    }
    QFont font = ToQFont(Font);
    const QFontMetrics metrics(font);
    fonts_.push_back(CachedFont{Font.Name, Font.Size, Font.Style, font, metrics, metrics.ascent(),
                                metrics.height()});
    return fonts_.back();
}

TSize QtCanvas::TextExtent(const std::string& text) {
    const CachedFont& font = CurrentFont();
    const QString qtext = ToQString(text);
    return {font.Metrics.horizontalAdvance(qtext), font.Height};
}

void QtCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    const CachedFont& font = CurrentFont();
    const QString qtext = ToQString(text);
    const std::int64_t width = font.Metrics.horizontalAdvance(qtext);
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
    UsePainterClip();
    painter_.setFont(font.Font);
    painter_.setPen(ToQColor(Font.Color));
    painter_.drawText(QPoint(static_cast<int>(at.X), static_cast<int>(at.Y + font.Ascent)), qtext);
}

QRect ControlClip(const TGraphicControl& control, const QRect& device) {
    const std::int64_t left = std::max<std::int64_t>(control.Left, device.left());
    const std::int64_t top = std::max<std::int64_t>(control.Top, device.top());
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{control.Left} + control.Width, device.right() + 1);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{control.Top} + control.Height, device.bottom() + 1);
    if (right <= left || bottom <= top) {
        return {};
    }
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

void PaintControls(QPainter& painter, std::span<TGraphicControl* const> controls) {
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
    QtCanvas canvas(painter, {}, {});
    for (TGraphicControl* control : controls) {
        assert(control != nullptr && "null control in the paint list");
        canvas.Reset({control->Left, control->Top}, ControlClip(*control, deviceRect));
        control->PaintOn(canvas);
    }
}

void PaintControls(QImage& image, std::span<TGraphicControl* const> controls) {
    QPainter painter(&image);
    PaintControls(painter, controls);
}

} // namespace vcl
