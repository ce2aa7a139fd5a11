#pragma once

// Data module of the layout-file version of 07.08.11: the tables as read from an old file.

#include <zolt/layout/Tables.h>
#include <zolt/layout/ZNummer.h>

#include <vector>

namespace zolt {

// The old module's train-number records are those of the new one.
using TzoltZNummer0 = TzoltZNummer;

// The old tables. Tab15 is not held here: the reader puts it straight into the new module.
struct TzoltAllg0 {
// A member name cannot be put in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZOLT_TABLE(Name, Form, Records, Record0707, Record1009)                                    \
    TableStorage<TableForm::Form, Record0707, Records> Name{};
// NOLINTEND(bugprone-macro-parentheses)
#define ZOLT_CARRIED_TABLE(Name, Form, Records, Record)
#include <zolt/layout/Tables.def>

    // Declared by the module but never filled by the conversion tool.
    std::vector<TzoltZNummer0> ZNummerListe;
    std::vector<Liste70Record> Liste70;

    // Zeroes every fixed table and empties every list.
    void Clear();
};

// The process-wide old tables, zero-filled at start.
extern TzoltAllg0 zoltAllg0;

} // namespace zolt
