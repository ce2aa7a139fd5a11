#pragma once

// Reading and writing layout files of both versions. A file is a 23-byte header followed by
// sixteen tables in a fixed order; fixed tables are whole-table memory images, counted lists
// are a 32-bit signed element count followed by that many records.

#include "layout/zoltAllg.h"
#include "layout/zoltAllg0.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

inline constexpr std::size_t kHeaderSize = 23;
// Each header is a short string of capacity 22: the length byte 22, then the version text,
// which ends in a blank.
inline constexpr std::string_view kHeader0707{"\x16"
                                              "Ver. 1.2 vom 07.08.11 ",
                                              kHeaderSize};
inline constexpr std::string_view kHeader1009{"\x16"
                                              "Ver. 1.2 vom 10.09.11 ",
                                              kHeaderSize};

// File length for the given counts (counts below 0 add no records).
std::uint64_t FileSize0707(const ElementCounts& counts);
std::uint64_t FileSize1009(const ElementCounts& counts);

// True when the file begins with exactly the header of that version (length byte included).
bool HasHeader0707(std::span<const std::byte> file);
bool HasHeader1009(std::span<const std::byte> file);

// A file whose structure does not fit its version. Table names the table (or "Dateikopf")
// and Offset the byte position in the file where the fault was found.
struct LayoutFormatError : std::runtime_error {
    LayoutFormatError(std::string message, std::string table, std::uint64_t offset);

    std::string Table;
    std::uint64_t Offset;
};

// Sequential, bounds-checked access to the bytes of a layout file. Every failure throws
// LayoutFormatError naming the table being read and the byte position.
class LayoutReader {
public:
    explicit LayoutReader(std::span<const std::byte> file, std::uint64_t offset = 0);

    std::uint64_t Offset() const { return Position; }
    std::uint64_t Remaining() const { return File.size() - Position; }

    // The next `size` bytes of `table`.
    std::span<const std::byte> Take(std::uint64_t size, std::string_view table);
    // An element count; it must not be negative and its records must fit in what remains.
    std::int32_t TakeCount(std::string_view table, std::size_t recordSize);

private:
    std::span<const std::byte> File;
    std::uint64_t Position;
};

// Reads the tables of a file of 07.08.11 into `old` (Tab15 into `neu.Tab15`). The caller has
// checked the header. The whole structure is checked before any table is touched, so on
// LayoutFormatError both modules are unchanged. Bytes after Tab16 are ignored.
ElementCounts ReadLayout0707(std::span<const std::byte> file, TzoltAllg0& old, TzoltAllg& neu);

// Reads a file of 10.09.11, header included; same checks and guarantees as ReadLayout0707.
ElementCounts ReadLayout1009(std::span<const std::byte> file, TzoltAllg& tables);

// Whole files, header included; each list is written with its current size as count.
std::vector<std::byte> WriteLayout1009(const TzoltAllg& tables);
std::vector<std::byte> WriteLayout0707(const TzoltAllg0& old, const Tab15Record& tab15);

} // namespace zolt
