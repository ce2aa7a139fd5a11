/*
 * Checks how a scene file is read: which mistakes are refused, with which words and exit code, and
 * how a binary layout file and the scene's own tables are combined. The first part is a table of
 * faulty scenes, each written to a file and run through "script", where the message must name the
 * exact place. The second part writes layout files next to the scene and reads the outcome from
 * the host state or the error output. Exit code 1 stands for a scene that was read but refused, 2
 * for a file that cannot be opened or is not valid JSON.
 */
#include "PanelTestSupport.h"

#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>

#include <ostream>

namespace zolt::test {
namespace {

// One faulty scene with the one message it must produce. Name also becomes part of the test's
// name, so it may hold only letters, digits and underscores and must be unique.
struct BadScene {
    const char* Name;
    const char* Scene;
    const char* Message; // the part after "<path>: "

    // GoogleTest finds this by argument lookup and prints the short name in place of the raw
    // contents of the struct.
    friend void PrintTo(const BadScene& c, std::ostream* os) { *os << c.Name; }
};

// PanelCliTest already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class SceneErrorTest : public PanelCliTest, public ::testing::WithParamInterface<BadScene> {};

// Compares the complete error text, so a second message or a changed word fails. Standard output
// must stay empty even where valid actions come before the faulty one, as the "paint" before
// "jump" in UnknownAction.
TEST_P(SceneErrorTest, NamesThePlaceAndExitsWithOne) {
    const std::string path = WriteFile("scene.json", GetParam().Scene);
    EXPECT_EQ(Run({"script", path}), 1);
    EXPECT_EQ(err_.str(), path + ": " + GetParam().Message + "\n");
    EXPECT_EQ(out_.str(), "");
}

// Each row contains a single mistake, so the expected place is unambiguous. Places are written as
// a path, such as elements[2].ShapeCode or actions[0].set[1].StateBits, with list positions
// counted from 0. Limits are tried from just outside where possible: 2147483648 for a 32-bit
// integer, 256 for a range up to 255, record 601 of 600, and index 1 with one element, which gives
// "von 0 bis 0". Where a field has named values, the message lists them after the number range.
// The last argument turns Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneErrorTest,
    ::testing::Values(
        BadScene{"UnknownClass", R"({"elements": [{"class": "TGleis"}, {"class": "TFoo"}]})",
                 "elements[1]: unbekannte Elementklasse \"TFoo\" (bekannt: THauptgleis, "
                 "THauptgleisB, TWeiche, TWeicheB, TSignal, TSignalB, TSonst, TSonstB, TStrecke, "
                 "TStreckeB, TBahnUG, TBahnUGB, TGleis, TGleisB)"},
        BadScene{"MissingClass", R"({"elements": [{"Left": 1}]})",
                 "elements[0]: \"class\" (der Name der Elementklasse) fehlt"},
        BadScene{"UnknownField", R"({"elements": [{"class": "TGleisB", "TableIndex": 1}]})",
                 "elements[0]: unbekanntes Feld \"TableIndex\" von TGleisB"},
        BadScene{"StringForInteger",
                 R"({"elements": [{"class": "TGleis"}, {"class": "TGleis"},
                                  {"class": "TGleis", "ShapeCode": "3"}]})",
                 "elements[2].ShapeCode: erwartet eine ganze Zahl von -2147483648 bis 2147483647 "
                 "oder einer der Namen Straight, StraightNamed, EndMark, EndMarkNamed, "
                 "LevelChange, LevelChangeNamed, TurnsVerticalRight, TurnsVerticalLeftNamed, "
                 "WhiteStraight"},
        BadScene{"IntegerTooLarge", R"({"elements": [{"class": "TGleis", "Left": 2147483648}]})",
                 "elements[0].Left: erwartet eine ganze Zahl von -2147483648 bis 2147483647"},
        BadScene{"FractionForInteger", R"({"elements": [{"class": "TStrecke", "LineState": 1.5}]})",
                 "elements[0].LineState: erwartet eine ganze Zahl von -2147483648 bis 2147483647 "
                 "oder einer der Namen YellowRight, YellowLeft, RedRight, RedLeft"},
        BadScene{"IntegerForBoolean", R"({"elements": [{"class": "TStrecke", "Mirrored": 1}]})",
                 "elements[0].Mirrored: erwartet true oder false"},
        BadScene{"IntegerForString",
                 R"({"elements": [{"class": "THauptgleis", "TrainNumber": 4711}]})",
                 "elements[0].TrainNumber: erwartet eine Zeichenkette"},
        BadScene{"ActionOnEmptyScene", R"({"actions": [{"click": 0}]})",
                 "actions[0].click: erwartet den Index eines Elements, aber die Szene hat keine "
                 "Elemente"},
        BadScene{"HostGlobalOutOfRange", R"({"host": {"ShuntMode": 256}})",
                 "host.ShuntMode: erwartet eine ganze Zahl von 0 bis 255"},
        BadScene{"UnknownHostItem", R"({"host": {"MainForm": 1}})",
                 "host: unbekannter Eintrag \"MainForm\""},
        BadScene{"UnknownTable", R"({"tables": {"SignalTab": {}}})",
                 "tables: unbekannte Tabelle \"SignalTab\" (GleisTab, BahnUGTab, WeicheTab oder "
                 "HauptgleisTab)"},
        BadScene{"RecordNumberOutOfRange",
                 R"({"tables": {"HauptgleisTab": {"601": {"Block": 1}}}})",
                 "tables.HauptgleisTab: \"601\" ist keine Datensatznummer von 1 bis 600"},
        BadScene{"RecordFieldOutOfRange", R"({"tables": {"GleisTab": [{"Melder": 40000}]}})",
                 "tables.GleisTab[0].Melder: erwartet eine ganze Zahl von -32768 bis 32767"},
        BadScene{"UnknownRecordField", R"({"tables": {"WeicheTab": {"3": {"Hauptblock": 1}}}})",
                 "tables.WeicheTab.3: unbekanntes Feld \"Hauptblock\" des Datensatzes"},
        BadScene{"UnknownTopLevelKey", R"({"element": []})", "unbekannter Schlüssel \"element\""},
        BadScene{"BadSize", R"({"size": [640]})", "size: erwartet [Breite, Höhe]"},
        BadScene{"UnknownAction", R"({"actions": [{"paint": "all"}, {"jump": 1}]})",
                 "actions[1]: unbekannte Aktion \"jump\" (paint, popup, menu, click, mouseDown, "
                 "input, set, host, type, process oder cancel)"},
        BadScene{"ElementIndexOutOfRange", R"({"elements": [{"class": "TGleis"}],
                                               "actions": [{"click": 1}]})",
                 "actions[0].click: erwartet den Index eines Elements von 0 bis 0"},
        BadScene{"MenuOfClassWithoutMenu", R"({"elements": [{"class": "TStreckeB"}],
                                               "actions": [{"popup": 0}]})",
                 "actions[0].popup: Element 0 (TStreckeB) hat kein Menü"},
        BadScene{"NoSuchMenu", R"({"elements": [{"class": "TGleis"}],
                                   "actions": [{"popup": [0, "Menu"]}, {"popup": [0, "Menu2"]}]})",
                 "actions[1].popup: Element 0 (TGleis) hat kein Menü \"Menu2\""},
        BadScene{"MouseDownWithoutY", R"({"elements": [{"class": "TGleis"}],
                                          "actions": [{"mouseDown": [0, 5]}]})",
                 "actions[0].mouseDown: erwartet [Index, x, y]"},
        BadScene{"NoSuchMenuItem", R"({"elements": [{"class": "THauptgleis"}],
                                       "actions": [{"menu": [0, "Andere", "XYZ"]}]})",
                 "actions[0].menu: kein Menüeintrag \"XYZ\" unter \"Andere\""},
        BadScene{"SetWrongType", R"({"elements": [{"class": "TGleis"}],
                                     "actions": [{"set": [0, {"StateBits": true}]}]})",
                 "actions[0].set[1].StateBits: erwartet eine ganze Zahl von -2147483648 bis "
                 "2147483647 oder einer der Namen Yellow, Red, Green, Blue, White"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The text breaks off after its 14th character, the opening bracket, and the message points at
