/*
 * Builds panels from small inline scenes and reads the result back as element states, host tables
 * and hit tests. Each scene goes through BuildPanel with the registry from StandardElements(). The
 * last test asks that registry directly which classes, menus and geometry fields it knows.
 */
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

TEST(SceneBuildTest, FieldsNotGivenKeepTheConstructorDefaults) {
    // Only ShapeCode is given for the first element, so its position and size come from the
    // constructor. The number 3 is accepted on input, but ElementState reports it by name.
    Scene scene{"scene.json", {}, Json::parse(R"({"elements": [
        {"class": "TGleis", "ShapeCode": 3},
        {"class": "THauptgleis", "Left": 200, "ArrowLeft": true}]})")};
    const auto panel = BuildPanel(scene, StandardElements());
    ASSERT_EQ(panel->Elements().size(), 2u);
    const Json gleis = Panel::ElementState(panel->Elements()[0]);
    EXPECT_EQ(gleis["ShapeCode"], "EndMarkNamed");
    EXPECT_EQ(gleis["Left"], 10);
    EXPECT_EQ(gleis["Width"], 80);
    EXPECT_EQ(gleis["AreaPrefix"], "10");
    const Json haupt = Panel::ElementState(panel->Elements()[1]);
    EXPECT_EQ(haupt["Left"], 200);
    EXPECT_EQ(haupt["Top"], 4);
    EXPECT_EQ(haupt["ArrowLeft"], true);
    EXPECT_EQ(haupt["TrainNumber"], "1");
    EXPECT_EQ(panel->Size, kDefaultPanelSize);
}

TEST(SceneBuildTest, TablesGrowCountedListsAndSetNumberedRecords) {
    // A table may be written as an object keyed by index or as a plain array. Key 3 makes GleisTab
    // grow to four records, and the skipped record 0 reads as zero.
    Scene scene{"scene.json", {}, Json::parse(R"({"tables": {
        "GleisTab": {"3": {"Block": 12, "Melder": -40}},
        "BahnUGTab": [{"Block": 1}, {"Melder": 2}],
        "HauptgleisTab": {"600": {"Block": 7, "Hauptblock": 8}},
        "WeicheTab": {"1": {"Melder": 3}}}})")};
    const auto panel = BuildPanel(scene, StandardElements());
    const TzoltAllg& tables = panel->HostWindow().Tables();
    ASSERT_EQ(tables.GleisTab.size(), 4u);
    EXPECT_EQ(tables.GleisTab[3].Block, 12);
    EXPECT_EQ(tables.GleisTab[3].Melder, -40);
    EXPECT_EQ(tables.GleisTab[0].Block, 0);
    ASSERT_EQ(tables.BahnUGTab.size(), 2u);
    EXPECT_EQ(tables.BahnUGTab[1].Melder, 2);
    EXPECT_EQ(tables.HauptgleisTab[600].Hauptblock, 8);
    EXPECT_EQ(tables.WeicheTab[1].Melder, 3);
    // The panel's tables are its own; the process-wide data module stays untouched.
    EXPECT_NE(&tables, &zoltAllg);
}

TEST(SceneBuildTest, ElementAtFindsTheTopmostControl) {
    Scene scene{"scene.json", {}, Json::parse(R"({"elements": [
        {"class": "TGleis", "Left": 0, "Top": 0, "Width": 50, "Height": 50},
        {"class": "TStrecke", "Left": 40, "Top": 40}]})")};
    const auto panel = BuildPanel(scene, StandardElements());
    // Left and top edges belong to a control, right and bottom edges do not: x = 49 is still
    // inside the first one, 50 is outside. At (45, 45) both overlap and the later element wins.
    EXPECT_EQ(panel->ElementAt({45, 45}), 1);
    EXPECT_EQ(panel->ElementAt({49, 39}), 0);
    EXPECT_EQ(panel->ElementAt({50, 10}), -1);
    EXPECT_EQ(panel->ElementAt({58, 56}), -1);
}

TEST(ElementRegistryTest, EveryFinishedFamilyIsRegisteredWithItsMenus) {
    const struct {
        const char* Class;
        std::size_t Menus;
    } expected[] = {{"TGleis", 1},   {"TGleisB", 0},   {"THauptgleis", 1}, {"THauptgleisB", 1},
                    {"TStrecke", 1}, {"TStreckeB", 0}, {"TWeiche", 1},     {"TWeicheB", 1}};
    const ElementRegistry& registry = StandardElements();
    for (const auto& e : expected) {
        const ElementClassDescription* c = registry.Find(e.Class);
        // Fatal check, because the lines below dereference the description.
        ASSERT_NE(c, nullptr) << e.Class;
        EXPECT_EQ(c->Menus.size(), e.Menus) << e.Class;
        for (const char* geometry : {"Left", "Top", "Width", "Height"}) {
            EXPECT_NE(c->FindField(geometry), nullptr) << e.Class << "." << geometry;
        }
    }
    EXPECT_EQ(registry.Find("TUnbekannt"), nullptr);
}

} // namespace
} // namespace zolt::test
