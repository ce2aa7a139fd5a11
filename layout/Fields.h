#pragma once

// The field list of a record: right below each struct in Records.h one ZOLT_RECORD line names
// its members in byte order. That list is the one source for the dump's keys, the contents
// of sample files and the copy of records that both versions share, and the compiler checks
// that it covers every byte of the record exactly once and that every member named by its
// offset ("StringAt86") lies at that offset.

#include <zolt/layout/ShortString.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#pragma GCC visibility push(default)

namespace zolt {

enum class FieldKind : std::uint8_t { Int16, Byte, String, Padding, Group };

/// A run of Count values of one kind; value i starts at Offset + i * Stride. A group is a
/// small record of its own (its fields in Members) repeated Count times.
struct FieldInfo {
    const char* Name = ""; // the member name in Records.h
    std::uint16_t Offset = 0;
    FieldKind Kind = FieldKind::Byte;
    std::uint16_t Count = 0;
    std::uint16_t Stride = 0;
    std::uint8_t Capacity = 0; ///< strings only
    const FieldInfo* Members = nullptr;
    std::size_t MemberCount = 0;

    /// Bytes of one value.
    constexpr std::size_t Width() const {
        switch (Kind) {
        case FieldKind::Int16:
            return 2;
        case FieldKind::String:
            return Capacity + 1u;
        case FieldKind::Group:
            return Stride;
        case FieldKind::Byte:
        case FieldKind::Padding:
            break;
        }
        return 1;
    }

    /// A single value whose member name says more than its offset (Block, Melder, Hauptblock)
    /// keeps that name; every other value is named by kind and byte offset: "i16_4", "b120",
    /// "s102".
    std::string Key(std::size_t value) const;
};

/// The offset a member name such as "Int16At20" or "StringsAt188" gives, or -1 for a name
/// that gives none ("Block", "Bytes").
constexpr long OffsetInName(std::string_view name) {
    const std::size_t at = name.rfind("At");
    if (at == std::string_view::npos || at + 2 == name.size()) {
        return -1;
    }
    long offset = 0;
    for (const char c : name.substr(at + 2)) {
        if (c < '0' || c > '9') {
            return -1;
        }
        offset = offset * 10 + (c - '0');
    }
    return offset;
}

/// Specialised for every record by ZOLT_RECORD: `List` holds its fields in byte order.
template <class Record> struct FieldListOf;

template <class Record>
concept DescribedRecord = requires {
    FieldListOf<Record>::List;
};

namespace detail {

template <class T> struct Shape {
    static_assert(std::is_same_v<T, std::uint8_t>, "a record field is an int16, a byte, a "
                                                   "short string, a described record or an "
                                                   "array of these");
    static constexpr FieldKind Kind = FieldKind::Byte;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = 1;
};
template <> struct Shape<std::int16_t> {
    static constexpr FieldKind Kind = FieldKind::Int16;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = 2;
};
template <std::size_t N> struct Shape<ShortString<N>> {
    static constexpr FieldKind Kind = FieldKind::String;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = N + 1;
    static constexpr std::size_t Capacity = N;
};
template <DescribedRecord R> struct Shape<R> {
    static constexpr FieldKind Kind = FieldKind::Group;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = sizeof(R);
    static constexpr std::span<const FieldInfo> Members = FieldListOf<R>::List;
};
/// Arrays, also of arrays, are one run of their innermost values.
template <class T, std::size_t K> struct Shape<T[K]> : Shape<T> {
    static constexpr std::size_t Count = K * Shape<T>::Count;
};

} // namespace detail

/// The description of member `name` of type M at `offset`; members named "Padding..." are
/// alignment filler that no reader interprets.
template <class M> constexpr FieldInfo DescribeField(const char* name, std::size_t offset) {
    using S = detail::Shape<M>;
    FieldInfo field;
    field.Name = name;
    field.Offset = static_cast<std::uint16_t>(offset);
    field.Kind = std::string_view(name).starts_with("Padding") ? FieldKind::Padding : S::Kind;
    field.Count = static_cast<std::uint16_t>(S::Count);
    field.Stride = static_cast<std::uint16_t>(S::Stride);
    if constexpr (requires { S::Capacity; }) {
        field.Capacity = static_cast<std::uint8_t>(S::Capacity);
    }
    if constexpr (requires { S::Members; }) {
        field.Members = S::Members.data();
        field.MemberCount = S::Members.size();
    }
    return field;
}

/// True when `fields` cover the bytes 0..Size-1 each exactly once and nothing outside them.
template <std::size_t Size> constexpr bool CoversEveryByteOnce(std::span<const FieldInfo> fields) {
    std::array<std::uint16_t, Size> hits{};
    for (const FieldInfo& field : fields) {
        for (std::size_t v = 0; v < field.Count; ++v) {
            for (std::size_t b = 0; b < field.Width(); ++b) {
                const std::size_t at = field.Offset + v * field.Stride + b;
                if (at >= Size) {
                    return false;
                }
                ++hits[at];
            }
        }
    }
    for (const std::uint16_t hit : hits) {
        if (hit != 1) {
            return false;
        }
    }
    return true;
}

/// True when each field starts after the one before it, as a dump lists them.
constexpr bool InByteOrder(std::span<const FieldInfo> fields) {
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (fields[i].Offset <= fields[i - 1].Offset) {
            return false;
        }
    }
    return true;
}

/// True when every member named by an offset lies at that offset.
constexpr bool NamesMatchOffsets(std::span<const FieldInfo> fields) {
    for (const FieldInfo& field : fields) {
        const long named = OffsetInName(field.Name);
        if (named >= 0 && named != field.Offset) {
            return false;
        }
    }
    return true;
}

