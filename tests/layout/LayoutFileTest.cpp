/*
 * Checks reading and writing of layout files: computed lengths, header recognition, round trips
 * and the refusal of damaged input. Generated files are read into a pair of modules and written
 * out again, while TablePositions supplies table offsets worked out independently of the reader.
 * Damage tests cut a file or overwrite a count at such an offset, then expect a LayoutFormatError
 * that names the table and its first byte. A refused 07.08.11 file must leave the modules as they
 * were, so those tests mark them beforehand.
 */
#include "TestFiles.h"

#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace zolt {
namespace {

using test::Modules;

// The file length of both versions, written out from the table sizes of each version.
constexpr std::uint64_t kBase0707 =
    23 + 80400 + 4096 + 25088 + 1664 + 75200 + 7 * 4 + 420 + 222 + 16 + 35182;
// The terms are the 23 header bytes, the fixed tables and seven list counts of 4 bytes. Only the
// 400 records of Tab05 differ, with 190 bytes instead of 188, which makes 76000 instead of 75200
// and the base 800 bytes longer.
constexpr std::uint64_t kBase1009 =
    23 + 80400 + 4096 + 25088 + 1664 + 76000 + 7 * 4 + 420 + 222 + 16 + 35182;

// One set of list counts with the file length expected in each version.
struct SizeCase {
    ElementCounts Counts;
    std::uint64_t Old;
    std::uint64_t New;
};

// A single record in one list at a time pins down the record size of that list. Only BahnUGTab
// differs between the versions, with 104 and 122 bytes.
TEST(LayoutFileSize, FollowsTableSizesOfBothVersions) {
    // Held in 64 bits so that the expected value does not overflow itself: one record of each list
    // takes 771 bytes in the old version, and INT32_MAX times that is far beyond 32 bits.
    constexpr std::int64_t m = INT32_MAX;
    const SizeCase cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, kBase0707, kBase0707 + 800},
        {{1, 0, 0, 0, 0, 0, 0}, kBase0707 + 140, kBase1009 + 140},
        {{0, 1, 0, 0, 0, 0, 0}, kBase0707 + 350, kBase1009 + 350},
        {{0, 0, 1, 0, 0, 0, 0}, kBase0707 + 80, kBase1009 + 80},
        {{0, 0, 0, 1, 0, 0, 0}, kBase0707 + 104, kBase1009 + 122},
        {{0, 0, 0, 0, 1, 0, 0}, kBase0707 + 46, kBase1009 + 46},
        {{0, 0, 0, 0, 0, 1, 0}, kBase0707 + 37, kBase1009 + 37},
        {{0, 0, 0, 0, 0, 0, 1}, kBase0707 + 14, kBase1009 + 14},
        {{200, 100, 50, 20, 300, 40, 60},
         kBase0707 + (200 * 140 + 100 * 350 + 50 * 80 + 20 * 104 + 300 * 46 + 40 * 37 + 60 * 14),
         kBase1009 + (200 * 140 + 100 * 350 + 50 * 80 + 20 * 122 + 300 * 46 + 40 * 37 + 60 * 14)},
        // Counts below zero add no records.
        {{-1, -5, INT32_MIN, -1, -1, -1, -1}, kBase0707, kBase1009},
        // The largest counts must not overflow.
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
         kBase0707 + m * (140 + 350 + 80 + 104 + 46 + 37 + 14),
         kBase1009 + m * (140 + 350 + 80 + 122 + 46 + 37 + 14)},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(FileSize0707(c.Counts), c.Old) << c.Counts.Tab06 << "," << c.Counts.BahnUGTab;
        EXPECT_EQ(FileSize1009(c.Counts), c.New) << c.Counts.Tab06 << "," << c.Counts.BahnUGTab;
    }
}

// Ties the computed length to real files. The last set of counts puts empty lists between filled
// ones, where a count is still written but no records follow.
TEST(LayoutFileSize, WrittenFilesHaveTheComputedLength) {
    const ElementCounts counts[] = {
        {0, 0, 0, 0, 0, 0, 0}, test::kSmallCounts, {7, 1, 0, 9, 0, 2, 5}};
    for (const ElementCounts& c : counts) {
        const auto file = MakeRandomSample0707(11, c);
        EXPECT_EQ(file.size(), FileSize0707(c));
        Modules m;
        // The counts returned come from the file, so they must equal those it was made with.
        EXPECT_EQ(ReadLayout0707(file, *m.Old, *m.New), c);
        EXPECT_EQ(test::WriteLayout0707(*m.Old, m.New->Tab15).size(), FileSize0707(c));
    }
}

