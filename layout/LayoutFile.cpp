/*
 * Reads and writes layout files as an ordered list of byte pieces that point straight into the
 * tables. Reading first walks the file by its size and counts, so that a structure that does not
 * fit is reported before a table is touched; AddTables then sizes the lists and collects the
 * pieces, and Fill copies the file into them. Writing collects the pieces of const tables behind a
 * header, and Concatenate joins them. The pieces hold addresses, so the lists must not be resized
 * while pieces are in use.
 */
#include <zolt/layout/LayoutFile.h>

#include <array>
#include <cassert>
#include <cstring>
#include <string>

namespace zolt {

namespace {

using FileFormat = std::array<TableInfo, kTableCount>;

std::uint64_t FileSize(const FileFormat& format, const ElementCounts& counts) {
    std::uint64_t size = kHeaderSize;
    for (const TableInfo& table : format) {
        if (table.Form != TableForm::Counted) {
            size += table.Record.Size * table.Records;
        } else {
            // A counted list takes 4 bytes for its count plus its records: 3 records of 20 bytes
            // add 64. A negative count adds the 4 bytes alone, since converted to unsigned it
            // would become a huge size.
            const std::int64_t count = counts.*table.Count;
            size += 4;
            if (count > 0) {
                size += static_cast<std::uint64_t>(count) * table.Record.Size;
            }
        }
    }
    return size;
}

bool HasHeader(std::span<const std::byte> file, std::string_view header) {
    // The length comes first, because the comparison below reads kHeaderSize bytes of the file.
    if (file.size() < kHeaderSize) {
        return false;
    }
    return std::memcmp(file.data(), header.data(), kHeaderSize) == 0;
}

// The start of every message about a file whose structure does not fit.
constexpr std::string_view kDamaged = "Die Datei ist unvollständig oder beschädigt: ";

// Walks the tables of a file of `size` bytes by their sizes, reading nothing but the counts.
class StructureWalk {
public:
    // `size` must be at least kHeaderSize, which CheckCounts ensures. The reader is kept by
    // reference and has to outlive the walk.
    StructureWalk(std::uint64_t size, const CountReader& countAt)
        : size_(size), countAt_(countAt), position_(kHeaderSize) {}

    // Cannot wrap below 0: position_ only advances after a check that the bytes are there, so it
    // never passes size_.
    std::uint64_t Remaining() const { return size_ - position_; }

    // Passes a table of fixed length; one that ends exactly at the end of the file still fits.
    void Skip(std::uint64_t bytes, std::string_view table) {
        if (bytes > Remaining()) {
            throw LayoutFormatError(std::string(kDamaged) + "sie endet nach " +
                                        std::to_string(size_) + " Bytes mitten in der Tabelle " +
                                        std::string(table) + ", die bei Byte " +
                                        std::to_string(position_) + " beginnt und " +
                                        std::to_string(bytes) + " Bytes lang ist.",
                                    std::string(table), position_);
        }
        position_ += bytes;
    }

