/*
 * Checks the conversion of layout files from the old record format to the new one against a table
 * of byte rules written independently of the converter. One test proves the rules consistent with
 * the new record sizes, and another applies them to converted random samples record by record. The
 * remaining tests look at single tables and at whole files: length, header, reading back and
 * independence from earlier runs. Most tests go through Convert, which clears, reads, converts and
 * writes in that order; the tests about untouched bytes call those steps themselves.
 */
#include "TestFiles.h"

#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace zolt {
namespace {

using test::Modules;

// How one new record is made from the old one, written down from the file formats of both
// versions. Together the rules must account for every byte of the new record.
struct Move {
    // From and To are byte offsets in the old and new record. They differ where a record grew: in
    // BahnUGTab, old bytes 50 to 87 land at 68 to 105.
    std::size_t From, To, Length;
};
struct Zero {
    // New bytes that must be 0 whatever the old record held, so there is no source offset.
    std::size_t At, Length;
};
struct Str {
    // A length-prefixed string. From and To point at the length byte, and Capacity counts only the
    // characters after it, so the field takes Capacity + 1 bytes.
    std::size_t From, To, Capacity;
};
struct Minus1 {
    // Start of a 16-bit field that the conversion sets to -1.
    std::size_t At;
};
struct Padding {
    // A single byte that the conversion must leave as it found it.
    std::size_t At;
};

// The rules for one table. Name is also the key by which its position is looked up in the old and
// the new file.
struct TableRule {
    const char* Name;
    std::vector<Move> Moves;
    std::vector<Zero> Zeros;
    std::vector<Str> Strings;
    std::vector<Minus1> Minus1s;
    std::vector<Padding> Paddings;
};

// The strings of one Tab07 record: one of 18 characters at the start, then two runs of 20. The
// short ones sit at 70, 76, ... between the values listed in Tab07Moves, while the five-character
// ones fill 188 to 307 without gaps, 6 bytes each.
std::vector<Str> Tab07Strings() {
    std::vector<Str> s{{0, 0, 18}};
    for (std::size_t i = 0; i < 20; ++i) {
        s.push_back({70 + 6 * i, 70 + 6 * i, 1});
        s.push_back({188 + 6 * i, 188 + 6 * i, 5});
    }
    return s;
}

// Each group of 6 bytes from 68 on is value, string, value. For i = 0, bytes 68-69 and 72-73 are
// moved here and 70-71 belong to Tab07Strings; the last group ends at 187.
std::vector<Move> Tab07Moves() {
    std::vector<Move> m{{20, 20, 44}, {308, 308, 41}};
    for (std::size_t i = 0; i < 20; ++i) {
        m.push_back({68 + 6 * i, 68 + 6 * i, 2});
        m.push_back({72 + 6 * i, 72 + 6 * i, 2});
    }
    return m;
}

// Entries list moves, zeros, strings, -1 fields and paddings, in that order. In Tab05, the move
// from 54 to 56 makes room for a zero byte at 54 and padding at 55. It ends at old byte 89 and the
// next one starts at old byte 98, so old bytes 90 to 97 are dropped and new bytes 92 to 99 are
// zero.
const std::vector<TableRule>& Rules() {
    static const std::vector<TableRule> rules = {
        {"HauptgleisTab",
         {{0, 0, 98}, {120, 120, 9}},
         {{98, 4}, {129, 4}},
         {{102, 102, 3}, {106, 106, 6}, {113, 113, 6}},
         {},
         {{133}}},
        {"Tab02", {{0, 0, 7}}, {}, {}, {}, {{7}}},
        {"WeicheTab", {{0, 0, 86}}, {}, {{86, 86, 3}, {90, 90, 6}}, {}, {{97}}},
        {"Tab04", {{0, 0, 25}, {26, 26, 64}}, {}, {{90, 90, 3}, {94, 94, 8}}, {}, {{25}, {103}}},
        {"Tab05",
         {{0, 0, 2}, {26, 26, 28}, {54, 56, 36}, {98, 100, 90}},
         {{54, 1}, {92, 8}},
         {{2, 2, 16}, {19, 19, 6}},
         {},
         {{55}}},
        {"Tab06", {{0, 0, 118}, {135, 135, 5}}, {{118, 6}}, {{124, 124, 3}, {128, 128, 6}}, {}, {}},
        {"Tab07", Tab07Moves(), {}, Tab07Strings(), {{64}, {66}}, {{19}, {349}}},
        {"Tab08",
         {{0, 0, 24}},
         {},
         {{24, 24, 3}, {28, 28, 16}, {45, 45, 16}, {62, 62, 16}},
         {},
         {{79}}},
        {"BahnUGTab",
         {{0, 0, 50}, {50, 68, 38}},
         {{50, 18}},
         {{88, 106, 3}, {92, 110, 3}, {96, 114, 6}},
         {},
         {{121}}},
        {"GleisTab", {{0, 0, 36}, {44, 44, 1}}, {}, {{36, 36, 3}, {40, 40, 3}}, {}, {{45}}},
        {"Tab11", {{0, 0, 14}}, {}, {}, {}, {}},
        {"Tab12", {}, {}, {{0, 0, 10}, {11, 11, 25}}, {}, {}},
        {"Tab13", {{12, 12, 2}}, {}, {{0, 0, 10}}, {}, {{11}}},
        {"Tab14", {{0, 0, 212}, {220, 220, 1}}, {{212, 8}}, {}, {}, {{221}}},
        {"Tab15", {{0, 0, 16}}, {}, {}, {}, {}},
        {"Tab16", {{0, 0, 13}}, {}, {}, {}, {{13}}},
    };
    return rules;
}

// Reads, converts and writes one old file into freshly cleared modules.
std::vector<std::byte> Convert(const std::vector<std::byte>& file, Modules& m) {
    // Clearing must come first. The conversion leaves padding and string slack alone, so bytes
    // from an earlier run would otherwise end up in the written file.
    m.New->Clear();
    m.Old->Clear();
    ReadLayout0707(file, *m.Old, *m.New);
    ConvertLayout(*m.Old, *m.New);
    return WriteLayout1009(*m.New);
}

TEST(ConversionRules, CoverEveryByteOfEveryNewRecord) {
    const auto neu = [] {
        Modules m;
        return Convert(MakeRandomSample0707(1, {1, 1, 1, 1, 1, 1, 1}), m);
    }();
    const auto spans = test::TablePositions(neu, true);
    for (const TableRule& rule : Rules()) {
        // A multiset keeps repeated offsets, so two rules claiming the same byte make the total
        // larger than the number of distinct offsets. Both numbers must equal the record size.
        std::multiset<std::size_t> covered;
        const auto cover = [&](std::size_t at, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                covered.insert(at + i);
            }
        };
        for (const Move& m : rule.Moves) {
            cover(m.To, m.Length);
        }
        for (const Zero& z : rule.Zeros) {
            cover(z.At, z.Length);
        }
        for (const Str& s : rule.Strings) {
            // The extra byte is the length byte in front of the characters.
            cover(s.To, s.Capacity + 1);
        }
        for (const Minus1& s : rule.Minus1s) {
            cover(s.At, 2);
        }
        for (const Padding& p : rule.Paddings) {
            cover(p.At, 1);
        }
        const std::size_t size = test::Find(spans, rule.Name).RecordSize;
        EXPECT_EQ(covered.size(), size) << rule.Name;
        EXPECT_EQ(std::set<std::size_t>(covered.begin(), covered.end()).size(), size) << rule.Name;
    }
}

