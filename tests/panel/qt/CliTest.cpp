#include "PanelTestSupport.h"
#include "panel/qt/PanelWindow.h"
#include "platform/CommandLine.h"

namespace zolt::test {
namespace {

using CliTest = PanelCliTest;

TEST_F(CliTest, HelpForTheToolAndEachCommand) {
    const struct {
        std::vector<std::string> Args;
        const char* Starts;
    } cases[] = {{{"--help"}, "Usage: zolt-panel COMMAND [OPTIONS] [--] SCENE"},
                 {{"render", "--help"}, "Usage: zolt-panel render SCENE -o OUT.png"},
                 {{"script", "-h"}, "Usage: zolt-panel script SCENE"},
                 {{"show", "--help"}, "Usage: zolt-panel show SCENE"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Args), 0) << c.Args[0];
        EXPECT_EQ(out_.str().rfind(c.Starts, 0), 0u) << out_.str();
        EXPECT_TRUE(out_.str().ends_with(vcl::kExitStatusHelp)) << out_.str();
        EXPECT_EQ(err_.str(), "");
    }
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::string scene = WriteScene(Json::object());
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{}, "a command is missing (render, script or show)"},
        {{"paint", scene}, "unknown command \"paint\" (render, script or show)"},
        {{"render", scene}, "render needs -o OUT.png"},
        {{"script"}, "the scene file is missing"},
        {{"script", scene, "-o", "x.png"}, "unknown option \"-o\" for script"},
        {{"show", scene, "--ops", "x"}, "unknown option \"--ops\" for show"},
        {{"script", scene, "--ops"}, "--ops needs a file name"},
        {{"script", scene, scene}, "more than one scene file given (\"" + scene + "\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Args), 2);
        EXPECT_EQ(err_.str(), "zolt-panel: " + c.Message +
                                  "\nMit »zolt-panel --help« erhalten Sie mehr Informationen.\n");
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(CliTest, VersionNamesTheProgram) {
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out_.str(), "zolt-panel " ZOLT_VERSION "\n");
    EXPECT_EQ(err_.str(), "");
}

// After "--" a name that starts with "-" is the scene file.
TEST_F(CliTest, DoubleDashEndsTheOptions) {
    const std::string scene = WriteFile("-scene.json", R"({"elements": [{"class": "TGleis"}]})");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    EXPECT_EQ(Run({"script", "--", "-scene.json"}), 0) << err_.str();
    EXPECT_EQ(Json::parse(out_.str())["elements"][0]["class"], "TGleis");
    std::filesystem::current_path(previous);
}

TEST_F(CliTest, ShowWindowTitleNamesTheSceneFile) {
    EXPECT_EQ(PanelWindowTitle("examples/route.json").toStdString(), "route.json – zolt-panel");
}

TEST_F(CliTest, ScriptPrintsHostElementsAndEvents) {
    const Json state = Script(Json::parse(R"({"host": {"CommandLine": "A", "ShuntMode": 3,
        "ProcessButton": {"Enabled": true}}, "elements": [{"class": "TStreckeB"}]})"));
    EXPECT_EQ(state["host"], Json::parse(R"({"CommandLine": "A",
        "ProcessButton": {"Enabled": true}, "CancelButton": {"Enabled": false},
        "PromptText": "", "StatusText": "", "ShowBlock": false, "ShowGleis": false,
        "ShowWeiche": false, "ShowSignal": false, "ShowSonst": false, "RouteEntryStage": 0,
        "StatusTextState": 0, "ShuntMode": 3, "ShuntRouteEntry": 0, "SignalKind8Enabled": 0,
        "LineElFlagA": 0, "LineElFlagB": 0, "ViewTable": 2, "FormLeft": 0, "FormTop": 0})"));
    EXPECT_EQ(state["elements"], Json::parse(R"([{"class": "TStreckeB", "Left": 50, "Top": 41,
        "Width": 18, "Height": 16, "SpareValueA": 0, "SpareValueB": 0, "LineState": 0,
        "Mirrored": false, "menus": {}}])"));
    EXPECT_EQ(state["events"], Json::array());
}

} // namespace
} // namespace zolt::test
