#pragma once

// Helpers shared by the layout tests: where each table lies in a file, written down
// independently of the reader so that tests check the reader against the file format.

#include <zolt/layout/LayoutFile.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {

struct TableSpan {
    std::string Name;
    std::size_t Start;   // first byte of the table; for a list, its count
    std::size_t Records; // records that follow
    std::size_t RecordSize;
    bool IsList;

    std::size_t FirstRecord() const { return Start + (IsList ? 4 : 0); }
    std::size_t End() const { return FirstRecord() + Records * RecordSize; }
};

// Table positions of a well-formed file of either version.
inline std::vector<TableSpan> TablePositions(const std::vector<std::byte>& file, bool newVersion) {
    struct Row {
        const char* Name;
        std::size_t Size;
        std::size_t Records; // 0 for a counted list
    };
    const std::array<Row, 16> rows = {{{"HauptgleisTab", 134, 600},
                                       {"Tab02", 8, 512},
                                       {"WeicheTab", 98, 256},
                                       {"Tab04", 104, 16},
                                       {"Tab05", newVersion ? 190u : 188u, 400},
                                       {"Tab06", 140, 0},
                                       {"Tab07", 350, 0},
                                       {"Tab08", 80, 0},
                                       {"BahnUGTab", newVersion ? 122u : 104u, 0},
                                       {"GleisTab", 46, 0},
                                       {"Tab11", 14, 30},
                                       {"Tab12", 37, 0},
                                       {"Tab13", 14, 0},
                                       {"Tab14", 222, 1},
                                       {"Tab15", 16, 1},
                                       {"Tab16", 14, 2513}}};
    std::vector<TableSpan> spans;
    std::size_t at = 23;
    for (const Row& row : rows) {
        TableSpan span{row.Name, at, row.Records, row.Size, row.Records == 0};
        if (span.IsList) {
            std::int32_t count = 0;
            std::memcpy(&count, file.data() + at, 4);
            span.Records = count > 0 ? static_cast<std::size_t>(count) : 0;
        }
        spans.push_back(span);
        at = span.End();
    }
    return spans;
}

inline const TableSpan& Find(const std::vector<TableSpan>& spans, const std::string& name) {
    for (const TableSpan& span : spans) {
        if (span.Name == name) {
            return span;
        }
    }
    throw std::out_of_range(name);
}

inline std::int32_t ReadInt32(const std::vector<std::byte>& file, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, file.data() + at, 4);
    return v;
}

inline void WriteInt32(std::vector<std::byte>& file, std::size_t at, std::int32_t v) {
    std::memcpy(file.data() + at, &v, 4);
}

// The modules are a few hundred kilobytes each: keep them off the stack.
struct Modules {
    std::unique_ptr<TzoltAllg0> Old = std::make_unique<TzoltAllg0>();
    std::unique_ptr<TzoltAllg> New = std::make_unique<TzoltAllg>();
};

inline const ElementCounts kSmallCounts{3, 2, 2, 3, 4, 3, 2};

// A whole file of 07.08.11 from the old tables and Tab15, each list with its size as count:
// the pieces the reader fills, written out in order.
inline std::vector<std::byte> WriteLayout0707(TzoltAllg0& old, const Tab15Record& tab15) {
    ElementCounts counts;
#define ZOLT_TABLE(Name, Form, Records, Record0707, Record1009)
#define ZOLT_COUNTED_TABLE(Name, Record0707, Record1009)                                           \
    counts.Name = static_cast<std::int32_t>(old.Name.size());
#include <zolt/layout/Tables.def>
    auto neu = std::make_unique<TzoltAllg>();
    neu->Tab15 = tab15;
    LayoutPieces<std::byte> pieces;
    pieces.AddHeader(kHeader0707);
    PiecesToRead0707(counts, old, *neu, pieces);
    std::vector<std::byte> file;
    for (const std::span<std::byte> piece : pieces.Pieces()) {
        file.insert(file.end(), piece.begin(), piece.end());
    }
    return file;
}

} // namespace zolt::test