// `untouched` is what the new table held before: padding and slack must still hold it.
void ExpectRecordConverted(const TableRule& rule, const std::byte* o, const std::byte* n,
                           const std::string& where, std::byte untouched) {
    for (const Move& m : rule.Moves) {
        EXPECT_EQ(std::memcmp(o + m.From, n + m.To, m.Length), 0) << where << " at " << m.To;
    }
    for (const Zero& z : rule.Zeros) {
        EXPECT_TRUE(std::all_of(n + z.At, n + z.At + z.Length,
                                [](std::byte b) { return b == std::byte{0}; }))
            << where << " at " << z.At;
    }
    for (const Minus1& s : rule.Minus1s) {
        // Copied out with memcpy because the field may lie at an address not aligned for a 16-bit
        // read.
        std::int16_t v = 0;
        std::memcpy(&v, n + s.At, 2);
        EXPECT_EQ(v, -1) << where << " at " << s.At;
    }
    for (const Padding& p : rule.Paddings) {
        EXPECT_EQ(n[p.At], untouched) << where << " padding at " << p.At;
    }
    for (const Str& s : rule.Strings) {
        // The old length byte can exceed the capacity, and the new string is then cut. With
        // capacity 6, an old length of 9 must give length 6 and no slack, while an old length of 2
        // must give 2 and leave the last four bytes untouched.
        const auto oldLength = std::to_integer<std::size_t>(o[s.From]);
        const std::size_t length = std::min(oldLength, s.Capacity);
        EXPECT_EQ(std::to_integer<std::size_t>(n[s.To]), length) << where << " at " << s.To;
        EXPECT_EQ(std::memcmp(o + s.From + 1, n + s.To + 1, length), 0) << where;
        EXPECT_TRUE(std::all_of(n + s.To + 1 + length, n + s.To + 1 + s.Capacity,
                                [&](std::byte b) { return b == untouched; }))
            << where << " slack at " << s.To;
    }
}

