#pragma once

// Data module of the layout-file version of 10.09.11: the tables the conversion writes and
// the element controls read (HauptgleisTab, WeicheTab, BahnUGTab, GleisTab).

#include <zolt/layout/Tables.h>
#include <zolt/layout/ZNummer.h>

#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

struct TzoltAllg {
// A member name cannot be put in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZOLT_TABLE(Name, Form, Records, Record0707, Record1009)                                    \
    TableStorage<TableForm::Form, Record1009, Records> Name{};
// NOLINTEND(bugprone-macro-parentheses)
#include <zolt/layout/Tables.def>

    /// Declared by the module but never filled by the conversion tool.
    std::vector<TzoltZNummer> ZNummerListe;
    std::vector<Liste70Record> Liste70;

    /// Zeroes every fixed table and empties every list.
    void Clear();
};

/// The process-wide new tables, zero-filled at start.
extern TzoltAllg zoltAllg;

} // namespace zolt

#pragma GCC visibility pop
