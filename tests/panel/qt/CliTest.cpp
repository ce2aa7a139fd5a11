#include "PanelTestSupport.h"
#include "panel/qt/PanelWindow.h"
#include "platform/CommandLine.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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

const char* const kOneTrack = R"({"elements": [{"class": "TGleis"}]})";

// An output that cannot take the picture whole is refused at once, and nothing is created or
// left half written in its place.
TEST_F(CliTest, RenderRefusesOutputsThatCannotBeWrittenSafely) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder.png"));
    const struct {
        std::string Output;
        std::string Reason;
    } cases[] = {
        {Path("pipe.png"), "keine reguläre Datei (benannte Pipe)"},
        {"/dev/full", "keine reguläre Datei (Gerätedatei)"},
        {Path("folder.png"), "Ist ein Ordner"},
        {Path("fehlt/a.png"), "Datei oder Ordner nicht gefunden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run({"render", scene, "-o", c.Output}), 2) << c.Output;
        EXPECT_NE(err_.str().find(c.Reason), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().rfind("zolt-panel: cannot write " + c.Output + " (", 0), 0u)
            << err_.str();
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.png", "pipe.png", "scene.json"}));
}

// A write that fails half way (here a file size limit, as a full disk would) leaves the
// previous picture as it was and reports the reason.
TEST_F(CliTest, AFailedWriteKeepsThePreviousPicture) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    const std::string previous = WriteFile("out.png", "the previous picture");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int code = Run({"render", scene, "-o", previous});
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err_.str().find("Datei zu groß"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadFile(previous), "the previous picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2)
        << "no temporary file stays";
}

TEST_F(CliTest, RenderWritesThroughALinkAndToStandardOutput) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    WriteFile("target.png", "the previous picture");
    std::filesystem::create_symlink("target.png", Path("link.png"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("link.png")}), 0) << err_.str();
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.png")));
    const std::string picture = ReadFile(Path("target.png"));
    EXPECT_EQ(picture.rfind("\x89PNG", 0), 0u);

    ASSERT_EQ(Run({"render", scene, "-o", "-"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), picture);
}

// Output that never arrives is a failure, not a success with nothing printed.
TEST_F(CliTest, ScriptOutputThatDoesNotArriveFails) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    err_.str({});
    EXPECT_EQ(RunPanelCli({"script", scene}, out, err_), 2);
    EXPECT_EQ(err_.str(), "zolt-panel: cannot write the output (standard output)\n");
}

TEST_F(CliTest, NamesWithControlCharactersAreShownEscaped) {
    EXPECT_EQ(Run({"script", Path("a\nb.json")}), 2);
    EXPECT_NE(err_.str().find("a\\nb.json"), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
}

} // namespace
} // namespace zolt::test
