#pragma once

#include <zolt/panel/Json.h>
#include <zolt/platform/RecordingCanvas.h>

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zolt {

// One drawn primitive as an ops line: {"element", "class", "op", "points", "pen", "brush"},
// TextOut with "text", "font" and "extent"; MoveTo and LineTo carry the pen only.
Json OpToJson(int element, const std::string& className, const vcl::DrawOp& op);

// The most drawing ops a recorded paint of one element holds (see
// vcl::RecordingCanvas::LimitOps). No control needs more: paints are clipped to the panel.
inline constexpr std::size_t kMaxOpsPerPaint = 100'000;

// Thrown when a run draws more ops lines than an ops log keeps.
class OpsLogFull : public std::length_error {
public:
    explicit OpsLogFull(std::size_t maxLines);
};

// Exported from a shared build for the panel widget's paint, though no public header
// declares it.
#pragma GCC visibility push(default)
// Collects the ops lines of a run in painting order, as compact JSON text.
class OpsLog {
public:
    // The most lines a log keeps unless told (about 200 bytes each); Add throws OpsLogFull
    // beyond.
    static constexpr std::size_t kMaxLines = 1'000'000;

    explicit OpsLog(std::size_t maxLines = kMaxLines) : maxLines_(maxLines) {}

    void Add(int element, const std::string& className, const std::vector<vcl::DrawOp>& ops);
    // One line per op.
    void Write(std::ostream& out) const;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::size_t maxLines_;
    std::vector<std::string> lines_;
};
#pragma GCC visibility pop

} // namespace zolt
