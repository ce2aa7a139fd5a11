/*
 * Turns drawing operations into JSON lines and collects them until they are written out. OpToJson
 * sets the keys common to all operations, then OpLine adds one for each further part that
 * VisitOpParts hands it. The log holds finished text, not JSON values.
 */
#include <zolt/panel/Ops.h>

#include <nlohmann/json.hpp>
#include <span>

namespace zolt {

namespace {

// OpToJson's half of VisitOpParts: one key per part, in the order the parts come.
class OpLine {
public:
    explicit OpLine(Json& line) : line_(line) {}

    // The line's start is the pen position the op before it left; the line has its end only.
    void LineStart(vcl::TPoint) {}
    void Points(std::span<const vcl::TPoint> points) {
        Json list = Json::array();
        for (vcl::TPoint p : points) {
            list.push_back(Json::array({p.X, p.Y}));
        }
        line_["points"] = std::move(list);
    }
    void Pen(const vcl::PenState& pen) {
        line_["pen"] = Json{{"color", pen.Color.Hex()}, {"width", pen.Width}};
    }
    void Brush(const vcl::BrushState& brush) {
        line_["brush"] = Json{{"color", brush.Color.Hex()}};
    }
    void Text(const std::string& text) { line_["text"] = text; }
    void Font(const vcl::FontState& font) {
        line_["font"] = Json{{"name", font.Name},           {"size", font.Size},
                             {"color", font.Color.Hex()},   {"bold", font.Style.Bold},
                             {"italic", font.Style.Italic}, {"underline", font.Style.Underline}};
    }
    void Extent(vcl::TSize extent) { line_["extent"] = Json::array({extent.cx, extent.cy}); }

private:
    // Refers to the caller's object, so the keys remain after the temporary OpLine in OpToJson is
    // gone.
    Json& line_;
};

} // namespace

Json OpToJson(int element, const std::string& className, const vcl::DrawOp& op) {
    // These three keys lead each line, because Json keeps the order of insertion.
    Json line{{"element", element}, {"class", className}, {"op", vcl::OpName(op)}};
    vcl::VisitOpParts(op, OpLine(line));
    return line;
}

OpsLogFull::OpsLogFull(std::size_t maxLines)
    : std::length_error("mehr als " + std::to_string(maxLines) +
                        " Zeilen mit Zeichenbefehlen, mehr fasst eine Ops-Datei nicht") {}

void OpsLog::Add(int element, const std::string& className, const std::vector<vcl::DrawOp>& ops) {
    // Add never lets the count pass the limit, so the subtraction cannot wrap. Testing the whole
    // batch first means a refused one leaves no part behind: with 8 of 10 lines used, three
    // operations throw and the 8 stay.
    if (ops.size() > maxLines_ - lines_.size()) {
        throw OpsLogFull(maxLines_);
    }
    for (const vcl::DrawOp& op : ops) {
        // Without an indent, dump() puts no line breaks in its output, so each operation fills
        // exactly one line.
        lines_.push_back(OpToJson(element, className, op).dump());
    }
}

void OpsLog::Write(std::ostream& out) const {
    for (const std::string& line : lines_) {
        out << line << '\n';
    }
}

} // namespace zolt