// that column. Broken JSON exits with 2, unlike the refused scenes above.
TEST_F(PanelCliTest, InvalidJsonNamesTheFile) {
    const std::string path = WriteFile("scene.json", "{\"elements\": [");
    EXPECT_EQ(Run({"render", path, "-o", Path("out.png")}), 2);
    EXPECT_EQ(err_.str(),
              path + ": kein gültiges JSON: Zeile 1, Spalte 14: unerwartetes Ende des Textes\n");
    // The scene is read before any output is written, so a failed run leaves no picture behind.
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

using LayoutSceneTest = PanelCliTest;

// The layout path is taken relative to the scene file, and records from "tables" are laid over the
// loaded ones field by field. Clicking the menu item "10G1" writes the record's values to
// StatusText, which makes the merged result visible.
TEST_F(LayoutSceneTest, LayoutFileLoadsRelativeToTheSceneAndTablesOverrideIt) {
    auto tables = std::make_unique<TzoltAllg>();
    // Gives the indices 0 to 2, so that records 1 and 2, used by the elements below, exist.
    tables->GleisTab.resize(3);
    tables->GleisTab[2].Block = 21;
    tables->GleisTab[2].Melder = 22;
    tables->GleisTab[1].Block = 11;
    const std::vector<std::byte> bytes = WriteLayout1009(*tables);
    // An ofstream does not create directories, so the folder must exist before the file is opened.
    std::filesystem::create_directories(dir_ / "data");
    // Binary mode keeps the bytes unchanged on every platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before the scene is run.
    std::ofstream(Path("data/anlage.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    const Json state = Script(Json::parse(R"({"layout": "data/anlage.dat",
        "tables": {"GleisTab": {"1": {"Melder": 99}}},
        "elements": [{"class": "TGleis", "TableIndex": 2}, {"class": "TGleis", "TableIndex": 1}],
        "actions": [{"menu": [0, "10G1"]}, {"host": {"CommandLine": "x"}}]})"));
    // Record 2 has no entry in "tables", so both values come from the layout file.
    EXPECT_EQ(state["host"]["StatusText"], "Gleis Index 2  Block 21  Melder 22");
    EXPECT_EQ(state["host"]["CommandLine"], "x");

    const Json second = Script(Json::parse(R"({"layout": "data/anlage.dat",
        "tables": {"GleisTab": {"1": {"Melder": 99}}},
        "elements": [{"class": "TGleis", "TableIndex": 1}],
        "actions": [{"menu": [0, "10G1"]}]})"));
    // Block 11 is from the file and Melder 99 from the scene, which replaced the loaded field. If
    // the entry replaced the whole record, the 11 would be lost.
    EXPECT_EQ(second["host"]["StatusText"], "Gleis Index 1  Block 11  Melder 99");
}

// Tells two failures apart: a layout that can be read but is not accepted exits with 1, and one
// that does not exist exits with 2.
TEST_F(LayoutSceneTest, UnreadableLayoutIsASceneError) {
    // The escape ends after \x16, because the V that follows is not a hexadecimal digit.
    WriteFile("old.dat", "\x16Ver. 1.2 vom 07.08.11 ");
    const std::string scene = WriteScene(Json::parse(R"({"layout": "old.dat"})"));
    EXPECT_EQ(Run({"script", scene}), 1);
    // Only the start is compared, up to the layout's path; the reason after it is left open.
    EXPECT_EQ(err_.str().rfind(scene + ": layout: " + Path("old.dat") + ": ", 0), 0u) << err_.str();
    EXPECT_EQ(Run({"script", WriteScene(Json::parse(R"({"layout": "none.dat"})"))}), 2);
    // The message names the path from the first WriteScene, so the second call must write to the
    // same file. Comparing the full text also requires err_ to hold the output of the latest Run
    // alone.
    EXPECT_EQ(err_.str(), scene + ": layout: Kann " + Path("none.dat") +
                              " nicht öffnen: Datei oder Ordner nicht gefunden\n");
}

} // namespace
} // namespace zolt::test
