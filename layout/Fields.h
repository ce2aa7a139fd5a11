#pragma once

// A description of every field of every record of both versions, so that generic code
// (dumps, sample files, tests) can walk records without a printer per table.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zolt {

enum class FieldKind : std::uint8_t { Int16, Byte, String, Padding };

// A run of Count fields of one kind; element i starts at Offset + i * Stride.
struct FieldInfo {
    const char* Name; // the member name in Records.h
    std::uint16_t Offset;
    FieldKind Kind;
    std::uint16_t Count;
    std::uint16_t Stride;
    std::uint8_t Capacity; // strings only

    // Block, Melder and Hauptblock keep their names; all other fields are named by kind
    // and offset: "i16_4", "b120", "s102".
    std::string Key(std::size_t element) const;
};

struct RecordInfo {
    std::size_t Size;
    std::span<const FieldInfo> Fields;
};

struct TableInfo {
    const char* Name;
    bool IsList;         // counted list, else fixed table
    std::size_t Records; // fixed tables only
    bool OneBased;       // HauptgleisTab and WeicheTab are numbered from 1
    RecordInfo Record;
};

// The sixteen tables of each version in file order, Tab15 included.
std::span<const TableInfo> Tables0707();
std::span<const TableInfo> Tables1009();

} // namespace zolt
