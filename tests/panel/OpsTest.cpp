/*
 * Checks the two written forms of a recorded drawing operation, the readable description and the
 * JSON line, against exact texts.
 */
#include <zolt/panel/Ops.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <variant>

namespace zolt::test {
namespace {

// Every op kind once: what a failing test prints and what an ops line holds come from the
// same walk over the op's parts.
TEST(OpsTest, EachOpKindPrintsAndSavesTheSameParts) {
    const vcl::PenState pen{vcl::clRed, 2};
    const vcl::BrushState brush{vcl::clNavy};
    // The two forms differ in places: a LineTo describes both its ends, but its JSON points hold
    // just the target, [100,6]; a font's description leaves out a style that is off, while the
    // JSON writes "italic":false.
    const struct {
        vcl::DrawOp Op;
        const char* Description;
        const char* Line;
    } cases[] = {
        {vcl::RectangleOp{{0, 6}, {79, 10}, pen, brush},
         "Rectangle (0,6) (79,10) pen #ff0000/2 brush #000080",
         R"({"element":3,"class":"TX","op":"Rectangle","points":[[0,6],[79,10]],"pen":{"color":"#ff0000","width":2},"brush":{"color":"#000080"}})"},
        {vcl::EllipseOp{{1, 2}, {3, 4}, pen, brush},
         "Ellipse (1,2) (3,4) pen #ff0000/2 brush #000080",
         R"({"element":3,"class":"TX","op":"Ellipse","points":[[1,2],[3,4]],"pen":{"color":"#ff0000","width":2},"brush":{"color":"#000080"}})"},
        {vcl::PolygonOp{{{2, 9}, {14, 2}, {14, 15}}, pen, brush},
         "Polygon (2,9) (14,2) (14,15) pen #ff0000/2 brush #000080",
         R"({"element":3,"class":"TX","op":"Polygon","points":[[2,9],[14,2],[14,15]],"pen":{"color":"#ff0000","width":2},"brush":{"color":"#000080"}})"},
        {vcl::MoveToOp{{-1, 6}, pen}, "MoveTo (-1,6) pen #ff0000/2",
         R"({"element":3,"class":"TX","op":"MoveTo","points":[[-1,6]],"pen":{"color":"#ff0000","width":2}})"},
        {vcl::LineToOp{{-1, 6}, {100, 6}, pen}, "LineTo (-1,6)-(100,6) pen #ff0000/2",
         R"({"element":3,"class":"TX","op":"LineTo","points":[[100,6]],"pen":{"color":"#ff0000","width":2}})"},
        {vcl::TextOutOp{
             {30, 2}, " 7 ", {"Arial", 10, vcl::clYellow, {true, false, true}}, brush, {18, 13}},
         "TextOut (30,2) brush #000080 \" 7 \" font Arial 10 #ffff00 bold underline extent 18x13",
         R"({"element":3,"class":"TX","op":"TextOut","points":[[30,2]],"brush":{"color":"#000080"},"text":" 7 ","font":{"name":"Arial","size":10,"color":"#ffff00","bold":true,"italic":false,"underline":true},"extent":[18,13]})"},
    };
    // A new kind of op stops the build here until the table grows with it; this compares counts
    // only, so a kind listed twice would hide a missing one.
    static_assert(std::size(cases) == std::variant_size_v<vcl::DrawOp>);
    for (const auto& c : cases) {
        EXPECT_EQ(vcl::Describe(c.Op), c.Description);
        // The index 3 and class "TX" come from the caller, as the op holds neither. Comparing the
        // dumped text also fixes the order of the keys: element stands before class, which sorted
        // keys would turn round.
        EXPECT_EQ(OpToJson(3, "TX", c.Op).dump(), c.Line);
    }
}

} // namespace
} // namespace zolt::test
