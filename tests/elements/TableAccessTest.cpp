/*
 * Checks the lookup functions that turn an index into a record or throw ERangeError. Numbered
 * tables accept 1 up to their size, lists 0 up to size minus one.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/TableAccess.h>

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

class TableAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables->WeicheTab[1].Block = 11;
        tables->WeicheTab[256].Block = 256;
        // Three entries make 0 to 2 the valid indexes, the range named in the message below.
        tables->BahnUGTab.resize(3);
        tables->BahnUGTab[2].Melder = 7;
    }
    std::unique_ptr<TzoltAllg> tables = std::make_unique<TzoltAllg>();
};

TEST_F(TableAccessTest, NumberedTablesCountFromOne) {
    EXPECT_EQ(WeicheRecordAt(*tables, 1).Block, 11);
    EXPECT_EQ(WeicheRecordAt(*tables, 256).Block, 256);
    EXPECT_EQ(ErrorOf([&] { WeicheRecordAt(*tables, 257); }),
              "Weiche Index 257 liegt außerhalb von WeicheTab (1..256)");
    EXPECT_THROW(WeicheRecordAt(*tables, 0), vcl::ERangeError);
    EXPECT_THROW(HauptgleisRecordAt(*tables, 601), vcl::ERangeError);
    // Compares addresses, so the function has to return the table's own record and not a copy.
    EXPECT_EQ(&HauptgleisRecordAt(*tables, 600), &tables->HauptgleisTab[600]);
}

TEST_F(TableAccessTest, ListsCountFromZero) {
    EXPECT_EQ(BahnUGRecordAt(*tables, 2).Melder, 7);
    EXPECT_EQ(ErrorOf([&] { BahnUGRecordAt(*tables, 3); }),
              "BahnUG Index 3 liegt außerhalb von BahnUGTab (0..2)");
    EXPECT_THROW(BahnUGRecordAt(*tables, -1), vcl::ERangeError);
    // No test fills this list, so even index 0 is out of range.
    EXPECT_THROW(GleisRecordAt(*tables, 0), vcl::ERangeError);
}

} // namespace
} // namespace zolt::test