// Works on raw bytes so that padding inside the records gets the value too, which assigning fields
// would not guarantee.
template <typename T> void FillBytes(T* records, std::size_t n, std::byte value) {
    std::memset(static_cast<void*>(records), std::to_integer<int>(value), sizeof(T) * n);
}
// The list is resized first, because only the bytes of existing elements may be filled.
template <typename T> void FillBytes(RecordList<T>& list, std::size_t n, std::byte value) {
    list.resize(n, T{});
    FillBytes(list.data(), n, value);
}

// Gives every byte of the new module `value`, with each list already as long as in `counts`,
// as if an earlier run had left it so.
void Prefill(TzoltAllg& t, const ElementCounts& c, std::byte value) {
    FillBytes(t.HauptgleisTab.Data(), t.HauptgleisTab.size(), value);
    FillBytes(t.Tab02.data(), t.Tab02.size(), value);
    FillBytes(t.WeicheTab.Data(), t.WeicheTab.size(), value);
    FillBytes(t.Tab04.data(), t.Tab04.size(), value);
    FillBytes(t.Tab05.data(), t.Tab05.size(), value);
    FillBytes(t.Tab06, std::size_t(c.Tab06), value);
    FillBytes(t.Tab07, std::size_t(c.Tab07), value);
    FillBytes(t.Tab08, std::size_t(c.Tab08), value);
    FillBytes(t.BahnUGTab, std::size_t(c.BahnUGTab), value);
    FillBytes(t.GleisTab, std::size_t(c.GleisTab), value);
    FillBytes(t.Tab11.data(), t.Tab11.size(), value);
    FillBytes(t.Tab12, std::size_t(c.Tab12), value);
    FillBytes(t.Tab13, std::size_t(c.Tab13), value);
    FillBytes(&t.Tab14, 1, value);
    // Tab15 is not filled. Its rule consists of one move, so no check expects the untouched value
    // there.
    FillBytes(t.Tab16.data(), t.Tab16.size(), value);
}

// Into a cleared module (untouched bytes stay 0) and into one full of an earlier run's bytes
// (set fields must be written, padding and slack must not be).
TEST(ConversionRules, EveryRecordOfEveryTableFollowsItsRule) {
    // Each value catches what the other hides. A zero field the conversion forgets would pass with
    // 0 but shows up as 0x5A, and padding wrongly set to 0 is likewise noticed only with 0x5A.
    for (const std::byte untouched : {std::byte{0}, std::byte{0x5A}}) {
        SCOPED_TRACE(std::to_integer<int>(untouched));
        Modules m;
        const auto old = MakeRandomSample0707(77, test::kSmallCounts);
        ReadLayout0707(old, *m.Old, *m.New);
        // Filling has to happen between reading and converting: reading is handed the new module
        // as well, and converting must meet the filled bytes.
        Prefill(*m.New, test::kSmallCounts, untouched);
        ConvertLayout(*m.Old, *m.New);
        const auto neu = WriteLayout1009(*m.New);
        const auto oldSpans = test::TablePositions(old, false);
        const auto newSpans = test::TablePositions(neu, true);
        for (const TableRule& rule : Rules()) {
            const auto& os = test::Find(oldSpans, rule.Name);
            const auto& ns = test::Find(newSpans, rule.Name);
            // Must stop the test on a mismatch, since the loop below uses the old record count to
            // step through both files.
            ASSERT_EQ(os.Records, ns.Records) << rule.Name;
            // A list begins with its 32-bit record count, which has to survive the conversion
            // unchanged.
            if (os.IsList) {
                EXPECT_EQ(test::ReadInt32(old, os.Start), test::ReadInt32(neu, ns.Start));
            }
            for (std::size_t r = 0; r < os.Records; ++r) {
                if (rule.Name == std::string("Tab16") && r == 1000) {
                    continue; // its flag byte is checked on its own
                }
                ExpectRecordConverted(rule, old.data() + os.FirstRecord() + r * os.RecordSize,
                                      neu.data() + ns.FirstRecord() + r * ns.RecordSize,
                                      rule.Name + std::string(" record ") + std::to_string(r),
                                      untouched);
            }
        }
    }
}

