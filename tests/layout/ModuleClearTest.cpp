#include "TestFiles.h"

#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

// A cleared module must be indistinguishable from one fresh from program start: every
// table, Tab15 of the new module included, as the writer of each version sees it.
TEST(ModuleClear, LeavesBothModulesAsAtProgramStart) {
    Modules used;
    ReadLayout0707(MakeRandomSample0707(9, kSmallCounts), *used.Old, *used.New);
    ConvertLayout(*used.Old, *used.New);
    const Tab15Record tab15 = used.New->Tab15;
    used.Old->Clear();
    used.New->Clear();

    const Modules fresh;
    EXPECT_EQ(WriteLayout0707(*used.Old, tab15), WriteLayout0707(*fresh.Old, tab15));
    EXPECT_EQ(WriteLayout1009(*used.New), WriteLayout1009(*fresh.New));
    EXPECT_TRUE(used.Old->ZNummerListe.empty() && used.Old->Liste70.empty());
    EXPECT_TRUE(used.New->ZNummerListe.empty() && used.New->Liste70.empty());
}

} // namespace
} // namespace zolt::test
