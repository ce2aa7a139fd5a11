#include "TestFiles.h"

#include <zolt/layout/Conversion.h>
#include <zolt/layout/Diff.h>
#include <zolt/layout/Sample.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>

#include <gtest/gtest.h>
#include <random>

namespace {

const zolt::ElementCounts kCounts{2, 1, 1, 2, 3, 1, 2};

std::vector<std::byte> Converted(const std::vector<std::byte>& old) {
    auto oldTables = std::make_unique<zolt::TzoltAllg0>();
    auto neu = std::make_unique<zolt::TzoltAllg>();
    zolt::ReadLayout0707(old, *oldTables, *neu);
    zolt::ConvertLayout(*oldTables, *neu);
    return zolt::WriteLayout1009(*neu);
}

bool Has(const std::vector<std::string>& lines, const std::string& start, const std::string& end) {
    for (const std::string& line : lines) {
        if (line.starts_with(start) && line.ends_with(end)) {
            return true;
        }
    }
    return false;
}

// Every change of a conversion is explained by one of its rules, learned from the conversion
// itself: new fields with their fixed values, fields that moved as a record grew, values set
// for one record only; none is marked as deviating.
TEST(DiffTest, AConversionIsExplainedRuleByRuleAndIsExact) {
    const auto old = zolt::MakeRandomSample0707(9, kCounts);
    const zolt::LayoutDiff diff = zolt::DiffLayouts(old, Converted(old));
    EXPECT_TRUE(diff.ExactConversion);
    EXPECT_TRUE(diff.Deviations.empty());
    ASSERT_FALSE(diff.Changes.empty());
    for (const std::string& line : diff.Changes) {
        EXPECT_EQ(line.find("nicht wie umgesetzt"), std::string::npos) << line;
        EXPECT_EQ(line.find("(übernommen)"), std::string::npos) << "a kept value never changes";
    }
    EXPECT_TRUE(Has(diff.Changes, "Tab07[0] i16_64: ", " → -1 (neues Feld, fester Wert -1)"));
    EXPECT_TRUE(
        Has(diff.Changes, "HauptgleisTab[1] i16_98: – → 0 ", "(neues Feld, fester Wert 0)"));
    EXPECT_TRUE(Has(diff.Changes, "Tab16[1000] b12: ", " → 1 (von der Umsetzung gesetzt)"));
    // A record grew by a field inserted at 50; the fields behind it moved 18 bytes on. In a
    // random file the values under each name differ, and each line says why.
    EXPECT_TRUE(Has(diff.Changes, "BahnUGTab[0] i16_50: ",
                    "(Datensatz vergrößert: Feld eingefügt, fester Wert 0; der alte Wert steht "
                    "nun in i16_68)"));
    EXPECT_TRUE(Has(diff.Changes, "BahnUGTab[0] i16_68: ",
                    "(Datensatz vergrößert: Feld verschoben, der Wert kommt aus i16_50)"));
}

// A byte changed anywhere in a record of the new file, padding and string slack included, is
// reported with its table, record and position in the record.
TEST(DiffTest, AnyChangedByteOfTheNewFileIsReported) {
    const auto old = zolt::MakeRandomSample0707(4, kCounts);
    const auto converted = Converted(old);
    const auto tables = zolt::test::TablePositions(converted, true);
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        const zolt::test::TableSpan& table = tables[random() % tables.size()];
        if (table.Records == 0) {
            continue;
        }
        const std::size_t record = random() % table.Records;
        const std::size_t byte = random() % table.RecordSize;
        auto changed = converted;
        changed[table.FirstRecord() + record * table.RecordSize + byte] ^= std::byte{0x21};
        const zolt::LayoutDiff diff = zolt::DiffLayouts(old, changed);
        SCOPED_TRACE(table.Name + " record " + std::to_string(record) + " byte " +
                     std::to_string(byte));
        EXPECT_FALSE(diff.ExactConversion);
        ASSERT_EQ(diff.Deviations.size(), 1u);
        EXPECT_NE(diff.Deviations[0].find(table.Name), std::string::npos) << diff.Deviations[0];
        EXPECT_NE(diff.Deviations[0].find("Bytes " + std::to_string(byte) + " weichen"),
                  std::string::npos)
            << diff.Deviations[0];
    }
}

// Bytes after the last table are no part of any record, but the file is no longer the
// conversion's.
TEST(DiffTest, BytesBeyondTheTablesAreReported) {
    const auto old = zolt::MakeRandomSample0707(4, kCounts);
    auto longer = Converted(old);
    const std::size_t size = longer.size();
    longer.push_back(std::byte{1});
    const zolt::LayoutDiff diff = zolt::DiffLayouts(old, longer);
    EXPECT_FALSE(diff.ExactConversion);
    ASSERT_EQ(diff.Deviations.size(), 1u);
    EXPECT_EQ(diff.Deviations[0], "Die Datei ist " + std::to_string(size + 1) +
                                      " Bytes lang, umgesetzt " + std::to_string(size));
}

} // namespace