// Takes the length from the view, so a zero byte in the text would not cut it short.
std::vector<std::byte> Bytes(std::string_view text) {
    std::vector<std::byte> out;
    for (const char c : text) {
        out.push_back(static_cast<std::byte>(c));
    }
    return out;
}

// A file start and whether each version's check should accept it.
struct HeaderCase {
    const char* What;
    std::string Text;
    bool Is0707;
    bool Is1009;
};

// The header is a length byte, 0x16 for 22, followed by exactly 22 characters, the last of them a
// blank. Data behind it does not matter, but a wrong length byte, another letter case or a missing
// byte must be refused by both checks.
TEST(LayoutHeader, MatchesOnlyTheExactShortString) {
    const std::string old(kHeader0707);
    const std::string neu(kHeader1009);
    const HeaderCase cases[] = {
        {"exact", old, true, false},
        {"followed by tables", old + std::string(100, '\x7f'), true, false},
        {"converted file", neu + "xyz", false, true},
        {"length byte 21", "\x15" + old.substr(1), false, false},
        {"length byte 23", "\x17" + old.substr(1), false, false},
        {"letter case", old.substr(0, 1) + "ver. 1.2 VOM 07.08.11 ", false, false},
        {"no final blank", old.substr(0, 22) + "x", false, false},
        {"no final blank, short", old.substr(0, 22), false, false},
        {"other date", "\x16Ver. 1.2 vom 08.08.11 ", false, false},
        {"one byte", "\x16", false, false},
        {"empty", "", false, false},
    };
    for (const HeaderCase& c : cases) {
        const auto file = Bytes(c.Text);
        EXPECT_EQ(HasHeader0707(file), c.Is0707) << c.What;
        EXPECT_EQ(HasHeader1009(file), c.Is1009) << c.What;
    }
    EXPECT_EQ(old.size(), kHeaderSize);
    EXPECT_EQ(old[0], '\x16');
    EXPECT_EQ(old.substr(1), "Ver. 1.2 vom 07.08.11 ");
    EXPECT_EQ(neu.substr(1), "Ver. 1.2 vom 10.09.11 ");
}

// Equality of every byte means that padding and the unused characters behind short strings survive
// as well. The helper writes the same pieces that the reader fills, so a table order wrong in both
// would go unnoticed here; the next test covers that.
TEST(LayoutRoundTrip, OldFileReadAndWrittenIsByteIdentical) {
    const auto file = MakeRandomSample0707(5, test::kSmallCounts);
    Modules m;
    ReadLayout0707(file, *m.Old, *m.New);
    EXPECT_EQ(test::WriteLayout0707(*m.Old, m.New->Tab15), file);
}

TEST(LayoutRoundTrip, ReadFillsTablesAtTheirFilePositions) {
    const auto file = MakeRandomSample0707(9, test::kSmallCounts);
    const auto spans = test::TablePositions(file, false);
    Modules m;
    ReadLayout0707(file, *m.Old, *m.New);
    // Fetches a number straight from the file. Records count from 0 here, so HauptgleisTab[600] is
    // record 599 and its Hauptblock lies at 23 + 599 * 134 + 2 = 80291.
    const auto at = [&](const char* table, std::size_t record, std::size_t offset) {
        std::int16_t v = 0;
        const auto& s = test::Find(spans, table);
        // Copied bytewise because such an offset can be odd. FirstRecord() already skips the count
        // of a list.
        std::memcpy(&v, file.data() + s.FirstRecord() + record * s.RecordSize + offset, 2);
        return v;
    };
    EXPECT_EQ(m.Old->HauptgleisTab[1].Block, at("HauptgleisTab", 0, 0));
    EXPECT_EQ(m.Old->HauptgleisTab[600].Hauptblock, at("HauptgleisTab", 599, 2));
    EXPECT_EQ(m.Old->WeicheTab[256].Melder, at("WeicheTab", 255, 8));
    EXPECT_EQ(m.Old->BahnUGTab[2].Melder, at("BahnUGTab", 2, 2));
    EXPECT_EQ(m.Old->GleisTab[3].Block, at("GleisTab", 3, 0));
    EXPECT_EQ(m.Old->Tab13[1].Int16At12, at("Tab13", 1, 12));
    EXPECT_EQ(m.Old->Tab16[2512].Int16At0[4], at("Tab16", 2512, 8));
    const auto& tab15 = test::Find(spans, "Tab15");
    // Tab15 is looked up in New, since the reader of the old version stores it there.
    EXPECT_EQ(std::memcmp(&m.New->Tab15, file.data() + tab15.Start, 16), 0);
}

