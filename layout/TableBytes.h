#pragma once

// The records of a data module as bytes, table by table, and their values slot by slot: what
// the dump and the comparison of two files walk.

#include <zolt/layout/Fields.h>
#include <zolt/layout/Tables.h>

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace zolt {

// The bytes of one table of a data module and how many records it holds.
struct TableBytes {
    const std::byte* Data;
    std::size_t Records;
};
using ModuleBytes = std::array<TableBytes, kTableCount>;

template <class Tables, class Carried>
ModuleBytes BytesOf(const Tables& tables, const Carried& carried) {
    ModuleBytes bytes{};
    ForEachTableIn(tables, carried, [&](auto tag, const auto& table) {
        const auto records = RecordsOf(table);
        bytes[kTableIndex<decltype(tag)>] = {std::as_bytes(records).data(), records.size()};
    });
    return bytes;
}

// One value as the dump shows it: a number, or a string's length byte and text.
nlohmann::ordered_json DumpField(const FieldInfo& field, const std::byte* at);

// One dumped value of a record: its key and where and how to read it.
struct Slot {
    std::string Key;
    const FieldInfo* Field;
    std::size_t Offset;
};

// The slots of a record type, worked out once per table instead of once per record.
inline std::vector<Slot> SlotsOf(const RecordInfo& info) {
    std::vector<Slot> slots;
    for (const FieldInfo& field : info.Fields) {
        if (field.Kind == FieldKind::Padding) {
            continue;
        }
        for (std::size_t i = 0; i < field.Count; ++i) {
            slots.push_back({field.Key(i), &field, field.Offset + i * field.Stride});
        }
    }
    return slots;
}

} // namespace zolt
