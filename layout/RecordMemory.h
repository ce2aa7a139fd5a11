#pragma once

#include <cstddef>

#pragma GCC visibility push(default)

namespace zolt {

/// Memory for the records of a counted list. A list of several megabytes takes whole huge
/// pages where the system offers them, so that filling it costs a few dozen page faults
/// instead of thousands; smaller lists come from the ordinary heap.
void* AllocateRecords(std::size_t bytes);
/// Gives back what AllocateRecords(bytes) returned.
void FreeRecords(void* records, std::size_t bytes) noexcept;

} // namespace zolt

#pragma GCC visibility pop
