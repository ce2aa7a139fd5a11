#pragma once

// The two lists that both data modules declare beside the tables. They are not part of the
// layout file, and the conversion tool neither fills nor reads them.

#include <cstdint>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// One entry of a train-number record's own list (54 bytes).
struct ZNummerEntry {
    std::uint8_t Data[54];
};

/// A train-number record: 72 bytes of plain data and its own list.
struct TzoltZNummer {
    std::uint8_t Data[72]{};
    std::vector<ZNummerEntry> Entries;
};

struct Liste70Record {
    std::uint8_t Data[70];
};

} // namespace zolt

#pragma GCC visibility pop
