#pragma once

#include <zolt/platform/Canvas.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/qt/QtConversions.h>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class QImage;
class QPainter;

namespace vcl {

/// Pixel height of a font size in points on a 96 dpi screen (at least 1 pixel).
int FontPixelSize(std::int32_t points);
/// The QFont for a platform font: mapped family, pixel size, styles, no antialiasing.
QFont ToQFont(const TFont& font);

/// A canvas drawing through a QPainter that is active on its device, with the platform's
/// pixel rules (see TCanvas): pixel for pixel what GDI draws, text aside, as the referee
/// test under wine checks. A pen wider than 1 pixel is centred on the outline with round
/// ends and joins. Client point (0,0) lies at `origin` on the device and every
/// primitive is clipped to `clip` (device pixels). Antialiasing is never used. Text needs a
/// QGuiApplication. Drawing text or a pen wider than 1 pixel replaces the painter's clip
/// with `clip`, so the painter should be reserved for this canvas while it draws.
///
/// Text is shaped once per process: a cache keyed by font and text keeps each text's width
/// and, on 32-bit images, the pixels its glyphs set, which later paints fill like any other
/// shape (pixel for pixel what QPainter::drawText sets). TextDrawing::Direct shapes and
/// draws every text through the painter, with fonts looked up per canvas, as a reference
/// for tests and benchmarks. Fonts and texts are cached for the GUI thread, where all
/// painting with fonts happens.
enum class TextDrawing { Cached, Direct };

class QtCanvas final : public TCanvas {
public:
    QtCanvas(QPainter& painter, TPoint origin, QRect clip,
             TextDrawing textDrawing = TextDrawing::Cached);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    /// Moves the canvas to another control, as a new paint brings a new device context: new
    /// origin and clip, and the initial drawing state (TCanvas::ResetDrawingState).
    void Reset(TPoint origin, QRect clip);

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(std::span<const TPoint> points) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    TRect ClipRect() const override;

private:
    struct DevicePoint {
        std::int64_t X;
        std::int64_t Y;
    };
    struct CachedFont;
    struct CachedText;

    DevicePoint ToDevice(std::int32_t x, std::int32_t y) const;
    std::int64_t PenWidth() const;
    void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              QRgb color);
    void ThinLine(DevicePoint from, DevicePoint to, QRgb color);
    void FillPolygon(std::span<const DevicePoint> vertices, QRgb color);
    void WideSegment(DevicePoint from, DevicePoint to, std::int64_t width, QRgb color);
    void PenDot(DevicePoint centre, std::int64_t width, QRgb color);
    void WideOutline(std::span<const DevicePoint> vertices, QRgb color);
    void WideEllipseOutline(DevicePoint topLeft, DevicePoint bottomRight, QRgb color);
    void UsePainterClip();
    void ChooseFillPath();
    CachedFont& CurrentFont();
    CachedText& Text(CachedFont& font, const std::string& text);
    /// Fills the pixels the text's glyphs set at `at` (its top left); false when the text is
    /// too large to keep them.
    bool DrawGlyphs(CachedFont& font, CachedText& text, const std::string& chars, DevicePoint at);

    QPainter& painter_;
    TPoint origin_;
    QRect clip_;
    bool painterClipped_ = false;
    /// Set when the device is a 32-bit image painted opaquely without transformation or
    /// clip: spans are then written straight into its rows, far cheaper than a fill call each.
    uchar* directBits_ = nullptr;
    qsizetype directStride_ = 0;
    TextDrawing textDrawing_;
    /// TextDrawing::Direct only: this canvas' own fonts.
    std::vector<std::unique_ptr<CachedFont>> fonts_;
    std::vector<std::int64_t> crossings_;
    std::vector<DevicePoint> vertices_;
};

/// The device pixels a control may paint: its bounds within the device's rectangle; empty
/// when it has no width or height or lies outside.
QRect ControlClip(const TGraphicControl& control, const QRect& device);

/// Paints the controls in order (later ones on top) through one painter, each at its
/// Left/Top, clipped to its bounds and the device, with its own pen, brush and font. An exception
/// from a control's Paint ends the painting and propagates; the painter is restored.
void PaintControls(QPainter& painter, std::span<TGraphicControl* const> controls,
                   TextDrawing textDrawing = TextDrawing::Cached);
void PaintControls(QImage& image, std::span<TGraphicControl* const> controls,
                   TextDrawing textDrawing = TextDrawing::Cached);

} // namespace vcl

#pragma GCC visibility pop
