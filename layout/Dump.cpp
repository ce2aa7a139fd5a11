/*
 * Turns tables already held in memory into one JSON text. Both public functions pass their
 * version's header, table list and record bytes to Dump, which checks the requested name, collects
 * the counts and lets DumpTable walk the records of each wanted table. DumpRecord and DumpField
 * then turn a record into an object, one key per slot. The ordered JSON type keeps keys in the
 * order of insertion, so the output follows the table list and the slots.
 */
#include <zolt/layout/Cp1252.h>
#include <zolt/layout/Dump.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/TableBytes.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <vector>

namespace zolt {

// Reads one value at `at` by the kind of its field. Bytes and padding come out as a plain number;
// a group would give only its first byte.
nlohmann::ordered_json DumpField(const FieldInfo& field, const std::byte* at) {
    switch (field.Kind) {
    case FieldKind::Int16: {
        std::int16_t value = 0;
        // Copied out because a byte address promises no alignment for an int16.
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case FieldKind::String: {
        const auto length = std::to_integer<std::uint8_t>(at[0]);
        // A length byte above the capacity is reported as stored, but the text stops at the
        // capacity: 200 in a string of capacity 20 gives "length" 200 and 20 characters, so the
        // next field is not read.
        const std::size_t shown = std::min<std::size_t>(length, field.Capacity);
        return {{"length", length},
                {"text", Cp1252ToUtf8({reinterpret_cast<const char*>(at + 1), shown})}};
    }
    case FieldKind::Byte:
    case FieldKind::Padding:
    case FieldKind::Group:
        break;
    }
    return std::to_integer<std::uint8_t>(at[0]);
}

namespace {

nlohmann::ordered_json DumpRecord(const std::vector<Slot>& slots, const std::byte* record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Slot& slot : slots) {
        out[slot.Key] = DumpField(*slot.Field, record + slot.Offset);
    }
    return out;
}

bool AllZero(const std::byte* record, std::size_t size) {
    return std::all_of(record, record + size, [](std::byte b) { return b == std::byte{0}; });
}

nlohmann::ordered_json DumpTable(const TableInfo& table, const TableBytes& bytes, bool nonZero) {
    const std::vector<Slot> slots = SlotsOf(table.Record);
    const std::size_t size = table.Record.Size;
    // Returned before `nonZero` is looked at, so a single record appears even when all its bytes
    // are 0.
    if (table.Form == TableForm::Single) {
        return DumpRecord(slots, bytes.Data);
    }
    if (nonZero) {
        // Turns the index in memory into the number in the file: r = 4 gets the key "5" in a
        // Numbered table and "4" in a counted list.
        const std::size_t first = table.Form == TableForm::Numbered ? 1 : 0;
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (std::size_t r = 0; r < bytes.Records; ++r) {
            if (!AllZero(bytes.Data + r * size, size)) {
                out[std::to_string(r + first)] = DumpRecord(slots, bytes.Data + r * size);
            }
        }
        return out;
    }
    if (table.Form == TableForm::Numbered) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (std::size_t r = 0; r < bytes.Records; ++r) {
            out[std::to_string(r + 1)] = DumpRecord(slots, bytes.Data + r * size);
        }
        return out;
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    out.get_ref<nlohmann::ordered_json::array_t&>().reserve(bytes.Records);
    for (std::size_t r = 0; r < bytes.Records; ++r) {
        out.push_back(DumpRecord(slots, bytes.Data + r * size));
    }
    return out;
}

nlohmann::ordered_json Dump(std::string_view header, std::span<const TableInfo> tables,
                            const ModuleBytes& bytes, const std::optional<std::string>& only,
                            bool nonZero) {
    // Checked before anything is dumped, so that a mistyped name throws instead of giving an empty
    // "tables" object.
    if (only && std::none_of(tables.begin(), tables.end(),
                             [&](const TableInfo& t) { return *only == t.Name; })) {
        std::string names;
        for (const TableInfo& t : tables) {
            names += names.empty() ? "" : ", ";
            names += t.Name;
        }
        throw std::invalid_argument("Unbekannte Tabelle \"" + *only +
                                    "\". Gültige Namen: " + names + ".");
    }
    nlohmann::ordered_json out;
    out["version"] = Cp1252ToUtf8(header.substr(1));
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    nlohmann::ordered_json dumped = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const TableInfo& table = tables[i];
        // The counts cover every counted list, even when only one table is dumped.
        if (table.Form == TableForm::Counted) {
            counts[table.Name] = bytes[i].Records;
        }
        if (!only || *only == table.Name) {
            dumped[table.Name] = DumpTable(table, bytes[i], nonZero);
        }
    }
    out["counts"] = std::move(counts);
    out["tables"] = std::move(dumped);
    return out;
}

} // namespace

std::string DumpLayout0707(const TzoltAllg0& old, const Tab15Record& tab15,
                           std::optional<std::string> table, bool nonZero) {
    // TzoltAllg0 does not hold Tab15, so that record comes in separately as a carried table.
    return Dump(kHeader0707, kTables0707, BytesOf(old, CarriedTables<const Tab15Record>{tab15}),
                table, nonZero)
        .dump(2);
}

std::string DumpLayout1009(const TzoltAllg& tables, std::optional<std::string> table,
                           bool nonZero) {
    return Dump(kHeader1009, kTables1009, BytesOf(tables, tables), table, nonZero).dump(2);
}

} // namespace zolt
