#pragma once

#include "Json.h"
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

} // namespace zolt