TEST(LayoutRoundTrip, BytesAfterTheLastTableAreIgnored) {
    auto file = MakeRandomSample0707(3, test::kSmallCounts);
    const auto expected = file;
    // The extra 17 bytes must neither raise an error nor reappear when the layout is written.
    file.resize(file.size() + 17, std::byte{0x33});
    Modules m;
    EXPECT_EQ(ReadLayout0707(file, *m.Old, *m.New), test::kSmallCounts);
    EXPECT_EQ(test::WriteLayout0707(*m.Old, m.New->Tab15), expected);
}

// A damaged file must leave both modules as they were: fill them with a marker first.
void Mark(Modules& m) {
    // The markers cover a list, a fixed table and Tab15 in the other module, so a partial read
    // into any of these shows up.
    m.Old->Tab06.resize(1, {});
    m.Old->GleisTab.resize(2, {});
    m.Old->GleisTab[1].Block = 4711;
    m.Old->HauptgleisTab[7].Block = 815;
    m.New->Tab15.Bytes[3] = 99;
}

void ExpectMarked(const Modules& m) {
    EXPECT_EQ(m.Old->Tab06.size(), 1u);
    // The capacity reveals a reserve() that the size would hide, and so proves that nothing was
    // allocated before the file was refused.
    EXPECT_EQ(m.Old->Tab06.capacity(), 1u);
    // Ends this function before the next line could index a list that has become too short.
    ASSERT_EQ(m.Old->GleisTab.size(), 2u);
    EXPECT_EQ(m.Old->GleisTab[1].Block, 4711);
    EXPECT_EQ(m.Old->HauptgleisTab[7].Block, 815);
    EXPECT_TRUE(m.Old->Tab07.empty());
    EXPECT_EQ(m.Old->Tab07.capacity(), 0u);
    EXPECT_EQ(m.New->Tab15.Bytes[3], 99);
}

// Reads `file` expecting a LayoutFormatError for `table` at `offset`; returns its message.
std::string ExpectFormatError(const std::vector<std::byte>& file, const std::string& table,
                              std::uint64_t offset) {
    Modules m;
    Mark(m);
    try {
        ReadLayout0707(file, *m.Old, *m.New);
        ADD_FAILURE() << "no error for " << table << " at " << offset;
    } catch (const LayoutFormatError& e) {
        EXPECT_EQ(e.Table, table);
        EXPECT_EQ(e.Offset, offset) << table;
        const std::string what = e.what();
        EXPECT_NE(what.find(table), std::string::npos) << what;
        // The message has to carry the same offset as the exception's field, since the message is
        // what a user gets to read.
        EXPECT_NE(what.find("Byte " + std::to_string(offset)), std::string::npos) << what;
        ExpectMarked(m);
        return what;
    }
    // Reached only after the failure above. The empty message then fails the callers' searches
    // instead of crashing them.
    return {};
}

