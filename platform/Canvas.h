#pragma once

#include <zolt/platform/Types.h>

#include <cassert>
#include <cstdint>
#include <span>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

struct TPen {
    TColor Color = clBlack;
    std::int32_t Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    std::int32_t Size = 8; ///< points
    TColor Color = clBlack;
    TFontStyles Style;
};

/// The drawing surface of a control, with the platform's pixel rules:
/// Rectangle and Ellipse exclude the right and bottom edge of their box and outline it
/// inside with a thin pen; a wider pen is centred on the outline with round ends and joins;
/// Polygon fills with the brush and outlines with the pen; LineTo draws from the pen
/// position and a thin pen excludes its end point; TextOut is opaque on the brush color.
/// Coordinates are client coordinates of the control being painted. Texts are UTF-8.
class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    virtual ~TCanvas() = default;

    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void Polygon(std::span<const TPoint> points) = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    virtual TSize TextExtent(const std::string& text) = 0;
    /// The part of the client area drawing can reach (Right and Bottom exclusive), as the
    /// device clips it: the control's bounds within its parent's surface. Drawing outside it
    /// has no effect, so a figure of many repeated parts need only draw those it reaches.
    virtual TRect ClipRect() const = 0;

    std::int32_t TextWidth(const std::string& text) { return TextExtent(text).cx; }
    std::int32_t TextHeight(const std::string& text) { return TextExtent(text).cy; }

    TPoint PenPos() const { return penPos_; }

    /// The pen, brush, font and pen position a new device context starts with. Every paint of
    /// a control starts from them (TGraphicControl::PaintOn), so that what it draws depends on
    /// its fields alone and never on what was drawn before.
    void ResetDrawingState() {
        Pen = TPen{};
        Brush = TBrush{};
        Font = TFont{};
        penPos_ = {};
    }

    /// Serialises drawing on the canvas; every Lock needs its Unlock. Use CanvasLock.
    void Lock() { ++lockCount_; }
    void Unlock() {
        assert(lockCount_ > 0 && "Unlock without Lock");
        --lockCount_;
    }
    int LockCount() const { return lockCount_; }

protected:
    TPoint penPos_;

private:
    int lockCount_ = 0;
};

/// Holds the canvas lock for a scope: the "unlock in a finally step" rule.
class CanvasLock {
public:
    explicit CanvasLock(TCanvas& canvas) : canvas_(canvas) { canvas_.Lock(); }
    ~CanvasLock() { canvas_.Unlock(); }
    CanvasLock(const CanvasLock&) = delete;
    CanvasLock& operator=(const CanvasLock&) = delete;

private:
    TCanvas& canvas_;
};

} // namespace vcl

#pragma GCC visibility pop
