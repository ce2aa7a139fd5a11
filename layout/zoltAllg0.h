#pragma once

// Data module of the layout-file version of 07.08.11: the tables as read from an old file.

#include "layout/OneBasedArray.h"
#include "layout/Records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zolt {

// One entry of a number list's trailing list (54 bytes).
struct ZNummerEntry0 {
    std::uint8_t Data[54];
};

// A train-number record: 72 bytes of plain data and its own list. Not part of the file.
struct TzoltZNummer0 {
    std::uint8_t Data[72]{};
    std::vector<ZNummerEntry0> Entries;
};

struct Liste70Record0 {
    std::uint8_t Data[70];
};

// The old tables. Tab15 is not held here: the reader puts it straight into the new module.
struct TzoltAllg0 {
    OneBasedArray<HauptgleisRecord0, 600> HauptgleisTab;
    std::array<Tab02Record, 512> Tab02{};
    OneBasedArray<WeicheRecord, 256> WeicheTab;
    std::array<Tab04Record, 16> Tab04{};
    std::array<Tab05Record0, 400> Tab05{};
    std::vector<Tab06Record0> Tab06;
    std::vector<Tab07Record0> Tab07;
    std::vector<Tab08Record> Tab08;
    std::vector<BahnUGRecord0> BahnUGTab;
    std::vector<GleisRecord> GleisTab;
    std::array<Tab11Record, 30> Tab11{};
    std::vector<Tab12Record> Tab12;
    std::vector<Tab13Record> Tab13;
    Tab14Record0 Tab14{};
    std::array<Tab16Record, 2513> Tab16{};

    // Declared by the module but never filled by the conversion tool.
    std::vector<TzoltZNummer0> ZNummerListe;
    std::vector<Liste70Record0> Liste70;

    // Zeroes every fixed table and empties every list.
    void Clear();
};

// The process-wide old tables, zero-filled at start.
extern TzoltAllg0 zoltAllg0;

} // namespace zolt
