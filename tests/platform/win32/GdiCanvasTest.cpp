/*
 * Draws small figures and text through vcl::GdiCanvas on a 64 by 24 memory surface and reads
 * single pixels back, as 0xRRGGBB, to see what GDI really did. The fixture owns the surface and
 * its device context, and each fixture test puts a canvas of its own on that context. Clip and
 * selected objects belong to the context, so some tests change or read them there directly, beside
 * the canvas. The conversion to code page 1252 is checked without a surface.
 */
#include "DibSurface.h"

#include <zolt/platform/win32/GdiCanvas.h>

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// A black surface as the replay program draws on.
class GdiCanvasTest : public testing::Test {
protected:
    referee::DibSurface surface_{{64, 24}};
    // Initialised from surface_, so it must stay declared after it.
    HDC dc_ = surface_.Dc();

    std::uint32_t Pixel(int x, int y) const { return surface_.Pixel(x, y); }
};

TEST(CodePageTest, Utf8BecomesWindows1252) {
    // The literal is split because a hex escape swallows all hex digits after it: unsplit, the "c"
    // of "che" would join \xE4.
    EXPECT_EQ(vcl::ToCodePage1252("Bedienfläche"), "Bedienfl\xE4"
                                                   "che");
    EXPECT_EQ(vcl::ToCodePage1252("Größe €"), "Gr\xF6\xDF"
                                              "e \x80");
    EXPECT_EQ(vcl::ToCodePage1252(""), "");
    // A character the code page lacks becomes '?', one per character.
    EXPECT_EQ(vcl::ToCodePage1252("a→b"), "a?b");
}

TEST_F(GdiCanvasTest, EachPrimitiveUsesThePenAndBrushInForceAtTheCall) {
    vcl::GdiCanvas canvas(dc_);
    canvas.Pen.Color = vcl::clRed;
    canvas.Brush.Color = vcl::clBlue;
    canvas.Rectangle(0, 0, 6, 6);
    canvas.Pen.Color = vcl::clLime;
    canvas.Brush.Color = vcl::clYellow;
    canvas.Rectangle(10, 0, 16, 6);
    canvas.MoveTo(20, 2);
    canvas.Pen.Color = vcl::clWhite;
    canvas.LineTo(30, 2);
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
    EXPECT_EQ(Pixel(10, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(13, 3), 0xFFFF00u);
    EXPECT_EQ(Pixel(20, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(30, 2), 0u) << "the end point is left out";
    EXPECT_EQ(canvas.PenPos(), (vcl::TPoint{30, 2}));
}

TEST_F(GdiCanvasTest, ClipRectIsTheContextsClipBox) {
    vcl::GdiCanvas canvas(dc_);
    EXPECT_EQ(canvas.ClipRect(), (vcl::TRect{0, 0, 64, 24}));
    HRGN region = CreateRectRgn(5, 2, 20, 10);
    SelectClipRgn(dc_, region);
    // SelectClipRgn works on a copy, so the region can go at once.
    DeleteObject(region);
    EXPECT_EQ(canvas.ClipRect(), (vcl::TRect{5, 2, 20, 10}));
    SelectClipRgn(dc_, nullptr);
}

TEST_F(GdiCanvasTest, TextIsOpaqueOnTheBrushAndMovesThePenBehindIt) {
    vcl::GdiCanvas canvas(dc_);
    canvas.Brush.Color = vcl::clYellow;
    canvas.Font.Color = vcl::clBlack;
    const vcl::TSize extent = canvas.TextExtent(" Hä ");
    ASSERT_GT(extent.cx, 8);
    ASSERT_GT(extent.cy, 8);
    canvas.TextOut(2, 3, " Hä ");
    EXPECT_EQ(canvas.PenPos(), (vcl::TPoint{2 + extent.cx, 3}));
    EXPECT_EQ(Pixel(2, 3), 0xFFFF00u);
    // The last pixel of the box: it starts at (2, 3), so it ends at 2 + cx - 1 and 3 + cy - 1. One
    // step further in either direction is still black.
    EXPECT_EQ(Pixel(1 + extent.cx, 2 + extent.cy), 0xFFFF00u);
    EXPECT_EQ(Pixel(2 + extent.cx, 3), 0u);
    EXPECT_EQ(Pixel(2, 3 + extent.cy), 0u);
    canvas.Font.Style.Bold = true;
    EXPECT_GE(canvas.TextWidth(" Hä "), extent.cx);
}

TEST_F(GdiCanvasTest, TheContextGetsItsOwnObjectsBack) {
    const HGDIOBJ pen = GetCurrentObject(dc_, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc_, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc_, OBJ_FONT);
    {
        vcl::GdiCanvas canvas(dc_);
        canvas.Pen.Width = 3;
        canvas.Rectangle(1, 1, 5, 5);
        canvas.TextOut(0, 0, "x");
        // Shows that the canvas had put in a pen of its own; otherwise the checks after the block
        // would prove nothing.
        EXPECT_NE(GetCurrentObject(dc_, OBJ_PEN), pen);
    }
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), font);
}

} // namespace
