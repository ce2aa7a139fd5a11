#pragma once

// The sixteen tables of a layout file as the code walks them. Tables.def describes each table
// once; from it come the members of both data modules, the element counts, one tag type per
// table (namespace `table`) and ForEachTable, through which the reader, the writer, the dump,
// the sample files, the conversion and the clearing of the modules visit the tables.

#include <zolt/layout/Fields.h>
#include <zolt/layout/OneBasedArray.h>
#include <zolt/layout/RecordMemory.h>
#include <zolt/layout/Records.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// Allocates records for a counted list (RecordMemory.h) and leaves default-constructed ones
/// uninitialised: a list sized for reading is filled from the file at once, and zero-filling
/// it first would only cost time and page faults on a large file.
template <class T> struct UninitialisedAllocator {
    using value_type = T;
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateRecords(n * sizeof(T)));
    }
    void deallocate(T* records, std::size_t n) noexcept { FreeRecords(records, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const UninitialisedAllocator&, const UninitialisedAllocator<U>&) {
        return true;
    }

    template <class U> void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

/// A counted list. resize(n) leaves new records uninitialised; resize(n, Record{}) zeroes them.
template <class Record> using RecordList = std::vector<Record, UninitialisedAllocator<Record>>;

enum class TableForm : std::uint8_t {
    Fixed,    // a fixed number of records in file order
    Numbered, // a fixed number of records, numbered from 1
    Single,   // one record
    Counted,  // a 32-bit signed element count, then that many records
};

namespace detail {
template <TableForm Form, class Record, std::size_t N> struct Storage {
    using Type = std::array<Record, N>;
};
template <class Record, std::size_t N> struct Storage<TableForm::Numbered, Record, N> {
    using Type = OneBasedArray<Record, N>;
};
template <class Record, std::size_t N> struct Storage<TableForm::Single, Record, N> {
    using Type = Record;
};
template <class Record, std::size_t N> struct Storage<TableForm::Counted, Record, N> {
    using Type = RecordList<Record>;
};
} // namespace detail

/// How a data module holds a table: a fixed array, an array numbered from 1, one record, or a
/// growable array whose length is the element count.
template <TableForm Form, class Record, std::size_t N>
using TableStorage = typename detail::Storage<Form, Record, N>::Type;

/// The records of a table in file order, however the module holds them.
template <class Storage> auto RecordsOf(Storage& table) {
    if constexpr (requires { table.size(); }) {
        return std::span(table.begin(), table.end());
    } else {
        return std::span<Storage, 1>(&table, 1);
    }
}

/// The element counts of the counted lists, in file order.
struct ElementCounts {
#define ZOLT_TABLE(Name, Form, Records, Record0707, Record1009)
#define ZOLT_COUNTED_TABLE(Name, Record0707, Record1009) std::int32_t Name = 0;
#include <zolt/layout/Tables.def>

    friend bool operator==(const ElementCounts&, const ElementCounts&) = default;
};

/// One tag type per table: `table::GleisTab::Name`, `Form`, `Records` (0 for a counted list),
/// `Record0707` and `Record1009`, `Count` (where ElementCounts keeps a counted list's count)
/// and `Of(module)`, the table in a data module (no match for a module that does not hold it).
namespace table {

template <TableForm F, std::size_t N, class R0707, class R1009> struct Tag {
    static constexpr TableForm Form = F;
    static constexpr std::size_t Records = N;
    using Record0707 = R0707;
    using Record1009 = R1009;
};

#define ZOLT_TABLE_TAG(Name_, Form_, Records_, Record0707_, Record1009_, Count_)                   \
    struct Name_ : Tag<TableForm::Form_, Records_, Record0707_, Record1009_> {                     \
        static constexpr const char* Name = #Name_;                                                \
        static constexpr std::int32_t ElementCounts::*Count = Count_;                              \
        template <class Module> static constexpr auto Of(Module& m) -> decltype((m.Name_)) {       \
            return m.Name_;                                                                        \
        }                                                                                          \
    };
#define ZOLT_TABLE(Name, Form, Records, Record0707, Record1009)                                    \
    ZOLT_TABLE_TAG(Name, Form, Records, Record0707, Record1009, nullptr)
#define ZOLT_COUNTED_TABLE(Name, Record0707, Record1009)                                           \
    ZOLT_TABLE_TAG(Name, Counted, 0, Record0707, Record1009, &ElementCounts::Name)
#include <zolt/layout/Tables.def>
#undef ZOLT_TABLE_TAG

} // namespace table

/// Calls f(tag) for every table, in file order.
template <class F> constexpr void ForEachTable(F&& f) {
#define ZOLT_TABLE(Name, ...) f(table::Name{});
#include <zolt/layout/Tables.def>
}

inline constexpr std::size_t kTableCount = [] {
    std::size_t n = 0;
    ForEachTable([&](auto) { ++n; });
    return n;
}();

/// The position of table T in the file, from 0.
template <class T>
inline constexpr std::size_t kTableIndex = [] {
    std::size_t index = 0;
    std::size_t at = 0;
    ForEachTable([&](auto tag) {
        if constexpr (std::is_same_v<decltype(tag), T>) {
            index = at;
        }
        ++at;
    });
    return index;
}();

/// Calls f(tag, table) for every table that `module` holds, in file order.
template <class Module, class F> void ForEachTableIn(Module& module, F&& f) {
    ForEachTable([&](auto tag) {
        using T = decltype(tag);
        if constexpr (requires { T::Of(module); }) {
            f(tag, T::Of(module));
        }
    });
}

/// Calls f(tag, table) for all tables of one file, in file order: each from `tables`, or from
/// `carried` when `tables` does not hold it (Tab15 of a file of 07.08.11).
template <class Module, class Carried, class F>
void ForEachTableIn(Module& tables, Carried& carried, F&& f) {
    ForEachTable([&](auto tag) {
        using T = decltype(tag);
        if constexpr (requires { T::Of(tables); }) {
            f(tag, T::Of(tables));
        } else {
            f(tag, T::Of(carried));
        }
    });
}

/// Stands in for the new module where only the tables carried past the old one are at hand.
template <class Record> struct CarriedTables { Record& Tab15; };

/// Zeroes every fixed table of a data module and empties every counted list.
template <class Module> void ClearTables(Module& module) {
    ForEachTableIn(module, [](auto tag, auto& table) {
        if constexpr (decltype(tag)::Form == TableForm::Counted) {
            table.clear();
        } else {
            const auto records = RecordsOf(table);
            std::fill(records.begin(), records.end(), typename decltype(records)::value_type{});
        }
    });
}

/// The record types of each file version.
struct Version0707 {
    template <class T> using Record = typename T::Record0707;
};
struct Version1009 {
    template <class T> using Record = typename T::Record1009;
};

struct RecordInfo {
    std::size_t Size;
    std::span<const FieldInfo> Fields; ///< groups opened up, in byte order
};

/// One table of one file version, for code that walks tables at run time.
struct TableInfo {
    const char* Name;
    TableForm Form;
    std::size_t Records;                ///< fixed forms only
    std::int32_t ElementCounts::*Count; ///< counted lists only
    RecordInfo Record;
};

template <class Version> constexpr std::array<TableInfo, kTableCount> DescribeTables() {
    std::array<TableInfo, kTableCount> tables{};
    ForEachTable([&](auto tag) {
        using T = decltype(tag);
        using R = typename Version::template Record<T>;
        tables[kTableIndex<T>] = {
            T::Name, T::Form, T::Records, T::Count, {sizeof(R), kFlatFields<R>}};
    });
    return tables;
}

inline constexpr std::array<TableInfo, kTableCount> kTables0707 = DescribeTables<Version0707>();
inline constexpr std::array<TableInfo, kTableCount> kTables1009 = DescribeTables<Version1009>();

/// A counted list's name and where ElementCounts keeps its count, in file order.
struct CountedList {
    const char* Name;
    std::int32_t ElementCounts::*Count;
};

inline constexpr std::size_t kCountedListCount = [] {
    std::size_t n = 0;
    ForEachTable([&](auto tag) { n += decltype(tag)::Form == TableForm::Counted; });
    return n;
}();

inline constexpr std::array<CountedList, kCountedListCount> kCountedLists = [] {
    std::array<CountedList, kCountedListCount> lists{};
    std::size_t next = 0;
    for (const TableInfo& table : kTables0707) {
        if (table.Form == TableForm::Counted) {
            lists[next++] = {table.Name, table.Count};
        }
    }
    return lists;
}();

} // namespace zolt

#pragma GCC visibility pop
