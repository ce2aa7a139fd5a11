#include "PanelTestSupport.h"
#include "layout/LayoutFile.h"
#include "layout/zoltAllg.h"
#include "panel/Panel.h"

#include <ostream>

namespace zolt::test {
namespace {

struct BadScene {
    const char* Name;
    const char* Scene;
    const char* Message; // the part after "<path>: "

    friend void PrintTo(const BadScene& c, std::ostream* os) { *os << c.Name; }
};

class SceneErrorTest : public PanelCliTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrorTest, NamesThePlaceAndExitsWithOne) {
    const std::string path = WriteFile("scene.json", GetParam().Scene);
    EXPECT_EQ(Run({"script", path}), 1);
    EXPECT_EQ(err_.str(), path + ": " + GetParam().Message + "\n");
    EXPECT_EQ(out_.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneErrorTest,
    ::testing::Values(
        BadScene{"UnknownClass", R"({"elements": [{"class": "TGleis"}, {"class": "TFoo"}]})",
                 "elements[1]: unknown element class \"TFoo\" (known: THauptgleis, "
                 "THauptgleisB, TWeiche, TWeicheB, TSignal, TSignalB, TSonst, TSonstB, TStrecke, "
                 "TStreckeB, TBahnUG, TBahnUGB, TGleis, TGleisB)"},
        BadScene{"MissingClass", R"({"elements": [{"Left": 1}]})",
                 "elements[0]: \"class\" (the element class name) is missing"},
        BadScene{"UnknownField", R"({"elements": [{"class": "TGleisB", "TableIndex": 1}]})",
                 "elements[0]: unknown field \"TableIndex\" of TGleisB"},
        BadScene{"StringForInteger",
                 R"({"elements": [{"class": "TGleis"}, {"class": "TGleis"},
                                  {"class": "TGleis", "ShapeCode": "3"}]})",
                 "elements[2].ShapeCode: expected an integer from -2147483648 to 2147483647"},
        BadScene{"IntegerTooLarge", R"({"elements": [{"class": "TGleis", "Left": 2147483648}]})",
                 "elements[0].Left: expected an integer from -2147483648 to 2147483647"},
        BadScene{"FractionForInteger", R"({"elements": [{"class": "TStrecke", "LineState": 1.5}]})",
                 "elements[0].LineState: expected an integer from -2147483648 to 2147483647"},
        BadScene{"IntegerForBoolean", R"({"elements": [{"class": "TStrecke", "Mirrored": 1}]})",
                 "elements[0].Mirrored: expected true or false"},
        BadScene{"IntegerForString",
                 R"({"elements": [{"class": "THauptgleis", "TrainNumber": 4711}]})",
                 "elements[0].TrainNumber: expected a string"},
        BadScene{"ActionOnEmptyScene", R"({"actions": [{"click": 0}]})",
                 "actions[0].click: expected an element index, but the scene has no elements"},
        BadScene{"HostGlobalOutOfRange", R"({"host": {"ShuntMode": 256}})",
                 "host.ShuntMode: expected an integer from 0 to 255"},
        BadScene{"UnknownHostItem", R"({"host": {"MainForm": 1}})",
                 "host: unknown host item \"MainForm\""},
        BadScene{"RecordNumberOutOfRange",
                 R"({"tables": {"HauptgleisTab": {"601": {"Block": 1}}}})",
                 "tables.HauptgleisTab: \"601\" is not a record number from 1 to 600"},
        BadScene{"RecordFieldOutOfRange", R"({"tables": {"GleisTab": [{"Melder": 40000}]}})",
                 "tables.GleisTab[0].Melder: expected an integer from -32768 to 32767"},
        BadScene{"UnknownRecordField", R"({"tables": {"WeicheTab": {"3": {"Hauptblock": 1}}}})",
                 "tables.WeicheTab.3: unknown record field \"Hauptblock\""},
        BadScene{"UnknownTopLevelKey", R"({"element": []})", "unknown key \"element\""},
        BadScene{"BadSize", R"({"size": [640]})", "size: expected [width, height]"},
        BadScene{"UnknownAction", R"({"actions": [{"paint": "all"}, {"jump": 1}]})",
                 "actions[1]: unknown action \"jump\" (paint, popup, menu, click, mouseDown, "
                 "input, set, host)"},
        BadScene{"ElementIndexOutOfRange", R"({"elements": [{"class": "TGleis"}],
                                               "actions": [{"click": 1}]})",
                 "actions[0].click: expected an element index from 0 to 0"},
        BadScene{"MenuOfClassWithoutMenu", R"({"elements": [{"class": "TStreckeB"}],
                                               "actions": [{"popup": 0}]})",
                 "actions[0].popup: element 0 (TStreckeB) has no menu"},
        BadScene{"NoSuchMenu", R"({"elements": [{"class": "TGleis"}],
                                   "actions": [{"popup": [0, "Menu"]}, {"popup": [0, "Menu2"]}]})",
                 "actions[1].popup: element 0 (TGleis) has no menu \"Menu2\""},
        BadScene{"MouseDownWithoutY", R"({"elements": [{"class": "TGleis"}],
                                          "actions": [{"mouseDown": [0, 5]}]})",
                 "actions[0].mouseDown: expected [index, x, y]"},
        BadScene{"NoSuchMenuItem", R"({"elements": [{"class": "THauptgleis"}],
                                       "actions": [{"menu": [0, "Andere", "XYZ"]}]})",
                 "actions[0].menu: no menu item \"XYZ\" under \"Andere\""},
        BadScene{"SetWrongType", R"({"elements": [{"class": "TGleis"}],
                                     "actions": [{"set": [0, {"StateBits": true}]}]})",
                 "actions[0].set[1].StateBits: expected an integer from -2147483648 to "
                 "2147483647"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PanelCliTest, InvalidJsonNamesTheFile) {
    const std::string path = WriteFile("scene.json", "{\"elements\": [");
    EXPECT_EQ(Run({"render", path, "-o", Path("out.png")}), 2);
    EXPECT_EQ(err_.str().rfind(path + ": not valid JSON: ", 0), 0u) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

using LayoutSceneTest = PanelCliTest;

TEST_F(LayoutSceneTest, LayoutFileLoadsRelativeToTheSceneAndTablesOverrideIt) {
    auto tables = std::make_unique<TzoltAllg>();
    tables->GleisTab.resize(3);
    tables->GleisTab[2].Block = 21;
    tables->GleisTab[2].Melder = 22;
    tables->GleisTab[1].Block = 11;
    const std::vector<std::byte> bytes = WriteLayout1009(*tables);
    std::filesystem::create_directories(dir_ / "data");
    std::ofstream(Path("data/anlage.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    const Json state = Script(Json::parse(R"({"layout": "data/anlage.dat",
        "tables": {"GleisTab": {"1": {"Melder": 99}}},
        "elements": [{"class": "TGleis", "TableIndex": 2}, {"class": "TGleis", "TableIndex": 1}],
        "actions": [{"menu": [0, "10G1"]}, {"host": {"CommandLine": "x"}}]})"));
    EXPECT_EQ(state["host"]["StatusText"], "Gleis Index 2  Block 21  Melder 22");
    EXPECT_EQ(state["host"]["CommandLine"], "x");

    const Json second = Script(Json::parse(R"({"layout": "data/anlage.dat",
        "tables": {"GleisTab": {"1": {"Melder": 99}}},
        "elements": [{"class": "TGleis", "TableIndex": 1}],
        "actions": [{"menu": [0, "10G1"]}]})"));
    EXPECT_EQ(second["host"]["StatusText"], "Gleis Index 1  Block 11  Melder 99");
}

TEST_F(LayoutSceneTest, UnreadableLayoutIsASceneError) {
    WriteFile("old.dat", "\x16Ver. 1.2 vom 07.08.11 ");
    const std::string scene = WriteScene(Json::parse(R"({"layout": "old.dat"})"));
    EXPECT_EQ(Run({"script", scene}), 1);
    EXPECT_EQ(err_.str().rfind(scene + ": layout: " + Path("old.dat") + ": ", 0), 0u) << err_.str();
    EXPECT_EQ(Run({"script", WriteScene(Json::parse(R"({"layout": "none.dat"})"))}), 2);
    EXPECT_EQ(err_.str(), scene + ": layout: cannot open " + Path("none.dat") +
                              ": No such file or directory\n");
}

} // namespace
} // namespace zolt::test
