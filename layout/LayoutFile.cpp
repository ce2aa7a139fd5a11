#include "layout/LayoutFile.h"

#include <array>
#include <cassert>
#include <cstring>
#include <string>

namespace zolt {

namespace {

using FileFormat = std::array<TableInfo, kTableCount>;

// The bytes of one table as found in a file, and its count if it is a list.
struct TableSlice {
    std::span<const std::byte> Bytes;
    std::int32_t Count = 0;
};
using FileSlices = std::array<TableSlice, kTableCount>;

std::uint64_t FileSize(const FileFormat& format, const ElementCounts& counts) {
    std::uint64_t size = kHeaderSize;
    for (const TableInfo& table : format) {
        if (table.Form != TableForm::Counted) {
            size += table.Record.Size * table.Records;
        } else {
            const std::int64_t count = counts.*table.Count;
            size += 4;
            if (count > 0) {
                size += static_cast<std::uint64_t>(count) * table.Record.Size;
            }
        }
    }
    return size;
}

bool HasHeader(std::span<const std::byte> file, std::string_view header) {
    if (file.size() < kHeaderSize) {
        return false;
    }
    return std::memcmp(file.data(), header.data(), kHeaderSize) == 0;
}

// Checks the whole structure and finds every table's bytes without touching any table.
FileSlices WalkTables(std::span<const std::byte> file, const FileFormat& format) {
    if (file.size() < kHeaderSize) {
        throw LayoutFormatError("Die Datei ist beschädigt: der Dateikopf ab Byte 0 braucht " +
                                    std::to_string(kHeaderSize) + " Bytes, es folgen nur " +
                                    std::to_string(file.size()) + ".",
                                "Dateikopf", 0);
    }
    LayoutReader reader(file, kHeaderSize);
    FileSlices slices{};
    for (std::size_t i = 0; i < kTableCount; ++i) {
        const TableInfo& table = format[i];
        if (table.Form != TableForm::Counted) {
            slices[i].Bytes = reader.Take(table.Record.Size * table.Records, table.Name);
        } else {
            slices[i].Count = reader.TakeCount(table.Name, table.Record.Size);
            slices[i].Bytes = reader.Take(
                static_cast<std::uint64_t>(slices[i].Count) * table.Record.Size, table.Name);
        }
    }
    return slices;
}

ElementCounts CountsOf(const FileFormat& format, const FileSlices& slices) {
    ElementCounts counts;
    for (std::size_t i = 0; i < kTableCount; ++i) {
        if (format[i].Form == TableForm::Counted) {
            counts.*format[i].Count = slices[i].Count;
        }
    }
    return counts;
}

// Puts every table of a file into `tables`, or into `carried` where `tables` does not hold
// it; the record types tell the version apart.
template <class Tables, class Carried>
void FillTables(const FileSlices& slices, Tables& tables, Carried& carried) {
    ForEachTableIn(tables, carried, [&](auto tag, auto& table) {
        using T = decltype(tag);
        const TableSlice& slice = slices[kTableIndex<T>];
        if constexpr (T::Form == TableForm::Counted) {
            table.resize(static_cast<std::size_t>(slice.Count));
        }
        const auto bytes = std::as_writable_bytes(RecordsOf(table));
        assert(bytes.size() == slice.Bytes.size());
        if (!bytes.empty()) {
            std::memcpy(bytes.data(), slice.Bytes.data(), bytes.size());
        }
    });
}

ElementCounts ListSizes(const auto& tables) {
    ElementCounts counts;
    ForEachTableIn(tables, [&](auto tag, const auto& table) {
        if constexpr (decltype(tag)::Form == TableForm::Counted) {
            counts.*decltype(tag)::Count = static_cast<std::int32_t>(table.size());
        }
    });
    return counts;
}

// The whole file: the header, then each table, a counted list as its count and its records.
template <class Tables, class Carried>
std::vector<std::byte> WriteTables(std::uint64_t size, std::string_view header,
                                   const Tables& tables, const Carried& carried) {
    std::vector<std::byte> out;
    out.reserve(size);
    const auto append = [&](std::span<const std::byte> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    append(std::as_bytes(std::span(header)));
    ForEachTableIn(tables, carried, [&](auto tag, const auto& table) {
        if constexpr (decltype(tag)::Form == TableForm::Counted) {
            const auto count = static_cast<std::int32_t>(table.size());
            append(std::as_bytes(std::span(&count, 1)));
        }
        append(std::as_bytes(RecordsOf(table)));
    });
    assert(out.size() == size);
    return out;
}

} // namespace

LayoutFormatError::LayoutFormatError(std::string message, std::string table, std::uint64_t offset)
    : std::runtime_error(std::move(message)), Table(std::move(table)), Offset(offset) {}

LayoutReader::LayoutReader(std::span<const std::byte> file, std::uint64_t offset)
    : File(file), Position(offset) {
    assert(offset <= file.size());
}

std::span<const std::byte> LayoutReader::Take(std::uint64_t size, std::string_view table) {
    if (size > Remaining()) {
        throw LayoutFormatError("Die Datei ist beschädigt: Tabelle " + std::string(table) +
                                    " endet vor ihrem Ende (ab Byte " + std::to_string(Position) +
                                    " braucht sie " + std::to_string(size) +
                                    " Bytes, es folgen nur " + std::to_string(Remaining()) + ").",
                                std::string(table), Position);
    }
    const auto bytes =
        File.subspan(static_cast<std::size_t>(Position), static_cast<std::size_t>(size));
    Position += size;
    return bytes;
}

std::int32_t LayoutReader::TakeCount(std::string_view table, std::size_t recordSize) {
    const std::uint64_t at = Position;
    if (Remaining() < 4) {
        throw LayoutFormatError("Die Datei ist beschädigt: die Anzahl der Einträge von Tabelle " +
                                    std::string(table) + " fehlt (Byte " + std::to_string(at) +
                                    ").",
                                std::string(table), at);
    }
    std::int32_t count = 0;
    std::memcpy(&count, File.data() + at, sizeof count);
    Position += 4;
    if (count < 0) {
        throw LayoutFormatError("Die Datei ist beschädigt: negative Anzahl " +
                                    std::to_string(count) + " in Tabelle " + std::string(table) +
                                    " (Byte " + std::to_string(at) + ").",
                                std::string(table), at);
    }
    if (static_cast<std::uint64_t>(count) * recordSize > Remaining()) {
        throw LayoutFormatError("Die Datei ist beschädigt: Tabelle " + std::string(table) +
                                    " soll " + std::to_string(count) +
                                    " Einträge haben, aber nur " + std::to_string(Remaining()) +
                                    " Bytes folgen (Byte " + std::to_string(at) + ").",
                                std::string(table), at);
    }
    return count;
}

std::uint64_t FileSize0707(const ElementCounts& counts) {
    return FileSize(kTables0707, counts);
}
std::uint64_t FileSize1009(const ElementCounts& counts) {
    return FileSize(kTables1009, counts);
}

bool HasHeader0707(std::span<const std::byte> file) {
    return HasHeader(file, kHeader0707);
}
bool HasHeader1009(std::span<const std::byte> file) {
    return HasHeader(file, kHeader1009);
}

ElementCounts ReadLayout0707(std::span<const std::byte> file, TzoltAllg0& old, TzoltAllg& neu) {
    const FileSlices slices = WalkTables(file, kTables0707);
    FillTables(slices, old, neu);
    return CountsOf(kTables0707, slices);
}

ElementCounts ReadLayout1009(std::span<const std::byte> file, TzoltAllg& tables) {
    if (!HasHeader1009(file)) {
        throw LayoutFormatError("Die Datei hat nicht den Dateikopf der Version 1.2 vom 10.09.11 "
                                "(Byte 0).",
                                "Dateikopf", 0);
    }
    const FileSlices slices = WalkTables(file, kTables1009);
    FillTables(slices, tables, tables);
    return CountsOf(kTables1009, slices);
}

std::vector<std::byte> WriteLayout1009(const TzoltAllg& tables) {
    return WriteTables(FileSize1009(ListSizes(tables)), kHeader1009, tables, tables);
}

std::vector<std::byte> WriteLayout0707(const TzoltAllg0& old, const Tab15Record& tab15) {
    return WriteTables(FileSize0707(ListSizes(old)), kHeader0707, old,
                       CarriedTables<const Tab15Record>{tab15});
}

} // namespace zolt
