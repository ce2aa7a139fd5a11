/*
 * Helpers that put a control and its host into a chosen or generated state, record what the
 * control paints and build the ops a test expects. Control fields are reached through the class
 * description and host values through ForEachHostItem, so a new field or item is normally covered
 * without a change here. Generated values are drawn one after another from the caller's
 * FieldValues, so the order of the calls decides what a seed produces.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/ElementClasses.h>

#include <gtest/gtest.h>
#include <limits>
#include <string_view>
#include <type_traits>

namespace vcl {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TPoint.
void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << "," << p.Y << ")";
}

} // namespace vcl

namespace zolt::test {

void WriteEveryField(TElementControl& control, const ElementClassDescription& d, FieldValues& v) {
    for (const FieldDescription& field : d.Fields) {
        // For() keeps the value within the field's type and range, so Set does not refuse it.
        field.Set(control, v.For(field.Kind));
    }
    // A dashed main-track bar as wide as the 32-bit range is over a hundred million dashes;
    // keep the dashed figure to widths a panel can have.
    const FieldDescription* mode = d.FindField("FigureMode");
    // Only some classes have a FigureMode, hence the null check. The remainder keeps its sign and
    // stays below 100000 in size: 2147483647 becomes 83647.
    if (mode != nullptr && mode->Get(control) == FieldValue(std::int64_t{2})) {
        control.Width %= 100000;
    }
}

void WriteEveryHostValue(Host& host, FieldValues& v) {
    ForEachHostItem(host, [&](std::string_view, auto& item) {
        using Item = std::decay_t<decltype(item)>;
        // The branches sort items by type; an item that fits none of them keeps its value.
        if constexpr (std::is_same_v<Item, HostCheckBox>) {
            item.Checked = v.Flag();
        } else if constexpr (requires { item.Value(); }) {
            // A mode value.
            using V = std::decay_t<decltype(item.Value())>;
            // Clamping in 64 bits before the cast stops at the nearer limit instead of wrapping:
            // 300 would become 127 in a signed 8-bit type.
            item = static_cast<V>(std::clamp<std::int64_t>(v.Next(), std::numeric_limits<V>::min(),
                                                           std::numeric_limits<V>::max()));
        } else if constexpr (std::is_integral_v<Item>) {
            item = static_cast<Item>(std::clamp<std::int64_t>(
                v.Next(), std::numeric_limits<Item>::min(), std::numeric_limits<Item>::max()));
        }
    });
}

const ElementClassDescription& ClassNamed(std::string_view name) {
    for (const ElementClassDescription* d : ElementClasses()) {
        if (d->Name == name) {
            return *d;
        }
    }
    // ADD_FAILURE does not leave the function, and a reference must be returned, so the test goes
    // on with the first class but counts as failed.
    ADD_FAILURE() << "no element class " << name;
    return *ElementClasses().front();
}

void SetHost(Host& host, const ElementState& state) {
    ForEachHostItem(host, [&](std::string_view name, auto& item) {
        using Item = std::decay_t<decltype(item)>;
        // Starts at 0 for each item, so items the state does not name are reset rather than left
        // alone. If a name occurs twice, the last entry wins.
        std::int64_t value = 0;
        for (const auto& [itemName, itemValue] : state.host) {
            if (itemName == name) {
                value = itemValue;
            }
        }
        if constexpr (std::is_same_v<Item, HostCheckBox>) {
            item.Checked = value != 0;
        } else if constexpr (requires { item.Value(); }) {
            // A mode value.
            item = static_cast<std::decay_t<decltype(item.Value())>>(value);
        } else if constexpr (std::is_integral_v<Item>) {
            item = static_cast<Item>(value);
        }
    });
}

std::unique_ptr<TElementControl> Created(const ElementClassDescription& d, Host& host,
                                         const ElementState& state) {
    // Created without an owner component, so the returned pointer alone deletes the control. The
    // host must outlive it.
    std::unique_ptr<TElementControl> control(d.Create(nullptr, host));
    for (const auto& [name, value] : state.fields) {
        const FieldDescription* field = d.FindField(name);
        // An unknown name fails the test but the loop continues, so one run reports all of them.
        if (field == nullptr) {
            ADD_FAILURE() << d.Name << " has no field " << name;
            continue;
        }
        field->Set(*control, value);
    }
    SetHost(host, state);
    return control;
}

void CopyFields(const ElementClassDescription& d, const TElementControl& from,
                TElementControl& to) {
    // Both controls must be of the class `d` describes. State outside the described fields is not
    // copied.
    for (const FieldDescription& field : d.Fields) {
        field.Set(to, field.Get(from));
    }
}

std::vector<std::string> Described(const std::vector<vcl::DrawOp>& ops) {
    std::vector<std::string> lines;
    for (const vcl::DrawOp& op : ops) {
        lines.push_back(vcl::Describe(op));
    }
    return lines;
}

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
    // The LineTo op holds both ends of the line, so its start must repeat the point of the MoveTo.
    return {vcl::MoveToOp{{x1, y1}, {pen, penWidth}},
            vcl::LineToOp{{x1, y1}, {x2, y2}, {pen, penWidth}}};
}

vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text, vcl::TColor font,
                 vcl::TColor brush) {
    // Supplies the name, size and style; only the color comes from the caller.
    const vcl::TFont defaults;
    return Text(x, y, text, {defaults.Name, defaults.Size, font, defaults.Style}, brush);
}

vcl::DrawOp Text(std::int32_t x, std::int32_t y, const std::string& text,
                 const vcl::FontState& font, vcl::TColor brush) {
    // A recorded text op includes the text's extent, so it is measured here by the same canvas
    // class that PaintOps records with.
    vcl::RecordingCanvas measure;
    return vcl::TextOutOp{{x, y}, text, font, {brush}, measure.TextExtent(text)};
}

vcl::TMenuItem* FindItem(vcl::TPopupMenu& menu, const std::vector<std::string>& path) {
    // Starts at the menu's root item, which is also the result for an empty path.
    vcl::TMenuItem* current = &menu.Items();
    for (const std::string& caption : path) {
        vcl::TMenuItem* next = nullptr;
        for (vcl::TMenuItem* item : current->SubItems()) {
            // Captions must match exactly, and the first match on a level is taken.
            if (item->Caption == caption) {
                next = item;
                break;
            }
        }
        // A caption missing at any level ends the search with null, which callers must expect.
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return current;
}

} // namespace zolt::test
