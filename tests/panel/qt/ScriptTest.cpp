/*
 * Drives scenes written as JSON through the panel program's script command and checks what comes
 * out: the final state, the recorded events and, with --ops, the drawing operations. A test joins
 * elements and actions with Scene; most hand the result to Script and compare the returned JSON,
 * while tests of errors or drawing output write the scene to disk and call Run. The scene is
 * painted once before its actions, which then run in order. Host fields show only the end of the
 * run, so what happened in between must be read from the events.
 */
#include "PanelTestSupport.h"

#include <zolt/panel/Scene.h>

namespace zolt::test {
namespace {

using ScriptTest = PanelCliTest;

// Builds on extra, which supplies further top-level keys such as "tables" or "host"; an "elements"
// or "actions" key in it would be overwritten. Within this file the plain name Scene means this
// function, not the type used to build panels.
Json Scene(Json elements, Json actions, Json extra = Json::object()) {
    Json scene = std::move(extra);
    scene["elements"] = std::move(elements);
    scene["actions"] = std::move(actions);
    return scene;
}

TEST_F(ScriptTest, TwoMenuCommandsQueueUpWithoutSeparator) {
    const Json state =
        Script(Scene(Json::parse(R"([{"class": "TGleis"}, {"class": "THauptgleis"}])"),
                     Json::parse(R"([{"menu": [0, "FAE"]}, {"menu": [1, "AZG"]}])")));
    // The text is "FAE,10G1" followed directly by "AZG,30B1": a click appends to the command line
    // and does not replace it. The scene gives no names, so 10G1 and 30B1 are the default
    // identities.
    EXPECT_EQ(state["host"]["CommandLine"], "FAE,10G1AZG,30B1");
    EXPECT_EQ(state["host"]["ProcessButton"]["Enabled"], true);
    EXPECT_EQ(state["host"]["CancelButton"]["Enabled"], true);
    // Track and main-track controls leave the prompt alone.
    EXPECT_EQ(state["host"]["PromptText"], "");
    EXPECT_EQ(state["events"], Json::parse(R"([{"menu": [0, "FAE"], "clicked": true},
                                               {"menu": [1, "AZG"], "clicked": true}])"));
}

TEST_F(ScriptTest, SubMenuPathsReachNestedItemsOfTheSameCaption) {
    const Json state =
        Script(Scene(Json::parse(R"([{"class": "THauptgleisB", "ElementName": "7"}])"),
                     Json::parse(R"([{"host": {"CommandLine": "X"}}, {"menu": [0, "ZN", "ZN"]},
                        {"menu": [0, "ZN", "LÖE"]}])")));
    // The host action puts "X" there first and both clicks append to it. The caption LÖE reaches
    // the command as LOE, so captions and command words are not interchangeable.
    EXPECT_EQ(state["host"]["CommandLine"], "XZN,30B7LOE,30B7");
}

// A table may be given as an array, where the position is the index (Block 12 is row 1, after an
// empty row 0), or as an object keyed by the index, as for row 5. Clicking the identity item fills
// the status line and writes no command.
TEST_F(ScriptTest, StatusLineReadsThePanelTablesAndSetsStatusTextState) {
    const Json state =
        Script(Scene(Json::parse(R"([{"class": "TGleis", "TableIndex": 1, "ElementName": "12"},
                        {"class": "THauptgleis", "TableIndex": 5}])"),
                     Json::parse(R"([{"menu": [0, "10G12"]}])"),
                     Json::parse(R"({"tables": {"GleisTab": [{}, {"Block": 12, "Melder": 40}],
                                   "HauptgleisTab": {"5": {"Block": -1, "Hauptblock": 2}}}})")));
    EXPECT_EQ(state["host"]["StatusText"], "Gleis Index 1  Block 12  Melder 40");
    EXPECT_EQ(state["host"]["StatusTextState"], 8);
    EXPECT_EQ(state["host"]["CommandLine"], "");
}

// The set action changes the field but not the caption, so the item must still be addressed as
// 30B1. After the paint the same item answers to 30B9.
TEST_F(ScriptTest, IdentityCaptionFollowsTheFieldsOnlyAfterTheNextPaint) {
    const Json state = Script(Scene(
        Json::parse(R"([{"class": "THauptgleis", "TableIndex": 1}])"),
        Json::parse(R"([{"set": [0, {"ElementName": "9"}]}, {"menu": [0, "30B1"]},
                        {"paint": 0}, {"menu": [0, "30B9"]}])"),
        Json::parse(R"({"tables": {"HauptgleisTab": {"1": {"Block": 3, "Hauptblock": 4}}}})")));
    // Only the two clicks appear: set and paint leave no event, which matters when counting
    // positions in this list.
    EXPECT_EQ(state["events"], Json::parse(R"([{"menu": [0, "30B1"], "clicked": true},
                                               {"menu": [0, "30B9"], "clicked": true}])"));
    EXPECT_EQ(state["host"]["StatusText"], "Hauptgleis Block 3  Hauptblock 4");
    EXPECT_EQ(state["elements"][0]["menus"]["Menu"][0]["caption"], "30B9");
}

TEST_F(ScriptTest, DisabledOrHiddenItemsCannotBeClicked) {
    const Json state =
        Script(Scene(Json::parse(R"([{"class": "THauptgleis"}, {"class": "TStrecke"}])"),
                     Json::parse(R"([{"menu": [0, "FPÜ", "GHU"]}, {"menu": [1, "EH"]}])")));
    // A refused click is recorded with its reason, but the item's action does not run, so neither
    // the command line nor the button changes.
    EXPECT_EQ(state["host"]["CommandLine"], "");
    EXPECT_EQ(state["host"]["ProcessButton"]["Enabled"], false);
    EXPECT_EQ(state["events"],
              Json::parse(R"([{"menu": [0, "FPÜ", "GHU"], "clicked": false, "reason": "disabled"},
                              {"menu": [1, "EH"], "clicked": false, "reason": "disabled"}])"));
    EXPECT_EQ(state["elements"][0]["menus"]["Menu"][2]["items"][0],
              Json::parse(R"({"caption": "GHU", "enabled": false, "visible": true, "items": []})"));
}

TEST_F(ScriptTest, ScriptedInputAnswersTheTrainNumberBox) {
    const Json state = Script(Scene(Json::parse(R"([{"class": "THauptgleis", "StateBits": 1}])"),
                                    Json::parse(R"([{"input": "4711"}, {"menu": [0, "ZN", "EIN"]},
                        {"input": null}, {"menu": [0, "ZN", "EIN"]}])")));
    // Only the answered box yields a command. The null answer cancels the second box, and that
    // click appends nothing.
    EXPECT_EQ(state["host"]["CommandLine"], "ZN 4711,30B1 ZNS");
    EXPECT_EQ(state["host"]["ProcessButton"]["Enabled"], true);
    // Both boxes are recorded with the same caption, prompt and default; only the answer differs,
    // null standing for cancelled.
    const Json box = {{"caption", "Zugnummer eingeben"}, {"prompt", ""}, {"default", ""}};
    Json answered = box, cancelled = box;
    answered["answer"] = "4711";
    cancelled["answer"] = nullptr;
    // Each click is recorded before the box it opens, so the boxes stand at 1 and 3. The outer
    // parentheses are needed because the preprocessor would otherwise split the macro argument at
    // the comma inside the braces.
    EXPECT_EQ(state["events"][1], (Json{{"input", answered}}));
    EXPECT_EQ(state["events"][3], (Json{{"input", cancelled}}));
}

// The menu goes by the name script prints it under, also where the class has only that one.
TEST_F(ScriptTest, MenuPathsMayBeginWithThePrintedMenuName) {
    const Json state = Script(
        Scene(Json::parse(R"([{"class": "TGleis"}])"), Json::parse(R"([{"popup": [0, "Menu"]},
                                                    {"menu": [0, "Menu", "FAE"]}])")));
    ASSERT_TRUE(state["elements"][0]["menus"].contains("Menu"));
    EXPECT_EQ(state["host"]["CommandLine"], "FAE,10G1");
    // The popup is event 0. The click's event repeats the path as the script wrote it, including
    // the leading "Menu".
    EXPECT_EQ(state["events"][1], Json::parse(R"({"menu": [0, "Menu", "FAE"], "clicked": true})"));
}

// An answer stands before the action whose box takes it; one that no box takes is a mistake
// of the script, reported where it stands.
TEST_F(ScriptTest, AnAnswerNoInputBoxTakesIsAnError) {
    // The box of actions[1] takes "1". The click in actions[2] has no answer waiting, and that is
    // not what gets reported; "4711" comes after the last click, so the error names actions[3],
    // counted from 0.
    const std::string scene =
        WriteScene(Scene(Json::parse(R"([{"class": "THauptgleis", "StateBits": 1}])"),
                         Json::parse(R"([{"input": "1"}, {"menu": [0, "ZN", "EIN"]},
                                         {"menu": [0, "ZN", "EIN"]}, {"input": "4711"}])")));
    EXPECT_EQ(Run({"script", scene}), 1);
    EXPECT_EQ(err_.str(), scene +
                              ": actions[3].input: keine Texteingabe hat diese Antwort abgefragt; "
                              "die Antwort steht vor der Aktion, die die Eingabe öffnet\n");
    // The error suppresses the whole state, although the earlier actions were valid.
    EXPECT_EQ(out_.str(), "");
}

// A level crossing with bit value 1 of ShapeFlags and a text of kind 1 write a field back as
// they paint: script prints what the last paint left, or what a later set wrote.
TEST_F(ScriptTest, PaintsWriteBackOnlyCrossingStateAndTheTextSize) {
    const struct {
        const char* Element;
        const char* Field;
        int Set;
        // The value expected when a paint follows the set. Where it equals Set, the paint must
        // leave the field alone: with ShapeFlags 2 a 9 stays 9, while with ShapeFlags 1 it becomes
        // 4.
        int Painted;
    } cases[] = {
        {R"({"class": "TBahnUG", "ShapeFlags": 1})", "CrossingState", 9, 4},
        {R"({"class": "TBahnUG", "ShapeFlags": 1})", "CrossingState", 0, 7},
        {R"({"class": "TBahnUG", "ShapeFlags": 2})", "CrossingState", 9, 9},
        {R"({"class": "TBahnUGB", "ShapeFlags": 1})", "CrossingState", 9, 9},
        {R"({"class": "TSonst", "ElementKind": 1})", "SizeCode", 3, 8},
        {R"({"class": "TSonstB", "ElementKind": 1})", "SizeCode", 3, 6},
        {R"({"class": "TSonst", "ElementKind": 4})", "SizeCode", 3, 3},
    };
    for (const auto& c : cases) {
        const std::string at = std::string(c.Element) + " " + c.Field;
        // The nested braces become an object holding an array, for example {"set": [0,
        // {"CrossingState": 9}]}.
        const Json set = {{"set", {0, {{c.Field, c.Set}}}}};
        const Json painted = Script(
            Scene(Json::array({Json::parse(c.Element)}), Json::array({set, {{"paint", 0}}})));
        EXPECT_EQ(painted["elements"][0][c.Field], c.Painted) << at;
        // Without a paint action the set value must survive. This holds because the scene is
        // painted before the actions and not again after them; a closing paint would turn the 9 of
        // the first case into 4.
        const Json unpainted =
            Script(Scene(Json::array({Json::parse(c.Element)}), Json::array({set})));
        EXPECT_EQ(unpainted["elements"][0][c.Field], c.Set) << at;
    }
}

TEST_F(ScriptTest, RangeErrorIsRecordedAndTheScriptGoesOn) {
    const Json state =
        Script(Scene(Json::parse(R"([{"class": "TGleis", "TableIndex": 3}])"),
                     Json::parse(R"([{"menu": [0, "10G1"]}, {"menu": [0, "FHAE"]}])"),
                     Json::parse(R"({"tables": {"GleisTab": [{"Block": 1}]}})")));
    // Click, error, click: the failed lookup adds its own event after that of the click that
    // caused it. The size is asserted first because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(state["events"].size(), 3u);
    const std::string error = state["events"][1]["error"];
    EXPECT_NE(error.find("GleisTab"), std::string::npos) << error;
    // GleisTab has only row 0 and the element asks for row 3. The lookup fails before any status
    // field is written, and the next action still appends its command.
    EXPECT_EQ(state["host"]["StatusText"], "");
    EXPECT_EQ(state["host"]["StatusTextState"], 0);
    EXPECT_EQ(state["host"]["CommandLine"], "FHAE,10G1");
}

TEST_F(ScriptTest, PopupRecordsTheMenuTreeAtTheScreenPoint) {
    const Json state = Script(
        Scene(Json::parse(R"([{"class": "TStrecke", "Left": 50, "Top": 41, "ElementName": "N"}])"),
              Json::parse(R"([{"popup": 0}])"),
              Json::parse(R"({"host": {"FormLeft": 100, "FormTop": 20}})")));
    ASSERT_EQ(state["events"].size(), 1u);
    const Json& event = state["events"][0];
    EXPECT_EQ(event["popup"], 0);
    EXPECT_EQ(event["menu"], "Menu");
    // The form's position plus the element's: 100 + 50 and 20 + 41.
    EXPECT_EQ(event["at"], Json::parse("[150, 61]"));
    std::vector<std::string> captions;
    for (const Json& item : event["items"]) {
        captions.push_back(item["caption"]);
    }
    // A separator is listed as an item with the caption "-". The identity of a TStrecke is its
    // bare name, without a number in front as tracks have.
    EXPECT_EQ(captions, (std::vector<std::string>{"N", "-", "EA", "EH", "EL"}));
}

TEST_F(ScriptTest, LineCommandsWriteThePromptAndElSetsBothFlags) {
    const Json state = Script(Scene(Json::parse(R"([{"class": "TStrecke", "ElementName": "4"}])"),
                                    Json::parse(R"([{"menu": [0, "EA"]}, {"menu": [0, "EL"]}])")));
    EXPECT_EQ(state["host"]["CommandLine"], "EA,4EL,4");
    // Both clicks end with this prompt, yet it stands there once: the prompt is replaced, while
    // the command line grows.
    EXPECT_EQ(state["host"]["PromptText"], "\"Verarbeiten\" BEDIENEN");
    EXPECT_EQ(state["host"]["LineElFlagA"], 1);
    EXPECT_EQ(state["host"]["LineElFlagB"], 1);
}

TEST_F(ScriptTest, TurnoutCommandsPromptExceptWhuAndTheStatusLineIsRangeChecked) {
    const Json state = Script(
        Scene(Json::parse(R"([{"class": "TWeiche", "TableIndex": 5, "ElementName": "12"},
                              {"class": "TWeicheB"}])"),
              Json::parse(R"([{"menu": [0, "WU"]}, {"host": {"PromptText": ""}},
                              {"menu": [0, "Andere", "WHU"]}, {"menu": [0, "30W12"]},
                              {"set": [0, {"TableIndex": 257}]}, {"menu": [0, "30W12"]},
                              {"menu": [0, "FPÜ", "THU"]}, {"menu": [1, "30W1"]}])"),
              Json::parse(R"({"tables": {"WeicheTab": {"5": {"Block": 12, "Melder": 3}}}})")));
    EXPECT_EQ(state["host"]["CommandLine"], "WU,30W12WHU,30W12");
    // WU leaves a prompt, so the host action clears it before WHU is clicked; an empty text here
    // shows that WHU wrote none.
    EXPECT_EQ(state["host"]["PromptText"], "");
    EXPECT_EQ(state["host"]["StatusText"], "Weiche Nr.5 Block 12 Melder 3");
    // Positions 0 to 3 are the clicks on WU, WHU and twice on 30W12; the host and set actions
    // record nothing. The second click on 30W12 meets index 257, and the status line keeps the
    // text of the first.
    EXPECT_EQ(state["events"][4],
              (Json{{"error", "Weiche Index 257 liegt außerhalb von WeicheTab (1..256)"}}));
    EXPECT_EQ(state["events"][5]["reason"], "disabled");
    // The slim turnout's only item shows its identity and does nothing.
    EXPECT_EQ(state["events"][6], Json::parse(R"({"menu": [1, "30W1"], "clicked": true})"));
    EXPECT_EQ(state["host"]["StatusText"], "Weiche Nr.5 Block 12 Melder 3");
}

TEST_F(ScriptTest, OpsCoverEveryPaintOfTheRun) {
    // The TGleisB of width 0 contributes no operations, so all the lines read back belong to
    // element 0.
    const std::string scene = WriteScene(
        Scene(Json::parse(R"([{"class": "TStreckeB"}, {"class": "TGleisB", "Width": 0}])"),
              Json::parse(R"([{"set": [0, {"LineState": 3}]}, {"paint": 0}])")));
    ASSERT_EQ(Run({"script", scene, "--ops", Path("ops.jsonl")}), 0) << err_.str();
    std::istringstream lines(ReadFile(Path("ops.jsonl")));
    std::vector<Json> ops;
    for (std::string line; std::getline(lines, line);) {
        ops.push_back(Json::parse(line));
    }
    // Each paint of the chevron: black square, then two lines (MoveTo + LineTo each).
    ASSERT_EQ(ops.size(), 10u);
    // Five operations make one paint, so 1 and 6 are the same MoveTo in the first and second
    // paint. The first ran before the set and is yellow; the second shows LineState 3 in red with
    // width 2.
    EXPECT_EQ(ops[1]["pen"]["color"], "#ffff00");
    EXPECT_EQ(ops[6]["pen"], Json::parse(R"({"color": "#ff0000", "width": 2})"));
    EXPECT_EQ(ops[6]["op"], "MoveTo");
    EXPECT_EQ(ops[7]["points"], Json::parse("[[14, 3]]"));
}

TEST_F(ScriptTest, OpsLinesOfASmallScene) {
    // A scene without "actions" is accepted, and the operations come from the initial paint alone.
    const std::string scene = WriteScene(Json::parse(R"({"elements": [
        {"class": "TGleis", "TrackLength": 80, "ShapeCode": 1, "BendX": 30, "ElementName": "7"},
        {"class": "TStrecke", "Mirrored": true}]})"));
    ASSERT_EQ(Run({"script", scene, "--ops", Path("ops.jsonl")}), 0) << err_.str();
    // Compares the file as text, so key order, number format and the final newline count too. The
    // lines of the raw string must start in the first column, as indentation would become part of
    // the expected text.
    EXPECT_EQ(
        ReadFile(Path("ops.jsonl")),
        R"({"element":0,"class":"TGleis","op":"Rectangle","points":[[0,6],[79,10]],"pen":{"color":"#ffff00","width":1},"brush":{"color":"#ffff00"}}
{"element":0,"class":"TGleis","op":"TextOut","points":[[30,2]],"brush":{"color":"#000000"},"text":" 7 ","font":{"name":"MS Sans Serif","size":8,"color":"#ffffff","bold":false,"italic":false,"underline":false},"extent":[18,13]}
{"element":1,"class":"TStrecke","op":"Rectangle","points":[[0,0],[18,18]],"pen":{"color":"#000000","width":1},"brush":{"color":"#000000"}}
{"element":1,"class":"TStrecke","op":"Polygon","points":[[2,9],[14,2],[14,15]],"pen":{"color":"#ffff00","width":1},"brush":{"color":"#ffff00"}}
)");
}

} // namespace
} // namespace zolt::test
