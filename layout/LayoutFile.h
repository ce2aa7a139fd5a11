#pragma once

// Reading and writing layout files of both versions. A file is a 23-byte header followed by
// sixteen tables in a fixed order; fixed tables are whole-table memory images, counted lists
// are a 32-bit signed element count followed by that many records.

#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The first line of the refusal of a file that is not of the version asked for, or cannot be
// read, so that its header cannot match.
inline constexpr const char* kWrongVersionText = "Falsche Dateiversion";
// Why a file of `size` bytes, shorter than the header, is no layout file.
std::string TooShortText(std::uint64_t size);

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

// Gives the 32-bit element count stored at a byte offset of a file. Only asked for counts
// that lie wholly inside the file.
using CountReader = std::function<std::int32_t(std::uint64_t offset)>;

// Checks the structure of a file of `fileSize` bytes from its element counts alone: every count
// must be 0 or more and its records must fit in what follows. Throws LayoutFormatError naming
// the table and the byte position of the first fault. Bytes after Tab16 are allowed.
ElementCounts CheckCounts0707(std::uint64_t fileSize, const CountReader& countAt);
ElementCounts CheckCounts1009(std::uint64_t fileSize, const CountReader& countAt);

// The memory a layout file's bytes come from or go to, piece by piece in file order: the header
// (when included), then each table's records, a counted list's count first. Writing the pieces
// in order writes the file; reading a file into them in order reads it. The pieces point into
// the tables and into this object, which therefore neither copies nor moves.
template <class Byte> class LayoutPieces {
public:
    static constexpr std::size_t kMaxPieces = 1 + kTableCount + kCountedListCount;

    LayoutPieces() = default;
    LayoutPieces(const LayoutPieces&) = delete;
    LayoutPieces& operator=(const LayoutPieces&) = delete;

    std::span<const std::span<Byte>> Pieces() const { return {pieces_.data(), used_}; }
    std::uint64_t Size() const;
    // The counts as they now stand in the count pieces, in file order.
    ElementCounts Counts() const;

    void AddHeader(std::string_view header);
    void AddCount(std::int32_t ElementCounts::*list, std::int32_t value);
    void Add(std::span<Byte> bytes);

private:
    std::array<std::byte, kHeaderSize> header_{};
    ElementCounts countSlots_;
    std::array<std::span<Byte>, kMaxPieces> pieces_{};
    std::array<std::int32_t ElementCounts::*, kCountedListCount> countOrder_{};
    std::size_t used_ = 0;
    std::size_t countsUsed_ = 0;
};

// Sizes the counted lists of `old` to `counts` (checked before: CheckCounts0707), leaving their
// records for the file to fill, and gives the pieces of a file of 07.08.11 after its header;
// Tab15 goes into `neu`. After reading, Counts() tells what the file held at the count
// positions, to compare with `counts`.
void PiecesToRead0707(const ElementCounts& counts, TzoltAllg0& old, TzoltAllg& neu,
                      LayoutPieces<std::byte>& pieces);

// The pieces of a whole file of 10.09.11, header included, written from `tables`; each list
// is written with its current size as count.
void PiecesToWrite1009(const TzoltAllg& tables, LayoutPieces<const std::byte>& pieces);

// Reads the tables of a file of 07.08.11 into `old` (Tab15 into `neu.Tab15`). The caller has
// checked the header. The whole structure is checked before any table is touched, so on
// LayoutFormatError both modules are unchanged. Bytes after Tab16 are ignored.
ElementCounts ReadLayout0707(std::span<const std::byte> file, TzoltAllg0& old, TzoltAllg& neu);

// Reads a file of 10.09.11, header included; same checks and guarantees as ReadLayout0707.
// Exported from a shared build for the panel's scenes, though no public header declares it.
#pragma GCC visibility push(default)
ElementCounts ReadLayout1009(std::span<const std::byte> file, TzoltAllg& tables);
#pragma GCC visibility pop

// A whole file, header included; each list is written with its current size as count.
std::vector<std::byte> WriteLayout1009(const TzoltAllg& tables);

} // namespace zolt
