#include "ElementTestSupport.h"

namespace vcl {

void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << "," << p.Y << ")";
}

} // namespace vcl

namespace zolt::test {

std::vector<vcl::DrawOp> PaintOps(vcl::TGraphicControl& control) {
    vcl::RecordingCanvas canvas;
    control.PaintOn(canvas);
    return canvas.Ops();
}

std::vector<vcl::DrawOp> Concat(std::vector<std::vector<vcl::DrawOp>> parts) {
    std::vector<vcl::DrawOp> all;
    for (std::vector<vcl::DrawOp>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

vcl::DrawOp Rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 vcl::TColor pen, vcl::TColor brush) {
    return vcl::RectangleOp{{x1, y1}, {x2, y2}, {pen, 1}, {brush}};
}

vcl::DrawOp Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    vcl::TColor pen, vcl::TColor brush) {
    return vcl::EllipseOp{{x1, y1}, {x2, y2}, {pen, 1}, {brush}};
}

vcl::DrawOp Poly(std::vector<vcl::TPoint> points, vcl::TColor pen, vcl::TColor brush) {
    return vcl::PolygonOp{std::move(points), {pen, 1}, {brush}};
}

std::vector<vcl::DrawOp> Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              vcl::TColor pen, std::int32_t penWidth) {
    return {vcl::MoveToOp{{x1, y1}, {pen, penWidth}},
            vcl::LineToOp{{x1, y1}, {x2, y2}, {pen, penWidth}}};
}

vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text, vcl::TColor font,
                 vcl::TColor brush) {
    const vcl::TFont defaults;
    return Text(x, y, text, {defaults.Name, defaults.Size, font, defaults.Style}, brush);
}

vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text,
                 const vcl::FontState& font, vcl::TColor brush) {
    vcl::RecordingCanvas measure;
    return vcl::TextOutOp{{x, y}, text, font, {brush}, measure.TextExtent(text)};
}

vcl::TMenuItem* FindItem(vcl::TPopupMenu& menu, const std::vector<std::string>& path) {
    vcl::TMenuItem* current = &menu.Items();
    for (const std::string& caption : path) {
        vcl::TMenuItem* next = nullptr;
        for (vcl::TMenuItem* item : current->SubItems()) {
            if (item->Caption == caption) {
                next = item;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return current;
}

} // namespace zolt::test
