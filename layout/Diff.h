#pragma once

// What a conversion changed: a layout of 07.08.11 and one of 10.09.11 compared value by value,
// each change with the conversion rule that explains it.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zolt {

struct LayoutDiff {
    // One line per value that differs, in file order: where, the old and the new value, and
    // the rule, e.g. "Tab07[0] i16_64: 0 → -1 (neues Feld, fester Wert -1)".
    std::vector<std::string> Changes;
    // True when the new file is byte for byte what converting the old one gives.
    bool ExactConversion = false;
    // Where it is not: records whose bytes (padding and string slack included) differ from
    // the conversion's, and bytes outside the tables.
    std::vector<std::string> Deviations;
};

// Compares `old` (a file of 07.08.11) with `neu` (a file of 10.09.11). The rules are learned
// from the conversion itself, by converting records whose every byte tells where it came from,
// so they are always the conversion's own. Throws LayoutFormatError for a file whose structure
// does not fit its version; the caller has checked both headers.
LayoutDiff DiffLayouts(std::span<const std::byte> old, std::span<const std::byte> neu);

} // namespace zolt
