#pragma once

#include "elements/Host.h"
#include "platform/Controls.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zolt {

// Key order is kept so that scene files, state dumps and op lines read in a stable order.
using Json = nlohmann::ordered_json;

// A JSON value that does not fit where it is written; the message says what was expected
// ("expected an integer"), the caller adds where.
class ValueError : public std::runtime_error {
public:
    explicit ValueError(const std::string& message) : std::runtime_error(message) {}
};

// Reads a JSON value into a plain field type, range-checked for integers.
template <class V> V ValueFromJson(const Json& value) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!value.is_boolean())
            throw ValueError("expected true or false");
        return value.get<bool>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!value.is_string())
            throw ValueError("expected a string");
        return value.get<std::string>();
    } else {
        static_assert(std::is_integral_v<V>, "fields are integers, booleans or strings");
        using Limits = std::numeric_limits<V>;
        const std::string range =
            " from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
        if (!value.is_number_integer())
            throw ValueError("expected an integer" + range);
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max()))
                throw ValueError("expected an integer" + range);
        } else {
            const auto v = value.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(Limits::min()) ||
                (v > 0 &&
                 static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())))
                throw ValueError("expected an integer" + range);
        }
        return static_cast<V>(value.get<std::int64_t>());
    }
}

template <class V> Json ValueToJson(const V& value) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>)
        return Json(static_cast<std::int64_t>(value));
    else
        return Json(value);
}

// One field of an element class that scenes and scripts may read and write by name.
struct ElementField {
    std::string Name;
    std::function<Json(const vcl::TGraphicControl&)> Get;
    // Throws ValueError when the value does not fit the field.
    std::function<void(vcl::TGraphicControl&, const Json&)> Set;
};

// One popup menu of an element class, by the name of the field that holds it.
struct ElementMenu {
    std::string Name;
    std::function<vcl::TPopupMenu*(vcl::TGraphicControl&)> Get;
};

using ElementFactory = std::function<vcl::TGraphicControl*(vcl::TComponent* owner, Host& host)>;

// Everything the panel tool knows about one element class.
struct ElementClass {
    std::string Name;
    ElementFactory Create;
    std::vector<ElementField> Fields;
    std::vector<ElementMenu> Menus;

    const ElementField* FindField(std::string_view name) const;
    const ElementMenu* FindMenu(std::string_view name) const;
};

// Describes class T through member pointers. Every class gets Left, Top, Width and Height
// first; the class's own fields follow in the order they are added.
template <class T> class ElementClassBuilder {
public:
    explicit ElementClassBuilder(std::string name) {
        static_assert(std::is_base_of_v<vcl::TGraphicControl, T>);
        class_.Name = std::move(name);
        class_.Create = [](vcl::TComponent* owner, Host& host) -> vcl::TGraphicControl* {
            return new T(owner, host);
        };
        Field("Left", &vcl::TGraphicControl::Left);
        Field("Top", &vcl::TGraphicControl::Top);
        Field("Width", &vcl::TGraphicControl::Width);
        Field("Height", &vcl::TGraphicControl::Height);
    }

    template <class V, class C> ElementClassBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        class_.Fields.push_back(
            ElementField{std::move(name),
                         [member](const vcl::TGraphicControl& control) {
                             return ValueToJson(Self(control).*member);
                         },
                         [member](vcl::TGraphicControl& control, const Json& value) {
                             Self(control).*member = ValueFromJson<V>(value);
                         }});
        return *this;
    }

    template <class M, class C> ElementClassBuilder& Menu(std::string name, M C::*member) {
        class_.Menus.push_back(ElementMenu{std::move(name), [member](vcl::TGraphicControl& c) {
                                               return MenuPointer(Self(c).*member);
                                           }});
        return *this;
    }

    ElementClass Build() { return std::move(class_); }

private:
    static const T& Self(const vcl::TGraphicControl& control) {
        assert(dynamic_cast<const T*>(&control) && "control of another class");
        return static_cast<const T&>(control);
    }
    static T& Self(vcl::TGraphicControl& control) {
        assert(dynamic_cast<T*>(&control) && "control of another class");
        return static_cast<T&>(control);
    }
    static vcl::TPopupMenu* MenuPointer(vcl::TPopupMenu* menu) { return menu; }
    static vcl::TPopupMenu* MenuPointer(vcl::TPopupMenu& menu) { return &menu; }

    ElementClass class_;
};

class ElementRegistry {
public:
    void Add(ElementClass elementClass);
    const ElementClass* Find(std::string_view name) const;
    const std::vector<ElementClass>& Classes() const { return classes_; }

private:
    std::vector<ElementClass> classes_;
};

// Every finished element family; a new family registers itself here and nowhere else.
const ElementRegistry& StandardElements();

} // namespace zolt
