#pragma once

// The records of a data module as bytes, table by table, and their values slot by slot: what
// the dump and the comparison of two files walk.

#include "layout/Cp1252.h"
#include "layout/Fields.h"
#include "layout/Tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <nlohmann/json.hpp>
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

inline nlohmann::ordered_json DumpField(const FieldInfo& field, const std::byte* at) {
    switch (field.Kind) {
    case FieldKind::Int16: {
        std::int16_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case FieldKind::String: {
        const auto length = std::to_integer<std::uint8_t>(at[0]);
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
