#include <zolt/layout/Sample.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <string_view>

namespace zolt {

namespace {

// splitmix64: tiny, fast and the same on every platform, so samples are reproducible.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }

private:
    std::uint64_t state_;
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                       "0123456789 -./\xE4\xF6\xFC\xDF\xC4\xD6\xDC";

void FillRandom(std::byte* out, std::size_t size, Random& random) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t v = random.Next();
        std::memcpy(out + i, &v, 8);
    }
    if (i < size) {
        const std::uint64_t v = random.Next();
        std::memcpy(out + i, &v, size - i);
    }
}

void FillString(std::byte* field, std::size_t capacity, Random& random) {
    // About one string in eight claims more characters than its field holds.
    const std::uint32_t length = random.Below(8) == 0
                                     ? static_cast<std::uint32_t>(capacity) + 1 + random.Below(20)
                                     : random.Below(static_cast<std::uint32_t>(capacity) + 1);
    field[0] = static_cast<std::byte>(length);
    for (std::size_t i = 1; i <= capacity; ++i) {
        field[i] = static_cast<std::byte>(kAlphabet[random.Below(kAlphabet.size())]);
    }
}

void FillRecord(std::byte* record, const RecordInfo& info, Random& random) {
    FillRandom(record, info.Size, random);
    for (const FieldInfo& field : info.Fields) {
        for (std::size_t i = 0; i < field.Count; ++i) {
            std::byte* at = record + field.Offset + i * field.Stride;
            if (field.Kind == FieldKind::String) {
                FillString(at, field.Capacity, random);
            } else if (field.Kind == FieldKind::Padding && *at == std::byte{0}) {
                *at = std::byte{0xA5};
            }
        }
    }
}

// Words for the texts of a plausible layout, in code page 1252 (octal escapes, which end
// after three digits: \374 is ü, \337 is ß).
constexpr std::string_view kWords[] = {
    "Bahnhof", "Einfahrt",      "Ausfahrt",    "Stellwerk",    "Nord",  "S\374d", "Ost",
    "West",    "Ladestra\337e", "Lokschuppen", "Abstellgleis", "Hafen", "Werk",   "Br\374cke"};

// The letter of an element's kind in its name, for the tables of the element controls.
std::string_view KindLetter(std::string_view table) {
#define ZOLT_ELEMENT_TABLE(Table, Family, Letter, ...)                                             \
    if (table == #Table) {                                                                         \
        return Letter;                                                                             \
    }
#include <zolt/layout/ElementTables.def>
    return "";
}

void PutString(std::byte* field, std::size_t capacity, std::string_view text) {
    text = text.substr(0, capacity);
    field[0] = static_cast<std::byte>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

// Record `number` (from 1) of `table` as a layout's author would fill it: the element's
// name in its first text ("W3" in WeicheTab, "13B" elsewhere), words in the others,
// consecutive block and detector numbers, small numbers and flags, zero slack.
void FillPlausibleRecord(std::byte* record, const RecordInfo& info, std::string_view table,
                         std::uint32_t number, std::uint32_t firstBlock, Random& random) {
    std::memset(record, 0, info.Size);
    bool named = false;
    for (const FieldInfo& field : info.Fields) {
        const std::string_view name = field.Name;
        for (std::size_t i = 0; i < field.Count; ++i) {
            std::byte* at = record + field.Offset + i * field.Stride;
            switch (field.Kind) {
            case FieldKind::Int16: {
                std::uint32_t value = random.Below(4) == 0 ? 0 : 1 + random.Below(30);
                if (name == "Block") {
                    value = firstBlock + number - 1;
                } else if (name == "Hauptblock") {
                    value = firstBlock + (number - 1) / 2;
                } else if (name == "Melder") {
                    value = 100 + firstBlock + number - 1;
                }
                const auto int16 = static_cast<std::int16_t>(value);
                std::memcpy(at, &int16, sizeof int16);
                break;
            }
            case FieldKind::Byte:
                *at = static_cast<std::byte>(random.Below(2));
                break;
            case FieldKind::String:
                if (!named) {
                    const std::string_view letter = KindLetter(table);
                    PutString(at, field.Capacity,
                              letter.empty() ? std::to_string(10 + number) + "AB"[number % 2]
                                             : std::string(letter) + std::to_string(number));
                    named = true;
                } else {
                    PutString(at, field.Capacity, kWords[random.Below(std::size(kWords))]);
                }
                break;
            case FieldKind::Padding:
            case FieldKind::Group:
                break;
            }
        }
    }
}

// A file of 07.08.11 with the given counts whose records `fill` writes, in file order; the
// records it leaves out stay zero.
template <class Fill> std::vector<std::byte> MakeFile0707(const ElementCounts& counts, Fill fill) {
    std::vector<std::byte> file(FileSize0707(counts));
    std::memcpy(file.data(), kHeader0707.data(), kHeaderSize);
    std::size_t at = kHeaderSize;
    for (const TableInfo& table : kTables0707) {
        std::size_t records = table.Records;
        if (table.Form == TableForm::Counted) {
            const std::int32_t count = counts.*table.Count;
            assert(count >= 0);
            std::memcpy(file.data() + at, &count, sizeof count);
            at += sizeof count;
            records = static_cast<std::size_t>(count);
        }
        fill(file.data() + at, table, records);
        at += records * table.Record.Size;
    }
    assert(at == file.size());
    return file;
}

} // namespace

std::vector<std::byte> MakeRandomSample0707(std::uint64_t seed, const ElementCounts& counts) {
    Random random(seed);
    return MakeFile0707(counts, [&](std::byte* at, const TableInfo& table, std::size_t records) {
        for (std::size_t r = 0; r < records; ++r) {
            FillRecord(at + r * table.Record.Size, table.Record, random);
        }
    });
}

std::vector<std::byte> MakeSample0707(std::uint64_t seed, const ElementCounts& counts) {
    Random random(seed);
    const std::uint32_t firstBlock = 1 + 10 * static_cast<std::uint32_t>((seed - 1) % 100);
    return MakeFile0707(counts, [&](std::byte* at, const TableInfo& table, std::size_t records) {
        // A layout uses the first few records of its fixed tables and leaves the rest empty.
        const std::size_t used =
            table.Form == TableForm::Counted ? records : std::min<std::size_t>(records, 8);
        for (std::size_t r = 0; r < used; ++r) {
            FillPlausibleRecord(at + r * table.Record.Size, table.Record, table.Name,
                                static_cast<std::uint32_t>(r + 1), firstBlock, random);
        }
    });
}

} // namespace zolt
