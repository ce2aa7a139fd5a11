#pragma once

#include <zolt/layout/LayoutFile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zolt {

// A valid layout file of 07.08.11 with the given (non-negative) counts whose every field
// holds seeded, deterministic data: strings of printable code-page-1252 text with umlauts,
// a few length bytes above their capacity, and non-zero slack, padding and dropped bytes.
std::vector<std::byte> MakeRandomSample0707(std::uint64_t seed, const ElementCounts& counts);

// A valid layout file of 07.08.11 with the given (non-negative) counts that reads like a
// real layout: the first records of each fixed table and every record of the counted lists
// in use, consecutive block and detector numbers from 1 + 10 * ((seed - 1) % 100), element
// names like W1 and 12B, words for texts, small numbers; everything else zero.
std::vector<std::byte> MakeSample0707(std::uint64_t seed, const ElementCounts& counts);

} // namespace zolt
