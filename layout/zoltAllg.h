#pragma once

// Data module of the layout-file version of 10.09.11: the tables the conversion writes and
// the element controls read (HauptgleisTab, WeicheTab, BahnUGTab, GleisTab).

#include "layout/OneBasedArray.h"
#include "layout/Records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zolt {

// One entry of a number list's trailing list (54 bytes).
struct ZNummerEntry {
    std::uint8_t Data[54];
};

// A train-number record: 72 bytes of plain data and its own list. Not part of the file.
struct TzoltZNummer {
    std::uint8_t Data[72]{};
    std::vector<ZNummerEntry> Entries;
};

struct Liste70Record {
    std::uint8_t Data[70];
};

struct TzoltAllg {
    OneBasedArray<HauptgleisRecord, 600> HauptgleisTab;
    std::array<Tab02Record, 512> Tab02{};
    OneBasedArray<WeicheRecord, 256> WeicheTab;
    std::array<Tab04Record, 16> Tab04{};
    std::array<Tab05Record, 400> Tab05{};
    std::vector<Tab06Record> Tab06;
    std::vector<Tab07Record> Tab07;
    std::vector<Tab08Record> Tab08;
    std::vector<BahnUGRecord> BahnUGTab;
    std::vector<GleisRecord> GleisTab;
    std::array<Tab11Record, 30> Tab11{};
    std::vector<Tab12Record> Tab12;
    std::vector<Tab13Record> Tab13;
    Tab14Record Tab14{};
    Tab15Record Tab15{};
    std::array<Tab16Record, 2513> Tab16{};

    // Declared by the module but never filled by the conversion tool.
    std::vector<TzoltZNummer> ZNummerListe;
    std::vector<Liste70Record> Liste70;

    // Zeroes every fixed table and empties every list.
    void Clear();
};

// The process-wide new tables, zero-filled at start.
extern TzoltAllg zoltAllg;

} // namespace zolt
