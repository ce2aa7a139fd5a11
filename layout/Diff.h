#pragma once

// What a conversion changed: a layout of 07.08.11 and one of 10.09.11 compared value by value,
// each change with the conversion rule that explains it.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zolt {

// How many values of one table one kind of rule changed, e.g. Tab05, "Datensatz vergrößert,
// Werte verschoben", in 392 records.
struct RuleCount {
    std::string Table;
    std::string Rule;
    std::size_t Records = 0;
    std::size_t Values = 0;
};

struct LayoutDiff {
    // One line per value that differs, in file order: where, the old and the new value, and
    // the rule, e.g. "Tab07[0] i16_64: 0 → -1 (neues Feld, fester Wert -1)".
    std::vector<std::string> Changes;
    // The changes that are the conversion's own, counted by table and kind of rule, in file
    // order.
    std::vector<RuleCount> Summary;
    // The lines of Changes whose new value is not what the conversion gives (and changed
    // counts of lists): what a person has to look at.
    std::vector<std::string> Unexplained;

    // True when the new file is byte for byte what converting the old one gives.
    bool ExactConversion = false;
    // Where it is not: records whose bytes (padding and string slack included) differ from
    // the conversion's, and bytes outside the tables.
    std::vector<std::string> Deviations;
    // Where it is not: how many records the old file uses, and how many of them differ from
    // their conversion. When most do, the two files are no conversion apart.
    std::size_t RecordsInUse = 0;
    std::size_t RecordsInUseDeviating = 0;

    // True when most records in use differ from their conversion: the new file was not made
    // from the old one.
    bool Unrelated() const {
        return !ExactConversion && RecordsInUse > 0 && 2 * RecordsInUseDeviating >= RecordsInUse;
    }
};

// Compares `old` (a file of 07.08.11) with `neu` (a file of 10.09.11). The rules are learned
// from the conversion itself, by converting records whose every byte tells where it came from,
// so they are always the conversion's own. Throws LayoutFormatError for a file whose structure
// does not fit its version; the caller has checked both headers.
LayoutDiff DiffLayouts(std::span<const std::byte> old, std::span<const std::byte> neu);

} // namespace zolt