// Wherever in a table the file ends, the error gives the start of that table, not the place of the
// cut. A cut of 0 ends the file right before the table, which must still be the one named.
TEST(LayoutDamage, TruncatedFileNamesTheTableItEndsIn) {
    const auto file = MakeRandomSample0707(21, test::kSmallCounts);
    const auto spans = test::TablePositions(file, false);
    for (const auto& span : spans) {
        const std::size_t length = span.End() - span.Start;
        // For a list, cuts of 1 and 3 fall inside its four-byte count, so the count itself is
        // incomplete.
        for (const std::size_t cut :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, length / 2, length - 1}) {
            // A cut at or behind the end would leave the table whole and shift the error to a
            // later one.
            if (cut >= length) {
                continue;
            }
            const std::vector<std::byte> truncated(file.begin(),
                                                   file.begin() + std::ptrdiff_t(span.Start + cut));
            SCOPED_TRACE(span.Name + " cut after " + std::to_string(cut));
            const std::string message = ExpectFormatError(truncated, span.Name, span.Start);
            // rfind with start position 0 can only match at the beginning, so this tests for a
            // prefix.
            EXPECT_EQ(message.rfind("Die Datei ist unvollständig oder beschädigt: ", 0), 0u)
                << message;
        }
    }
}

TEST(LayoutDamage, FileShorterThanItsHeader) {
    const auto file = MakeRandomSample0707(2, {});
    // 22 is one byte short of the header.
    for (const std::ptrdiff_t size : {0, 1, 22}) {
        ExpectFormatError({file.begin(), file.begin() + size}, "Dateikopf", 0);
    }
}

TEST(LayoutDamage, BadCountsAreRefusedBeforeAnythingIsAllocated) {
    const auto file = MakeRandomSample0707(8, test::kSmallCounts);
    const auto spans = test::TablePositions(file, false);
    for (const auto& span : spans) {
        // Tables of fixed size have no count in the file that could be damaged.
        if (!span.IsList) {
            continue;
        }
        // 40000000 is no overflow in itself, but even with the smallest list record of 14 bytes it
        // would need 560 million bytes, far more than the file holds.
        for (const std::int32_t count : {-1, -3, INT32_MIN, INT32_MAX, 40000000}) {
            SCOPED_TRACE(span.Name + " count " + std::to_string(count));
            auto damaged = file;
            // Only the four count bytes change. The records stay, so the reader has to notice the
            // mismatch from the file length.
            test::WriteInt32(damaged, span.Start, count);
            const std::string message = ExpectFormatError(damaged, span.Name, span.Start);
            if (count < 0) {
                EXPECT_NE(message.find("negative Anzahl " + std::to_string(count)),
                          std::string::npos)
                    << message;
            } else {
                EXPECT_NE(message.find(std::to_string(count) + " Einträge"), std::string::npos)
                    << message;
            }
        }
    }
}

// A file of the new version is obtained by converting an old one and writing it. It then serves
// whole as a source for the cuts, and the old file serves as the wrong header.
TEST(LayoutRead1009, RefusesWrongHeaderAndChecksStructure) {
    const auto old = MakeRandomSample0707(1, test::kSmallCounts);
    test::Modules m;
    ReadLayout0707(old, *m.Old, *m.New);
    ConvertLayout(*m.Old, *m.New);
    const auto neu = WriteLayout1009(*m.New);
    // The flag selects the record sizes of the new version, without which the positions behind
    // Tab05 would be wrong.
    const auto spans = test::TablePositions(neu, true);
    struct Case {
        const char* What;
        std::vector<std::byte> File;
        std::string Table;
        std::uint64_t Offset;
    };
    const auto& gleis = test::Find(spans, "GleisTab");
    const auto& tab16 = test::Find(spans, "Tab16");
    const Case cases[] = {
        {"old header", old, "Dateikopf", 0},
        {"too short for a header", {neu.begin(), neu.begin() + 10}, "Dateikopf", 0},
        {"cut inside GleisTab",
         {neu.begin(), neu.begin() + std::ptrdiff_t(gleis.End() - 5)},
         "GleisTab",
         gleis.Start},
        {"cut inside Tab16", {neu.begin(), neu.end() - 1}, "Tab16", tab16.Start},
    };
    for (const Case& c : cases) {
        test::Modules read;
        try {
            ReadLayout1009(c.File, *read.New);
            ADD_FAILURE() << c.What;
        } catch (const LayoutFormatError& e) {
            EXPECT_EQ(e.Table, c.Table) << c.What;
            EXPECT_EQ(e.Offset, c.Offset) << c.What;
        }
        // Must hold even for the cut in Tab16, which lies behind a complete GleisTab: the
        // structure is checked to the end before any list is filled.
        EXPECT_TRUE(read.New->GleisTab.empty()) << c.What;
    }
}

} // namespace
} // namespace zolt