namespace detail {

constexpr std::size_t FlatCount(std::span<const FieldInfo> fields) {
    std::size_t n = 0;
    for (const FieldInfo& field : fields) {
        n += field.Kind == FieldKind::Group
                 ? field.Count * FlatCount({field.Members, field.MemberCount})
                 : 1;
    }
    return n;
}

constexpr void AppendFlat(std::span<const FieldInfo> fields, std::size_t base, FieldInfo* out,
                          std::size_t& next) {
    for (const FieldInfo& field : fields) {
        if (field.Kind != FieldKind::Group) {
            out[next] = field;
            out[next++].Offset = static_cast<std::uint16_t>(base + field.Offset);
            continue;
        }
        for (std::size_t g = 0; g < field.Count; ++g) {
            AppendFlat({field.Members, field.MemberCount}, base + field.Offset + g * field.Stride,
                       out, next);
        }
    }
}

template <DescribedRecord R> constexpr auto Flatten() {
    constexpr std::span<const FieldInfo> fields = FieldListOf<R>::List;
    std::array<FieldInfo, FlatCount(fields)> flat{};
    std::size_t next = 0;
    AppendFlat(fields, 0, flat.data(), next);
    return flat;
}

} // namespace detail

/// The fields of a record with every group opened up group by group, so that walking them
/// visits the record's bytes in file order.
template <DescribedRecord R> inline constexpr auto kFlatFields = detail::Flatten<R>();

namespace detail {

/// Copies field I of the opened-up list of R; the offsets and sizes are constants.
template <class R, std::size_t I> void CopyField(const std::byte* from, std::byte* to) {
    constexpr FieldInfo field = kFlatFields<R>[I];
    if constexpr (field.Kind == FieldKind::Int16 || field.Kind == FieldKind::Byte) {
        std::memcpy(to + field.Offset, from + field.Offset, field.Count * field.Width());
    } else if constexpr (field.Kind == FieldKind::String) {
        for (std::size_t v = 0; v < field.Count; ++v) {
            const std::size_t at = field.Offset + v * field.Stride;
            CopyShortString<field.Capacity>(from + at, to + at);
        }
    }
}

template <class R, std::size_t... I>
void CopyFields(const std::byte* from, std::byte* to, std::index_sequence<I...>) {
    (CopyField<R, I>(from, to), ...);
}

} // namespace detail

/// Copies a record of a layout that both versions share: numbers as raw values, strings by
/// their meaning (cut to the capacity, the slack of `to` kept); padding is not copied.
template <DescribedRecord R> void CopyFields(const R& from, R& to) {
    detail::CopyFields<R>(reinterpret_cast<const std::byte*>(&from),
                          reinterpret_cast<std::byte*>(&to),
                          std::make_index_sequence<kFlatFields<R>.size()>());
}

// Calls macro(R, a) for every further argument a, separated by commas. The nested expansions
// rescan often enough for 85 arguments, far more members than a record has.
#define ZOLT_PARENS ()
#define ZOLT_EXPAND(...) ZOLT_EXPAND3(ZOLT_EXPAND3(ZOLT_EXPAND3(ZOLT_EXPAND3(__VA_ARGS__))))
#define ZOLT_EXPAND3(...) ZOLT_EXPAND2(ZOLT_EXPAND2(ZOLT_EXPAND2(ZOLT_EXPAND2(__VA_ARGS__))))
#define ZOLT_EXPAND2(...) ZOLT_EXPAND1(ZOLT_EXPAND1(ZOLT_EXPAND1(ZOLT_EXPAND1(__VA_ARGS__))))
#define ZOLT_EXPAND1(...) __VA_ARGS__
#define ZOLT_FOR_EACH(macro, R, ...)                                                               \
    __VA_OPT__(ZOLT_EXPAND(ZOLT_FOR_EACH_STEP(macro, R, __VA_ARGS__)))
#define ZOLT_FOR_EACH_STEP(macro, R, a, ...)                                                       \
    macro(R, a) __VA_OPT__(, ZOLT_FOR_EACH_AGAIN ZOLT_PARENS(macro, R, __VA_ARGS__))
#define ZOLT_FOR_EACH_AGAIN() ZOLT_FOR_EACH_STEP

#define ZOLT_DESCRIBE_FIELD(R, member)                                                             \
    ::zolt::DescribeField<decltype(R::member)>(#member, offsetof(R, member))

// The field list of record R of `size` bytes: its members in byte order. The record must be
// the exact byte image of the file (size, no gaps, no overlaps, offsets as named).
#define ZOLT_RECORD(R, size, ...)                                                                  \
    template <> struct FieldListOf<R> {                                                            \
        static constexpr std::array List{ZOLT_FOR_EACH(ZOLT_DESCRIBE_FIELD, R, __VA_ARGS__)};      \
    };                                                                                             \
    static_assert(sizeof(R) == (size), #R " has the size of its record on disk");                  \
    static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>);                \
    static_assert(CoversEveryByteOnce<sizeof(R)>(FieldListOf<R>::List),                            \
                  "the field list of " #R " covers every byte once");                              \
    static_assert(InByteOrder(FieldListOf<R>::List), "the field list of " #R " is in byte order"); \
    static_assert(NamesMatchOffsets(FieldListOf<R>::List),                                         \
                  "every member of " #R " named by its offset lies at that offset")

} // namespace zolt

#pragma GCC visibility pop