    // An element count; it must not be negative and its records must fit in what remains.
    std::int32_t TakeCount(std::string_view table, std::size_t recordSize) {
        // Keeps the offset of the count itself for the messages, as position_ moves past it before
        // the later checks.
        const std::uint64_t at = position_;
        if (Remaining() < 4) {
            throw LayoutFormatError(std::string(kDamaged) + "sie endet nach " +
                                        std::to_string(size_) + " Bytes, wo bei Byte " +
                                        std::to_string(at) +
                                        " die Anzahl der Einträge der Tabelle " +
                                        std::string(table) + " stehen müsste.",
                                    std::string(table), at);
        }
        // Read only now that 4 bytes are known to remain, because the reader from CountsIn checks
        // no range.
        const std::int32_t count = countAt_(at);
        position_ += 4;
        if (count < 0) {
            throw LayoutFormatError(std::string(kDamaged) + "bei Byte " + std::to_string(at) +
                                        " steht die negative Anzahl " + std::to_string(count) +
                                        " für die Einträge der Tabelle " + std::string(table) + ".",
                                    std::string(table), at);
        }
        // The count is not negative here, so the cast keeps its value, and 64 bits hold the
        // product. With 100 bytes left and records of 30 bytes, a count of 3 passes (90) and 4
        // throws (120).
        if (static_cast<std::uint64_t>(count) * recordSize > Remaining()) {
            throw LayoutFormatError(
                std::string(kDamaged) + "sie endet nach " + std::to_string(size_) +
                    " Bytes mitten in der Tabelle " + std::string(table) + ": deren " +
                    std::to_string(count) + " Einträge (Anzahl bei Byte " + std::to_string(at) +
                    ") brauchen " + std::to_string(static_cast<std::uint64_t>(count) * recordSize) +
                    " Bytes, es folgen nur " + std::to_string(Remaining()) + ".",
                std::string(table), at);
        }
        position_ += static_cast<std::uint64_t>(count) * recordSize;
        return count;
    }

private:
    std::uint64_t size_;
    const CountReader& countAt_;
    std::uint64_t position_;
};

// Runs through the tables in file order and returns the counts found. Bytes left over after the
// last table are no error.
ElementCounts CheckCounts(const FileFormat& format, std::uint64_t fileSize,
                          const CountReader& countAt) {
    if (fileSize < kHeaderSize) {
        throw LayoutFormatError(std::string(kDamaged) + "sie ist nur " + std::to_string(fileSize) +
                                    " Bytes lang, schon der Dateikopf ab Byte 0 braucht " +
                                    std::to_string(kHeaderSize) + ".",
                                "Dateikopf", 0);
    }
    StructureWalk walk(fileSize, countAt);
    ElementCounts counts;
    for (const TableInfo& table : format) {
        if (table.Form != TableForm::Counted) {
            walk.Skip(table.Record.Size * table.Records, table.Name);
        } else {
            counts.*table.Count = walk.TakeCount(table.Name, table.Record.Size);
        }
    }
    return counts;
}

// The reader holds only a view, so the file's bytes must outlive it. It copies the count out
// because tables of odd length can leave it unaligned.
CountReader CountsIn(std::span<const std::byte> file) {
    return [file](std::uint64_t offset) {
        std::int32_t count = 0;
        std::memcpy(&count, file.data() + offset, sizeof count);
        return count;
    };
}

template <class T> auto WritableBytes(T& table) {
    return std::as_writable_bytes(RecordsOf(table));
}
template <class T> auto ReadableBytes(const T& table) {
    return std::as_bytes(RecordsOf(table));
}

// The pieces of all tables of one file: each from `tables`, or from `carried` where `tables`
// does not hold it. For reading, counted lists are first sized to `counts`.
template <class Byte, class Tables, class Carried>
void AddTables(LayoutPieces<Byte>& pieces, Tables& tables, Carried& carried,
               const ElementCounts& counts = {}) {
    ForEachTableIn(tables, carried, [&](auto tag, auto& table) {
        using T = decltype(tag);
        if constexpr (T::Form == TableForm::Counted) {
            if constexpr (!std::is_const_v<Byte>) {
                // Must happen before the address of the records is taken below, since resizing can
                // move them.
                table.resize(static_cast<std::size_t>(counts.*T::Count));
            }
            // The count goes in before the records, as it stands in the file. On reading, Fill
            // later writes the file's own 4 bytes over this equal value.
            pieces.AddCount(T::Count, static_cast<std::int32_t>(table.size()));
        }
        if constexpr (std::is_const_v<Byte>) {
            pieces.Add(ReadableBytes(table));
        } else {
            pieces.Add(WritableBytes(table));
        }
    });
}

// Copies a file's bytes after its header into the pieces.
void Fill(const LayoutPieces<std::byte>& pieces, std::span<const std::byte> file) {
    // Pieces for reading contain no header, so copying starts behind it. They must be sized by
    // counts checked against this same file.
    std::size_t at = kHeaderSize;
    for (const std::span<std::byte> piece : pieces.Pieces()) {
        // An empty list may have a null address, which memcpy must not be given even for 0 bytes.
        if (!piece.empty()) {
            std::memcpy(piece.data(), file.data() + at, piece.size());
        }
        at += piece.size();
    }
    assert(at <= file.size());
}

std::vector<std::byte> Concatenate(const LayoutPieces<const std::byte>& pieces) {
    std::vector<std::byte> out;
    out.reserve(pieces.Size());
    for (const std::span<const std::byte> piece : pieces.Pieces()) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

} // namespace

std::string TooShortText(std::uint64_t size) {
    return "Sie ist mit " + std::to_string(size) +
           " Bytes kürzer als die Kennung einer Anlagendatei.";
}

// Offset is where the table or count that does not fit begins, or 0 for the header.
LayoutFormatError::LayoutFormatError(std::string message, std::string table, std::uint64_t offset)
    : std::runtime_error(std::move(message)), Table(std::move(table)), Offset(offset) {}

template <class Byte> std::uint64_t LayoutPieces<Byte>::Size() const {
    std::uint64_t size = 0;
    for (const std::span<Byte> piece : Pieces()) {
        size += piece.size();
    }
    return size;
}

// The count pieces point into these slots, so once the pieces are filled from a file this gives
// the counts read from it.
template <class Byte> ElementCounts LayoutPieces<Byte>::Counts() const {
    return countSlots_;
}

// Has to be called before any other piece is added, because the pieces are written in the order of
// adding.
template <class Byte> void LayoutPieces<Byte>::AddHeader(std::string_view header) {
    assert(header.size() == kHeaderSize);
    std::memcpy(header_.data(), header.data(), kHeaderSize);
    Add(header_);
}

template <class Byte>
void LayoutPieces<Byte>::AddCount(std::int32_t ElementCounts::*list, std::int32_t value) {
    assert(countsUsed_ < countOrder_.size());
    countOrder_[countsUsed_++] = list;
    countSlots_.*list = value;
    // The piece points into this object, which must therefore stay in place while its pieces are
    // in use.
    Add(std::as_writable_bytes(std::span(&(countSlots_.*list), 1)));
}

// Stores only address and length; the bytes stay with their owner. The room for pieces is fixed.
template <class Byte> void LayoutPieces<Byte>::Add(std::span<Byte> bytes) {
    assert(used_ < pieces_.size());
    pieces_[used_++] = bytes;
}

// The members are defined in this file, so other files can link only against these two
// instantiations.
template class LayoutPieces<std::byte>;
template class LayoutPieces<const std::byte>;

std::uint64_t FileSize0707(const ElementCounts& counts) {
    return FileSize(kTables0707, counts);
}
std::uint64_t FileSize1009(const ElementCounts& counts) {
    return FileSize(kTables1009, counts);
}

bool HasHeader0707(std::span<const std::byte> file) {
    return HasHeader(file, kHeader0707);
}
bool HasHeader1009(std::span<const std::byte> file) {
    return HasHeader(file, kHeader1009);
}

ElementCounts CheckCounts0707(std::uint64_t fileSize, const CountReader& countAt) {
    return CheckCounts(kTables0707, fileSize, countAt);
}
ElementCounts CheckCounts1009(std::uint64_t fileSize, const CountReader& countAt) {
    return CheckCounts(kTables1009, fileSize, countAt);
}

void PiecesToRead0707(const ElementCounts& counts, TzoltAllg0& old, TzoltAllg& neu,
                      LayoutPieces<std::byte>& pieces) {
    // The old file's Tab15 goes straight into `neu`, as `old` has no place for it; no other table
    // of `neu` is touched.
    CarriedTables<Tab15Record> carried{neu.Tab15};
    AddTables(pieces, old, carried, counts);
}

void PiecesToWrite1009(const TzoltAllg& tables, LayoutPieces<const std::byte>& pieces) {
    pieces.AddHeader(kHeader1009);
    AddTables(pieces, tables, tables);
}

// Does not look at the header, so the caller must have checked it with HasHeader0707. If the
// structure does not fit, this throws before `old` or `neu` changes.
ElementCounts ReadLayout0707(std::span<const std::byte> file, TzoltAllg0& old, TzoltAllg& neu) {
    const ElementCounts counts = CheckCounts0707(file.size(), CountsIn(file));
    LayoutPieces<std::byte> pieces;
    PiecesToRead0707(counts, old, neu, pieces);
    Fill(pieces, file);
    return counts;
}

ElementCounts ReadLayout1009(std::span<const std::byte> file, TzoltAllg& tables) {
    if (!HasHeader1009(file)) {
        throw LayoutFormatError("Die Datei hat nicht den Dateikopf der Version 1.2 vom 10.09.11 "
                                "(Byte 0).",
                                "Dateikopf", 0);
    }
    const ElementCounts counts = CheckCounts1009(file.size(), CountsIn(file));
    LayoutPieces<std::byte> pieces;
    // TzoltAllg holds all tables of its version, so it also stands in as the source of carried
    // ones.
    AddTables(pieces, tables, tables, counts);
    Fill(pieces, file);
    return counts;
}

// The counts written are the current sizes of the lists, so a caller has none to keep in step.
std::vector<std::byte> WriteLayout1009(const TzoltAllg& tables) {
    LayoutPieces<const std::byte> pieces;
    PiecesToWrite1009(tables, pieces);
    return Concatenate(pieces);
}

} // namespace zolt
