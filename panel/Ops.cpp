#include "Ops.h"

#include <type_traits>

namespace zolt {

namespace {

Json PointJson(vcl::TPoint p) {
    return Json::array({p.X, p.Y});
}

Json PenJson(const vcl::PenState& pen) {
    return Json{{"color", pen.Color.Hex()}, {"width", pen.Width}};
}

Json BrushJson(const vcl::BrushState& brush) {
    return Json{{"color", brush.Color.Hex()}};
}

Json FontJson(const vcl::FontState& font) {
    return Json{{"name", font.Name},           {"size", font.Size},
                {"color", font.Color.Hex()},   {"bold", font.Style.Bold},
                {"italic", font.Style.Italic}, {"underline", font.Style.Underline}};
}

} // namespace

Json OpToJson(int element, const std::string& className, const vcl::DrawOp& op) {
    Json line{{"element", element}, {"class", className}, {"op", vcl::OpName(op)}};
    std::visit(
        [&](const auto& o) {
            using Op = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<Op, vcl::RectangleOp> ||
                          std::is_same_v<Op, vcl::EllipseOp>) {
                line["points"] = Json::array({PointJson(o.P1), PointJson(o.P2)});
                line["pen"] = PenJson(o.Pen);
                line["brush"] = BrushJson(o.Brush);
            } else if constexpr (std::is_same_v<Op, vcl::PolygonOp>) {
                Json points = Json::array();
                for (vcl::TPoint p : o.Points)
                    points.push_back(PointJson(p));
                line["points"] = std::move(points);
                line["pen"] = PenJson(o.Pen);
                line["brush"] = BrushJson(o.Brush);
            } else if constexpr (std::is_same_v<Op, vcl::MoveToOp> ||
                                 std::is_same_v<Op, vcl::LineToOp>) {
                line["points"] = Json::array({PointJson(o.P)});
                line["pen"] = PenJson(o.Pen);
            } else {
                static_assert(std::is_same_v<Op, vcl::TextOutOp>);
                line["points"] = Json::array({PointJson(o.P)});
                line["brush"] = BrushJson(o.Brush);
                line["text"] = o.Text;
                line["font"] = FontJson(o.Font);
                line["extent"] = Json::array({o.Extent.cx, o.Extent.cy});
            }
        },
        op);
    return line;
}

void OpsLog::Add(int element, const std::string& className, const std::vector<vcl::DrawOp>& ops) {
    for (const vcl::DrawOp& op : ops)
        lines_.push_back(OpToJson(element, className, op));
}

void OpsLog::Write(std::ostream& out) const {
    for (const Json& line : lines_)
        out << line.dump() << '\n';
}

void TeeCanvas::SyncState() {
    target_.Pen = Pen;
    target_.Brush = Brush;
    target_.Font = Font;
}

void TeeCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SyncState();
    target_.Rectangle(x1, y1, x2, y2);
    ops_.push_back(vcl::RectangleOp{{x1, y1}, {x2, y2}, PenNow(), BrushNow()});
}

void TeeCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SyncState();
    target_.Ellipse(x1, y1, x2, y2);
    ops_.push_back(vcl::EllipseOp{{x1, y1}, {x2, y2}, PenNow(), BrushNow()});
}

void TeeCanvas::Polygon(std::span<const vcl::TPoint> points) {
    SyncState();
    target_.Polygon(points);
    ops_.push_back(vcl::PolygonOp{std::vector<vcl::TPoint>(points.begin(), points.end()), PenNow(),
                                  BrushNow()});
}

void TeeCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    SyncState();
    target_.MoveTo(x, y);
    penPos_ = {x, y};
    ops_.push_back(vcl::MoveToOp{{x, y}, PenNow()});
}

void TeeCanvas::LineTo(std::int32_t x, std::int32_t y) {
    SyncState();
    const vcl::TPoint from = penPos_;
    target_.MoveTo(from.X, from.Y);
    target_.LineTo(x, y);
    penPos_ = {x, y};
    ops_.push_back(vcl::LineToOp{from, {x, y}, PenNow()});
}

void TeeCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    SyncState();
    const vcl::TSize extent = target_.TextExtent(text);
    target_.TextOut(x, y, text);
    penPos_ = target_.PenPos();
    ops_.push_back(vcl::TextOutOp{
        {x, y}, text, {Font.Name, Font.Size, Font.Color, Font.Style}, BrushNow(), extent});
}

vcl::TSize TeeCanvas::TextExtent(const std::string& text) {
    SyncState();
    return target_.TextExtent(text);
}

} // namespace zolt
