#include "layout/LayoutFile.h"

#include <array>
#include <cassert>
#include <cstring>
#include <string>

namespace zolt {

namespace {

enum class Form { Fixed, List };

struct TableFormat {
    const char* Name;
    Form Kind;
    std::size_t RecordSize;
    std::size_t Records; // fixed tables only
};

constexpr std::size_t kTables = 16;
using FileFormat = std::array<TableFormat, kTables>;

constexpr FileFormat MakeFormat(std::size_t tab05Size, std::size_t bahnUGSize) {
    return {{
        {"HauptgleisTab", Form::Fixed, sizeof(HauptgleisRecord), 600},
        {"Tab02", Form::Fixed, sizeof(Tab02Record), 512},
        {"WeicheTab", Form::Fixed, sizeof(WeicheRecord), 256},
        {"Tab04", Form::Fixed, sizeof(Tab04Record), 16},
        {"Tab05", Form::Fixed, tab05Size, 400},
        {"Tab06", Form::List, sizeof(Tab06Record), 0},
        {"Tab07", Form::List, sizeof(Tab07Record), 0},
        {"Tab08", Form::List, sizeof(Tab08Record), 0},
        {"BahnUGTab", Form::List, bahnUGSize, 0},
        {"GleisTab", Form::List, sizeof(GleisRecord), 0},
        {"Tab11", Form::Fixed, sizeof(Tab11Record), 30},
        {"Tab12", Form::List, sizeof(Tab12Record), 0},
        {"Tab13", Form::List, sizeof(Tab13Record), 0},
        {"Tab14", Form::Fixed, sizeof(Tab14Record), 1},
        {"Tab15", Form::Fixed, sizeof(Tab15Record), 1},
        {"Tab16", Form::Fixed, sizeof(Tab16Record), 2513},
    }};
}

constexpr FileFormat kFormat0707 = MakeFormat(sizeof(Tab05Record0), sizeof(BahnUGRecord0));
constexpr FileFormat kFormat1009 = MakeFormat(sizeof(Tab05Record), sizeof(BahnUGRecord));

// The bytes of one table as found in a file, and its count if it is a list.
struct TableSlice {
    std::span<const std::byte> Bytes;
    std::int32_t Count = 0;
};
using FileSlices = std::array<TableSlice, kTables>;

std::uint64_t FileSize(const FileFormat& format, const ElementCounts& counts) {
    const std::array<std::int32_t, 7> listCounts = {counts.Tab06,     counts.Tab07,    counts.Tab08,
                                                    counts.BahnUGTab, counts.GleisTab, counts.Tab12,
                                                    counts.Tab13};
    std::uint64_t size = kHeaderSize;
    std::size_t list = 0;
    for (const TableFormat& table : format) {
        if (table.Kind == Form::Fixed) {
            size += table.RecordSize * table.Records;
        } else {
            const std::int64_t count = listCounts[list++];
            size += 4;
            if (count > 0) {
                size += static_cast<std::uint64_t>(count) * table.RecordSize;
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
    for (std::size_t i = 0; i < kTables; ++i) {
        const TableFormat& table = format[i];
        if (table.Kind == Form::Fixed) {
            slices[i].Bytes = reader.Take(table.RecordSize * table.Records, table.Name);
        } else {
            slices[i].Count = reader.TakeCount(table.Name, table.RecordSize);
            slices[i].Bytes = reader.Take(
                static_cast<std::uint64_t>(slices[i].Count) * table.RecordSize, table.Name);
        }
    }
    return slices;
}

template <typename T> void FillFixed(const TableSlice& slice, T* records) {
    std::memcpy(records, slice.Bytes.data(), slice.Bytes.size());
}

template <typename T> void FillList(const TableSlice& slice, std::vector<T>& list) {
    list.resize(static_cast<std::size_t>(slice.Count));
    if (!list.empty()) {
        std::memcpy(list.data(), slice.Bytes.data(), slice.Bytes.size());
    }
}

ElementCounts CountsOf(const FileSlices& s) {
    return {s[5].Count, s[6].Count, s[7].Count, s[8].Count, s[9].Count, s[11].Count, s[12].Count};
}

// Reads the tables of either version; the record types tell the version apart.
template <typename Tables> void FillTables(const FileSlices& s, Tables& t, Tab15Record& tab15) {
    FillFixed(s[0], t.HauptgleisTab.Data());
    FillFixed(s[1], t.Tab02.data());
    FillFixed(s[2], t.WeicheTab.Data());
    FillFixed(s[3], t.Tab04.data());
    FillFixed(s[4], t.Tab05.data());
    FillList(s[5], t.Tab06);
    FillList(s[6], t.Tab07);
    FillList(s[7], t.Tab08);
    FillList(s[8], t.BahnUGTab);
    FillList(s[9], t.GleisTab);
    FillFixed(s[10], t.Tab11.data());
    FillList(s[11], t.Tab12);
    FillList(s[12], t.Tab13);
    FillFixed(s[13], &t.Tab14);
    FillFixed(s[14], &tab15);
    FillFixed(s[15], t.Tab16.data());
}

class FileBuilder {
public:
    explicit FileBuilder(std::uint64_t size) { Bytes.reserve(size); }

    void Append(const void* data, std::size_t size) {
        const auto* first = static_cast<const std::byte*>(data);
        Bytes.insert(Bytes.end(), first, first + size);
    }
    template <typename T> void Fixed(const T* records, std::size_t n) {
        Append(records, sizeof(T) * n);
    }
    template <typename T> void List(const std::vector<T>& list) {
        const auto count = static_cast<std::int32_t>(list.size());
        Append(&count, sizeof count);
        Fixed(list.data(), list.size());
    }

    std::vector<std::byte> Bytes;
};

ElementCounts ListSizes(const auto& t) {
    const auto n = [](const auto& list) { return static_cast<std::int32_t>(list.size()); };
    return {n(t.Tab06),    n(t.Tab07), n(t.Tab08), n(t.BahnUGTab),
            n(t.GleisTab), n(t.Tab12), n(t.Tab13)};
}

template <typename Tables>
std::vector<std::byte> WriteTables(std::uint64_t size, std::string_view header, const Tables& t,
                                   const Tab15Record& tab15) {
    FileBuilder out(size);
    out.Append(header.data(), header.size());
    out.Fixed(t.HauptgleisTab.Data(), t.HauptgleisTab.size());
    out.Fixed(t.Tab02.data(), t.Tab02.size());
    out.Fixed(t.WeicheTab.Data(), t.WeicheTab.size());
    out.Fixed(t.Tab04.data(), t.Tab04.size());
    out.Fixed(t.Tab05.data(), t.Tab05.size());
    out.List(t.Tab06);
    out.List(t.Tab07);
    out.List(t.Tab08);
    out.List(t.BahnUGTab);
    out.List(t.GleisTab);
    out.Fixed(t.Tab11.data(), t.Tab11.size());
    out.List(t.Tab12);
    out.List(t.Tab13);
    out.Fixed(&t.Tab14, 1);
    out.Fixed(&tab15, 1);
    out.Fixed(t.Tab16.data(), t.Tab16.size());
    assert(out.Bytes.size() == size);
    return std::move(out.Bytes);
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
    return FileSize(kFormat0707, counts);
}
std::uint64_t FileSize1009(const ElementCounts& counts) {
    return FileSize(kFormat1009, counts);
}

bool HasHeader0707(std::span<const std::byte> file) {
    return HasHeader(file, kHeader0707);
}
bool HasHeader1009(std::span<const std::byte> file) {
    return HasHeader(file, kHeader1009);
}

ElementCounts ReadLayout0707(std::span<const std::byte> file, TzoltAllg0& old, TzoltAllg& neu) {
    const FileSlices slices = WalkTables(file, kFormat0707);
    FillTables(slices, old, neu.Tab15);
    return CountsOf(slices);
}

ElementCounts ReadLayout1009(std::span<const std::byte> file, TzoltAllg& tables) {
    if (!HasHeader1009(file)) {
        throw LayoutFormatError("Die Datei hat nicht den Dateikopf der Version 1.2 vom 10.09.11 "
                                "(Byte 0).",
                                "Dateikopf", 0);
    }
    const FileSlices slices = WalkTables(file, kFormat1009);
    FillTables(slices, tables, tables.Tab15);
    return CountsOf(slices);
}

std::vector<std::byte> WriteLayout1009(const TzoltAllg& tables) {
    return WriteTables(FileSize1009(ListSizes(tables)), kHeader1009, tables, tables.Tab15);
}

std::vector<std::byte> WriteLayout0707(const TzoltAllg0& old, const Tab15Record& tab15) {
    return WriteTables(FileSize0707(ListSizes(old)), kHeader0707, old, tab15);
}

} // namespace zolt
