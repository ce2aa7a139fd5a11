/*
 * Draws on a GDI device context with the canvas's current pen, brush and font. Drawing calls first
 * go through the Select methods, which create a GDI object only when the wanted properties differ
 * from those of the last one made. The context's own objects are remembered at the first
 * replacement and put back by the destructor, so the context must outlive the canvas, which does
 * not release it. Texts arrive as UTF-8 and reach GDI as code page 1252 bytes.
 */
#include <zolt/platform/win32/GdiCanvas.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

COLORREF ToColorRef(TColor color) {
    return RGB(color.R, color.G, color.B);
}

// The font height GDI is asked for: negative for a character height in pixels at 96 dpi,
// as the component library converts points.
int FontHeight(std::int32_t points) {
    // Adding half the divisor with the sign of the size rounds to the nearest pixel: 8 points give
    // (768 + 36) / 72 = 11, so the result is -11. The 64-bit product cannot overflow.
    const std::int64_t pixels = (std::int64_t{points} * 96 + (points >= 0 ? 36 : -36)) / 72;
    return static_cast<int>(-std::clamp<std::int64_t>(pixels, -2000, 2000));
}

// Selects a new object in place of the current one of its kind, deletes the one this canvas
// made before, and remembers what the context held before the canvas's first own object.
template <class Handle> void Replace(HDC dc, Handle made, Handle& current, void*& original) {
    HGDIOBJ previous = SelectObject(dc, made);
    if (original == nullptr) {
        original = previous;
    }
    // Only after SelectObject has put the new object in place may the old one go, since GDI does
    // not delete an object that is still selected. At the first call `current` is null and nothing
    // is deleted.
    DeleteObject(current);
    current = made;
}

} // namespace

std::string ToCodePage1252(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(std::min<std::size_t>(utf8.size(), 1 << 30));
    // Each conversion runs twice, first to measure and then to fill. "ä" goes from two UTF-8 bytes
    // through one UTF-16 unit to the single byte 0xE4.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wideLength);
    const int length =
        WideCharToMultiByte(1252, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(1252, 0, wide.data(), wideLength, result.data(), length, nullptr, nullptr);
    return result;
}

GdiCanvas::GdiCanvas(HDC dc) : dc_(dc) {
    SetBkMode(dc_, OPAQUE);
    SetPolyFillMode(dc_, ALTERNATE);
}

GdiCanvas::~GdiCanvas() {
    // A null original means no object of that kind was ever selected. Restoring comes before the
    // deletes below, which would fail on selected objects.
    if (originalPen_ != nullptr) {
        SelectObject(dc_, originalPen_);
    }
    if (originalBrush_ != nullptr) {
        SelectObject(dc_, originalBrush_);
    }
    if (originalFont_ != nullptr) {
        SelectObject(dc_, originalFont_);
    }
    DeleteObject(pen_);
    DeleteObject(brush_);
    DeleteObject(font_);
}

void GdiCanvas::SelectPen() {
    if (pen_ != nullptr && penMade_.Color == Pen.Color && penMade_.Width == Pen.Width) {
        return;
    }
    LOGPEN log{};
    log.lopnStyle = PS_SOLID;
    log.lopnWidth.x = Pen.Width;
    log.lopnColor = ToColorRef(Pen.Color);
    Replace(dc_, CreatePenIndirect(&log), pen_, originalPen_);
    penMade_ = Pen;
}

void GdiCanvas::SelectBrush() {
    if (brush_ != nullptr && brushMade_.Color == Brush.Color) {
        return;
    }
    Replace(dc_, CreateSolidBrush(ToColorRef(Brush.Color)), brush_, originalBrush_);
    brushMade_ = Brush;
}

void GdiCanvas::SelectFont() {
    // Colour is not compared, because it belongs to the context and not to the font object; it is
    // set below on every call.
    if (font_ == nullptr || fontMade_.Name != Font.Name || fontMade_.Size != Font.Size ||
        fontMade_.Style != Font.Style) {
        LOGFONTA log{};
        log.lfHeight = FontHeight(Font.Size);
        log.lfWeight = Font.Style.Bold ? FW_BOLD : FW_NORMAL;
        log.lfItalic = Font.Style.Italic ? 1 : 0;
        log.lfUnderline = Font.Style.Underline ? 1 : 0;
        log.lfCharSet = DEFAULT_CHARSET;
        log.lfOutPrecision = OUT_DEFAULT_PRECIS;
        log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        log.lfQuality = DEFAULT_QUALITY;
        log.lfPitchAndFamily = DEFAULT_PITCH;
        const std::string face = ToCodePage1252(Font.Name);
        // Copying at most LF_FACESIZE - 1 bytes into the zeroed structure keeps the name
        // terminated.
        std::copy_n(face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                    log.lfFaceName);
        Replace(dc_, CreateFontIndirectA(&log), font_, originalFont_);
        fontMade_ = Font;
    }
    SetTextColor(dc_, ToColorRef(Font.Color));
}

void GdiCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SelectPen();
    SelectBrush();
    ::Rectangle(dc_, x1, y1, x2, y2);
}

void GdiCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SelectPen();
    SelectBrush();
    ::Ellipse(dc_, x1, y1, x2, y2);
}

void GdiCanvas::Polygon(std::span<const TPoint> points) {
    SelectPen();
    SelectBrush();
    std::vector<POINT> gdiPoints;
    gdiPoints.reserve(points.size());
    for (const TPoint& p : points) {
        gdiPoints.push_back(POINT{p.X, p.Y});
    }
    ::Polygon(dc_, gdiPoints.data(), static_cast<int>(gdiPoints.size()));
}

void GdiCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    // Only the canvas's own position changes here; LineTo hands it to the context just before
    // drawing.
    penPos_ = {x, y};
}

void GdiCanvas::LineTo(std::int32_t x, std::int32_t y) {
    SelectPen();
    MoveToEx(dc_, penPos_.X, penPos_.Y, nullptr);
    ::LineTo(dc_, x, y);
    penPos_ = {x, y};
}

void GdiCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    SelectFont();
    // The box behind the text takes the brush's colour through the background colour, so no brush
    // needs selecting.
    SetBkColor(dc_, ToColorRef(Brush.Color));
    SetBkMode(dc_, OPAQUE);
    const std::string bytes = ToCodePage1252(text);
    TextOutA(dc_, x, y, bytes.data(), static_cast<int>(bytes.size()));
    // The platform leaves the pen just behind the text it wrote.
    penPos_ = {Wrap32(std::int64_t{x} + TextExtent(text).cx), y};
}

TSize GdiCanvas::TextExtent(const std::string& text) {
    SelectFont();
    const std::string bytes = ToCodePage1252(text);
    SIZE size{};
    GetTextExtentPoint32A(dc_, bytes.data(), static_cast<int>(bytes.size()), &size);
    return {size.cx, size.cy};
}

TRect GdiCanvas::ClipRect() const {
    RECT box{};
    GetClipBox(dc_, &box);
    return {box.left, box.top, box.right, box.bottom};
}

} // namespace vcl
