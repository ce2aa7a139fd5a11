#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#pragma GCC visibility push(default)

namespace zolt {

/// The value of an element field or a host item as scenes, scripts and tests read and write
/// it: integers of every width as 64 bits, booleans, UTF-8 strings.
using FieldValue = std::variant<std::int64_t, bool, std::string>;

enum class FieldType { Integer, Boolean, String };

/// A value of a coded integer field and the name scenes and scripts give it.
struct ValueName {
    std::int64_t Value = 0;
    const char* Name = "";
};

/// What a field holds: its type and, for integers, the range its member can take and the
/// names of its coded values (elements/NamedValues.h), if it has any.
struct ValueKind {
    FieldType Type = FieldType::Integer;
    std::int64_t Min = 0;
    std::int64_t Max = 0;
    std::span<const ValueName> Names;

    /// For messages: "eine ganze Zahl von 0 bis 255", "true oder false", "eine Zeichenkette",
    /// "eine ganze Zahl von ... oder einer der Namen Red, Green".
    std::string Expected() const;
    /// The value of a name, or nullptr when the field has no value of that name.
    const ValueName* Find(std::string_view name) const;
    /// The name of a value, or nullptr when the value has none.
    const ValueName* Find(std::int64_t value) const;
};

/// A value of the wrong type or out of range for where it is written. The message says what
/// would fit ("erwartet eine ganze Zahl von 0 bis 255"); the caller adds where.
class FieldValueError : public std::runtime_error {
public:
    explicit FieldValueError(const ValueKind& kind)
        : std::runtime_error("erwartet " + kind.Expected()) {}
};

/// The kind of a member type: bool, std::string, or an integer no wider than 64 signed bits.
template <class V> constexpr ValueKind KindOf() {
    ValueKind kind;
    if constexpr (std::is_same_v<V, bool>) {
        kind.Type = FieldType::Boolean;
    } else if constexpr (std::is_same_v<V, std::string>) {
        kind.Type = FieldType::String;
    } else {
        static_assert(std::is_integral_v<V> && (std::is_signed_v<V> || sizeof(V) < 8),
                      "fields are booleans, strings or integers that fit 64 signed bits");
        kind.Min = static_cast<std::int64_t>(std::numeric_limits<V>::min());
        kind.Max = static_cast<std::int64_t>(std::numeric_limits<V>::max());
    }
    return kind;
}

template <class V> FieldValue ToFieldValue(const V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return value;
    } else {
        return static_cast<std::int64_t>(value);
    }
}

/// The value as a V; throws FieldValueError when it is of another type or out of V's range.
template <class V> V FromFieldValue(const FieldValue& value) {
    constexpr ValueKind kind = KindOf<V>();
    if constexpr (kind.Type == FieldType::Integer) {
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
            if (*number >= kind.Min && *number <= kind.Max) {
                return static_cast<V>(*number);
            }
        }
    } else if (const V* typed = std::get_if<V>(&value)) {
        return *typed;
    }
    throw FieldValueError(kind);
}

} // namespace zolt

#pragma GCC visibility pop