// Keeps the rule test meaningful: with the same seed and counts, the sample must really contain
// strings to cut and dropped bytes that are not zero.
TEST(ConversionRules, SampleExercisesOverlongStringsAndNonZeroDroppedBytes) {
    Modules m;
    ReadLayout0707(MakeRandomSample0707(77, test::kSmallCounts), *m.Old, *m.New);
    const auto overlong = std::count_if(m.Old->HauptgleisTab.begin(), m.Old->HauptgleisTab.end(),
                                        [](const auto& r) { return r.StringAt106.Length > 6; });
    EXPECT_GT(overlong, 10);
    // The upper bound makes sure that at least half of the 600 records also hold strings that fit,
    // so both cases occur.
    EXPECT_LT(overlong, 300);
    const auto dropped = std::count_if(m.Old->Tab05.begin(), m.Old->Tab05.end(), [](const auto& r) {
        return std::any_of(std::begin(r.DroppedAt90), std::end(r.DroppedAt90),
                           [](std::uint8_t b) { return b != 0; });
    });
    EXPECT_GT(dropped, 350);
}

TEST(ConversionRules, Tab16FlagIsSetWhateverTheOldFileHeld) {
    for (const std::uint8_t old : {0, 1, 2, 255}) {
        Modules m;
        auto file = MakeRandomSample0707(3, {});
        const auto spans = test::TablePositions(file, false);
        // Record 1000 of 14 bytes each starts at 14000, and its byte 12 is therefore at 14012. The
        // same offset serves for the new file because the record size did not change.
        const std::size_t at = test::Find(spans, "Tab16").Start + 14012;
        file[at] = std::byte{old};
        const auto neu = Convert(file, m);
        const std::size_t newAt = test::Find(test::TablePositions(neu, true), "Tab16").Start;
        EXPECT_EQ(neu[newAt + 14012], std::byte{1}) << int(old);
        EXPECT_EQ(m.New->Tab16[1000].ByteAt12, 1);
        // Its neighbours are copied.
        EXPECT_EQ(m.New->Tab16[999].ByteAt12, m.Old->Tab16[999].ByteAt12);
        EXPECT_EQ(m.New->Tab16[1000].ByteAt11, m.Old->Tab16[1000].ByteAt11);
    }
}

// Compares through the named fields instead of byte offsets, so a field declared at the wrong
// place in either record type is noticed too. HauptgleisTab and WeicheTab are indexed from 1, the
// lists from 0.
TEST(ConversionRules, ElementControlFieldsKeepValueAndPosition) {
    Modules m;
    Convert(MakeRandomSample0707(31, test::kSmallCounts), m);
    for (std::size_t n = 1; n <= 600; ++n) {
        EXPECT_EQ(m.New->HauptgleisTab[n].Block, m.Old->HauptgleisTab[n].Block) << n;
        EXPECT_EQ(m.New->HauptgleisTab[n].Hauptblock, m.Old->HauptgleisTab[n].Hauptblock) << n;
    }
    for (std::size_t n = 1; n <= 256; ++n) {
        EXPECT_EQ(m.New->WeicheTab[n].Block, m.Old->WeicheTab[n].Block) << n;
        EXPECT_EQ(m.New->WeicheTab[n].Melder, m.Old->WeicheTab[n].Melder) << n;
    }
    ASSERT_EQ(m.New->BahnUGTab.size(), m.Old->BahnUGTab.size());
    for (std::size_t i = 0; i < m.Old->BahnUGTab.size(); ++i) {
        EXPECT_EQ(m.New->BahnUGTab[i].Block, m.Old->BahnUGTab[i].Block) << i;
        EXPECT_EQ(m.New->BahnUGTab[i].Melder, m.Old->BahnUGTab[i].Melder) << i;
    }
    ASSERT_EQ(m.New->GleisTab.size(), m.Old->GleisTab.size());
    for (std::size_t i = 0; i < m.Old->GleisTab.size(); ++i) {
        EXPECT_EQ(m.New->GleisTab[i].Block, m.Old->GleisTab[i].Block) << i;
        EXPECT_EQ(m.New->GleisTab[i].Melder, m.Old->GleisTab[i].Melder) << i;
    }
}

