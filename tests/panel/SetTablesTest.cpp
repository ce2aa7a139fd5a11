#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/Panel.h>

#include <gtest/gtest.h>
#include <memory>

namespace zolt {
namespace {

// The controls read the host's tables through Tables() whenever they need them: taking a
// layout changes what they read, not where.
TEST(SetTables, TakesTheContentsWhereTheTablesAre) {
    Panel panel;
    const TzoltAllg* where = &panel.HostWindow().Tables();
    auto tables = std::make_unique<TzoltAllg>();
    tables->GleisTab.resize(3);
    tables->GleisTab[2].Block = 17;
    const std::vector<std::byte> expected = WriteLayout1009(*tables);

    panel.HostWindow().SetTables(std::move(tables));

    EXPECT_EQ(&panel.HostWindow().Tables(), where);
    EXPECT_EQ(WriteLayout1009(panel.HostWindow().Tables()), expected);
}

} // namespace
} // namespace zolt
