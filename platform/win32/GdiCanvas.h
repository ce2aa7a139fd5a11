#pragma once

#include <zolt/platform/Canvas.h>

#include <cstdint>
#include <span>
#include <string>

// The device-context handle as <windows.h> declares it; the header stays free of
// <windows.h>, whose TextOut macro would rename the canvas's TextOut.
struct HDC__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;

namespace vcl {

// A canvas drawing with the platform's own GDI on a device context that the caller owns
// and has prepared: client point (0,0) at the context's origin and the control's clip
// selected. Pen, brush and font are GDI objects made from the canvas state when a primitive
// needs them, as the component library makes them: a solid pen of the pen's width, a solid
// brush, opaque text on the brush color. Texts go to GDI as code page 1252.
class GdiCanvas final : public TCanvas {
public:
    explicit GdiCanvas(HDC__* dc);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(std::span<const TPoint> points) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    TRect ClipRect() const override;

private:
    void SelectPen();
    void SelectBrush();
    void SelectFont();

    HDC__* dc_;
    HPEN__* pen_ = nullptr;
    HBRUSH__* brush_ = nullptr;
    HFONT__* font_ = nullptr;
    TPen penMade_;
    TBrush brushMade_;
    TFont fontMade_;
    // What the context held before this canvas selected its own objects.
    void* originalPen_ = nullptr;
    void* originalBrush_ = nullptr;
    void* originalFont_ = nullptr;
};

// UTF-8 text as code page 1252 bytes; characters the code page lacks become '?'.
std::string ToCodePage1252(const std::string& utf8);

} // namespace vcl
