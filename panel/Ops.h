#pragma once

#include "ElementRegistry.h"
#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

#include <ostream>
#include <string>
#include <vector>

namespace zolt {

// One drawn primitive as an ops line: {"element", "class", "op", "points", "pen", "brush"},
// TextOut with "text", "font" and "extent"; MoveTo and LineTo carry the pen only.
Json OpToJson(int element, const std::string& className, const vcl::DrawOp& op);

// Collects the ops lines of a run in painting order.
class OpsLog {
public:
    void Add(int element, const std::string& className, const std::vector<vcl::DrawOp>& ops);
    // One compact JSON object per line.
    void Write(std::ostream& out) const;
    const std::vector<Json>& Lines() const { return lines_; }

private:
    std::vector<Json> lines_;
};

// Draws on another canvas and records every primitive with the state in force, so the
// recorded text extents are the ones the target measured.
class TeeCanvas : public vcl::TCanvas {
public:
    explicit TeeCanvas(vcl::TCanvas& target) : target_(target) {}

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(std::span<const vcl::TPoint> points) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    vcl::TSize TextExtent(const std::string& text) override;

    const std::vector<vcl::DrawOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }

private:
    void SyncState();
    vcl::PenState PenNow() const { return {Pen.Color, Pen.Width}; }
    vcl::BrushState BrushNow() const { return {Brush.Color}; }

    vcl::TCanvas& target_;
    std::vector<vcl::DrawOp> ops_;
};

} // namespace zolt
