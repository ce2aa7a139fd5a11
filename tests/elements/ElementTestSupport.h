#pragma once

#include "tests/support/ScriptedUserInterface.h"
#include "tests/support/TestHost.h"

#include <zolt/elements/ElementCommon.h>
#include <zolt/elements/ElementDescription.h>
#include <zolt/elements/FieldValue.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/RecordingCanvas.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

// Field values a host might write by mistake, mixed with ordinary ones and with the small
// codes that select figures.
class FieldValues {
public:
    explicit FieldValues(std::uint32_t seed) : rng_(seed) {}

    std::int32_t Next() {
        static constexpr std::int32_t kEdges[] = {
            INT32_MIN, INT32_MIN + 1, -1, 0, 1, 2, 3, 8, 9, 81, 82, INT32_MAX};
        switch (Pick(4)) {
        case 0:
            return kEdges[Pick(std::size(kEdges))];
        case 1:
            return static_cast<std::int32_t>(Pick(200)) - 50;
        case 2:
            return static_cast<std::int32_t>(Pick(16));
        default:
            return static_cast<std::int32_t>(rng_());
        }
    }
    bool Flag() { return Pick(2) == 1; }
    std::string Name() {
        static const char* const kNames[] = {"", "1", "12", "123", "Ä", "4711 Eilzug"};
        return kNames[Pick(std::size(kNames))];
    }

    // A value for any described field, within what its member can hold.
    FieldValue For(const ValueKind& kind) {
        switch (kind.Type) {
        case FieldType::Boolean:
            return Flag();
        case FieldType::String:
            return Name();
        case FieldType::Integer:
            break;
        }
        return std::clamp<std::int64_t>(Next(), kind.Min, kind.Max);
    }

private:
    std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    std::mt19937 rng_;
};

// Writes every described field of the control.
void WriteEveryField(TElementControl& control, const ElementClassDescription& d, FieldValues& v);

// Writes the check boxes and the mode values (route entry stage, shunt mode, ...) that
// paints read, too.
void WriteEveryHostValue(Host& host, FieldValues& v);

// The element class of that name among ElementClasses().
const ElementClassDescription& ClassNamed(std::string_view name);

// A state of a control: field values by name, the others as the control was created, and
// the host's check boxes and mode values by name, the others false and 0.
struct ElementState {
    using Fields = std::vector<std::pair<std::string, FieldValue>>;
    using HostItems = std::vector<std::pair<std::string, std::int64_t>>;
    ElementState(Fields f = {}, HostItems h = {}) : fields(std::move(f)), host(std::move(h)) {}

    Fields fields;
    HostItems host;
};

// Sets the host's check boxes and mode values as the state has them.
void SetHost(Host& host, const ElementState& state);

// A fresh control of the class in the state, with the host set as the state says.
std::unique_ptr<TElementControl> Created(const ElementClassDescription& d, Host& host,
                                         const ElementState& state);

// Every described field of `to` as `from` has it.
void CopyFields(const ElementClassDescription& d, const TElementControl& from, TElementControl& to);

// The ops as text, one line each, for comparisons that fail readably.
std::vector<std::string> Described(const std::vector<vcl::DrawOp>& ops);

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
// Text in the canvas' default font with the given font and brush colors.
vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text, vcl::TColor font,
                 vcl::TColor brush);

// Text in the given font with the given brush color.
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
