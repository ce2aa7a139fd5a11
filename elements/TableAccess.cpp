/*
 * Generates one checked lookup per table family from the table list, all sharing a template that
 * range-checks the index before reading.
 */
#include <zolt/elements/ElementCommon.h>
#include <zolt/elements/TableAccess.h>

#include <cstddef>

namespace zolt {

namespace {

// A numbered table holds records from 1 to its size; a counted one from 0.
template <class Table>
const auto& RecordAt(const Table& table, std::int32_t index, const char* family, const char* name) {
    constexpr bool numbered = requires {
        Table::Contains(std::int64_t{});
    };
    // Signed, so an empty counted table gets the upper bound -1 instead of a wrapped huge value.
    const std::int64_t size = static_cast<std::int64_t>(table.size());
    CheckTableIndex(family, index, name, numbered ? 1 : 0, numbered ? size : size - 1);
    // The cast must follow the check, since a negative index would turn huge.
    return table[static_cast<std::size_t>(index)];
}

} // namespace

#define ZOLT_ELEMENT_TABLE(Table, Family, ...)                                                     \
    const Family##Record& Family##RecordAt(const TzoltAllg& tables, std::int32_t index) {          \
        return RecordAt(tables.Table, index, #Family, #Table);                                     \
    }
#include <zolt/layout/ElementTables.def>

} // namespace zolt
