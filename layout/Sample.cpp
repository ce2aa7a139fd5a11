#include "layout/Sample.h"

#include <cassert>
#include <cstring>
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

} // namespace

std::vector<std::byte> MakeSample0707(std::uint64_t seed, const ElementCounts& counts) {
    std::vector<std::byte> file(FileSize0707(counts));
    std::memcpy(file.data(), kHeader0707.data(), kHeaderSize);
    Random random(seed);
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
        for (std::size_t r = 0; r < records; ++r) {
            FillRecord(file.data() + at, table.Record, random);
            at += table.Record.Size;
        }
    }
    assert(at == file.size());
    return file;
}

} // namespace zolt
