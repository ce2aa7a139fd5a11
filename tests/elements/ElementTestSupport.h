#pragma once

#include "platform/Controls.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/ScriptedUserInterface.h"
#include "tests/support/TestHost.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl {
// Readable failure messages for recorded ops.
void PrintTo(const TPoint& p, std::ostream* os);
void PrintTo(const DrawOp& op, std::ostream* os);
} // namespace vcl

namespace zolt::test {

// Records the lock count at every primitive, to show whether painting holds the lock.
class LockProbeCanvas : public vcl::RecordingCanvas {
public:
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        locks.push_back(LockCount());
        RecordingCanvas::Rectangle(x1, y1, x2, y2);
    }
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        locks.push_back(LockCount());
        RecordingCanvas::Ellipse(x1, y1, x2, y2);
    }
    void Polygon(std::span<const vcl::TPoint> points) override {
        locks.push_back(LockCount());
        RecordingCanvas::Polygon(points);
    }
    void MoveTo(std::int32_t x, std::int32_t y) override {
        locks.push_back(LockCount());
        RecordingCanvas::MoveTo(x, y);
    }
    void LineTo(std::int32_t x, std::int32_t y) override {
        locks.push_back(LockCount());
        RecordingCanvas::LineTo(x, y);
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override {
        locks.push_back(LockCount());
        RecordingCanvas::TextOut(x, y, text);
    }

    std::vector<int> locks;
};

// Fails on the first primitive of any kind, as a lost device context would.
class ThrowingCanvas : public vcl::RecordingCanvas {
public:
    void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { Fail(); }
    void Ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { Fail(); }
    void Polygon(std::span<const vcl::TPoint>) override { Fail(); }
    void MoveTo(std::int32_t, std::int32_t) override { Fail(); }
    void LineTo(std::int32_t, std::int32_t) override { Fail(); }
    void TextOut(std::int32_t, std::int32_t, const std::string&) override { Fail(); }

private:
    [[noreturn]] static void Fail() { throw std::runtime_error("canvas lost"); }
};

// Paints the control on a fresh recording canvas and returns what it drew.
std::vector<vcl::DrawOp> PaintOps(vcl::TGraphicControl& control);

// The parts' ops one after another.
std::vector<vcl::DrawOp> Concat(std::vector<std::vector<vcl::DrawOp>> parts);

// Expected ops, pen width 1 unless given.
vcl::DrawOp Rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 vcl::TColor pen, vcl::TColor brush);
vcl::DrawOp Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    vcl::TColor pen, vcl::TColor brush);
vcl::DrawOp Poly(std::vector<vcl::TPoint> points, vcl::TColor pen, vcl::TColor brush);
// A MoveTo and a LineTo from (x1, y1) to (x2, y2) with the given pen.
std::vector<vcl::DrawOp> Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              vcl::TColor pen, std::int32_t penWidth);
// Text in the canvas' default font with the given font and brush colours.
vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text, vcl::TColor font,
                 vcl::TColor brush);

// Text in the given font with the given brush colour.
vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text,
                 const vcl::FontState& font, vcl::TColor brush);

// The menu item reached by following captions from a menu's top level.
vcl::TMenuItem* FindItem(vcl::TPopupMenu& menu, const std::vector<std::string>& path);

// The text of the standard error box for what a handler raised.
template <class Fn> std::string ErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace zolt::test