TEST(ConversionRules, Tab12RecordZeroIsConvertedToo) {
    // With a count of 1, record 0 is the only one, so a conversion loop starting at 1 would leave
    // it blank.
    for (const std::int32_t count : {1, 2}) {
        Modules m;
        Convert(MakeRandomSample0707(6, {0, 0, 0, 0, 0, count, 0}), m);
        ASSERT_EQ(m.New->Tab12.size(), std::size_t(count));
        const auto& o = m.Old->Tab12[0];
        const auto& n = m.New->Tab12[0];
        EXPECT_EQ(n.StringAt0.View(), o.StringAt0.View());
        EXPECT_EQ(n.StringAt11.View(), o.StringAt11.View());
        // Two blank records would compare equal without proving anything, so at least one string
        // must hold text.
        EXPECT_FALSE(o.StringAt0.View().empty() && o.StringAt11.View().empty());
    }
}

TEST(ConversionRules, Tab15IsByteIdentical) {
    Modules m;
    const auto old = MakeRandomSample0707(12, test::kSmallCounts);
    const auto neu = Convert(old, m);
    const auto oldSpans = test::TablePositions(old, false);
    const auto newSpans = test::TablePositions(neu, true);
    const auto& os = test::Find(oldSpans, "Tab15");
    const auto& ns = test::Find(newSpans, "Tab15");
    EXPECT_EQ(std::memcmp(old.data() + os.Start, neu.data() + ns.Start, 16), 0);
}

TEST(ConversionFile, EmptyListsGiveTheBaseLengthAndTheNewHeader) {
    Modules m;
    const auto neu = Convert(MakeRandomSample0707(1, {}), m);
    EXPECT_EQ(neu.size(),
              23u + 80400 + 4096 + 25088 + 1664 + 76000 + 7 * 4 + 420 + 222 + 16 + 35182);
    // The header is itself length-prefixed: 0x16 is 22, the number of characters that follow,
    // which makes 23 bytes.
    EXPECT_EQ(std::memcmp(neu.data(), "\x16Ver. 1.2 vom 10.09.11 ", 23), 0);
    EXPECT_TRUE(m.New->Tab06.empty() && m.New->Tab07.empty() && m.New->Tab08.empty() &&
                m.New->BahnUGTab.empty() && m.New->GleisTab.empty() && m.New->Tab12.empty() &&
                m.New->Tab13.empty());
}

TEST(ConversionFile, NewFileReadsBackAndWritesIdentically) {
    Modules m;
    const auto neu = Convert(MakeRandomSample0707(44, test::kSmallCounts), m);
    // A separate set of modules, so that nothing can match merely because it was left over from
    // the conversion.
    Modules back;
    EXPECT_EQ(ReadLayout1009(neu, *back.New), test::kSmallCounts);
    EXPECT_EQ(WriteLayout1009(*back.New), neu);
    // This string lies behind the 18 bytes inserted into BahnUGTab, so it also shows that reading
    // uses the shifted position.
    EXPECT_EQ(back.New->BahnUGTab[2].StringAt114.View(), m.New->BahnUGTab[2].StringAt114.View());
}

TEST(ConversionFile, OutputDependsOnlyOnTheInput) {
    // A: many long strings and more records; B: fewer records. Converting B after A into the
    // same modules must give exactly what B gives on its own.
    const auto a = MakeRandomSample0707(100, {9, 9, 9, 9, 9, 9, 9});
    const auto b = MakeRandomSample0707(200, {2, 1, 3, 2, 1, 2, 1});
    Modules fresh;
    const auto expected = Convert(b, fresh);
    Modules reused;
    Convert(a, reused);
    EXPECT_EQ(Convert(b, reused), expected);
}

TEST(ConversionFile, WithoutClearingSlackOfAnEarlierRunWouldRemain) {
    // Guards the reason for clearing: strings keep the slack the new table held before.
    Modules m;
    m.Old->GleisTab.resize(1, {});
    m.Old->GleisTab[0].StringAt36.Assign("ABC");
    ConvertLayout(*m.Old, *m.New);
    m.Old->GleisTab[0].StringAt36.Assign("x");
    // Deliberately no Clear before this second run. Only the length and the one character are
    // written, so "B" and "C" from the first run stay behind the "x".
    ConvertLayout(*m.Old, *m.New);
    EXPECT_EQ(m.New->GleisTab[0].StringAt36.Length, 1);
    // Reads three characters although the length is 1, to make the slack visible.
    EXPECT_EQ(std::string(m.New->GleisTab[0].StringAt36.Chars, 3), "xBC");
}

} // namespace
} // namespace zolt
