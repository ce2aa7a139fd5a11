/*
 * Runs the command line tool inside the test process and checks its exit status, its two output
 * streams and the files it leaves. Scenes are written to dir_, and results are read from out_ and
 * err_, which Run fills; tests that need their own stream or the terminal flag call RunPanelCli
 * directly. Usage errors end with a pointer to --help, while failures with files or output give
 * just the reason, and both exit with 2. Some tests change state of the whole process, such as the
 * working directory or the file size limit, and set it back afterwards.
 */
#include "PanelTestSupport.h"

#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/platform/CommandLine.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zolt::test {
namespace {

using CliTest = PanelCliTest;

// Characters of a UTF-8 line, as a terminal shows them.
std::size_t Columns(const std::string& line) {
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and are left out.
    // "ü" is C3 BC: C3 masked with C0 gives C0 and counts, BC gives 80 and does not, so the letter
    // takes one column.
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

TEST_F(CliTest, HelpForTheToolAndEachCommandFitsEightyColumns) {
    const struct {
        std::vector<std::string> Args;
        const char* Starts;
    } cases[] = {{{"--help"}, "zolt-panel stellt die Gleisbild-Elemente"},
                 {{"render", "--help"}, "Aufruf: zolt-panel render SZENE -o BILD [--scale N]"},
                 {{"script", "-h"}, "Aufruf: zolt-panel script SZENE [--ops OPS.jsonl]"},
                 {{"show", "--help"}, "Aufruf: zolt-panel show SZENE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        EXPECT_EQ(Run(c.Args), 0);
        const std::string help = out_.str();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The same idiom serves for file signatures and error messages below.
        EXPECT_EQ(help.rfind(c.Starts, 0), 0u) << help;
        EXPECT_TRUE(help.ends_with(vcl::kExitStatusHelp)) << help;
        EXPECT_EQ(err_.str(), "");
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            // Measured in columns and not in bytes, since a line with umlauts has more bytes than
            // characters.
            EXPECT_LE(Columns(line), 80u) << line;
        }
    }
    // "help COMMAND" is "COMMAND --help".
    Run({"render", "--help"});
    // Copied before the next Run, which puts its own output into out_.
    const std::string renderHelp = out_.str();
    EXPECT_EQ(Run({"help", "render"}), 0);
    EXPECT_EQ(out_.str(), renderHelp);
}

TEST_F(CliTest, HelpListsTheCommandsTheirOptionsAndTheActions) {
    Run({"--help"});
    for (const char* command : {"render", "script", "show"}) {
        // The leading blanks and the following SZENE tie the match to an entry in the list of
        // commands; the bare command name could also turn up in running text.
        EXPECT_NE(out_.str().find(std::string("  zolt-panel ") + command + " SZENE"),
                  std::string::npos)
            << out_.str();
    }
    Run({"render", "--help"});
    EXPECT_NE(out_.str().find(".png oder .bmp"), std::string::npos) << out_.str();
    // The line break in front requires the option to start a line of its own, not just to be
    // mentioned somewhere.
    EXPECT_NE(out_.str().find("\n  --scale N"), std::string::npos) << out_.str();
    Run({"script", "--help"});
    EXPECT_NE(out_.str().find("\n  --ops OPS.jsonl"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("\n  {\"mouseDown\": [i, x, y]}"), std::string::npos) << out_.str();
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::string scene = WriteScene(Json::object());
    const struct {
        std::vector<std::string> Args;
        // The prefix expected in the message: the bare tool name while no valid command is known,
        // then the tool with its command. The --help hint repeats it, so the user is sent to the
        // help that fits.
        std::string Program;
        std::string Message;
    } cases[] = {
        {{}, "zolt-panel", "ein BEFEHL fehlt (render, script, show oder edit)"},
        {{"paint", scene},
         "zolt-panel",
         "unbekannter Befehl \"paint\" (render, script, show oder edit)"},
        {{"render", scene}, "zolt-panel render", "-o BILD fehlt"},
        {{"script"}, "zolt-panel script", "die SZENE fehlt"},
        {{"script", scene, "-o", "x.png"}, "zolt-panel script", "unbekannte Option \"-o\""},
        {{"show", scene, "--ops", "x"}, "zolt-panel show", "unbekannte Option \"--ops\""},
        {{"script", scene, "--ops"}, "zolt-panel script", "nach --ops fehlt OPS.jsonl"},
        {{"script", scene, "--ops", "a", "--ops", "b"},
         "zolt-panel script",
         "--ops ist mehrfach angegeben"},
        {{"script", scene, scene},
         "zolt-panel script",
         "mehr als eine SZENE angegeben (\"" + scene + "\")"},
        {{"render", scene, "-o", "x.png", "--scale", "0"},
         "zolt-panel render",
         "--scale braucht eine ganze Zahl von 1 bis 4, nicht \"0\""},
        {{"render", scene, "-o", "x.png", "--scale", "5"},
         "zolt-panel render",
         "--scale braucht eine ganze Zahl von 1 bis 4, nicht \"5\""},
        {{"render", scene, "-o", "x.png", "--scale", "2x"},
         "zolt-panel render",
         "--scale braucht eine ganze Zahl von 1 bis 4, nicht \"2x\""},
    };
    // For --scale the table tries 0 and 5, the nearest values outside 1 to 4, and "2x", which must
    // not pass as 2 just because it begins with a digit.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Args), 2);
        EXPECT_EQ(err_.str(), c.Program + ": " + c.Message + "\nMit »" + c.Program +
                                  " --help« erhalten Sie mehr Informationen.\n");
        // Standard output stays empty on an error, so a program reading from a pipe does not
        // mistake the message for a result.
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(CliTest, VersionNamesTheProgram) {
    EXPECT_EQ(Run({"--version"}), 0);
    // ZOLT_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(out_.str(), "zolt-panel " ZOLT_VERSION "\n");
    EXPECT_EQ(err_.str(), "");
}

// After "--" a name that starts with "-" is the scene file.
TEST_F(CliTest, DoubleDashEndsTheOptions) {
    const std::string scene = WriteFile("-scene.json", R"({"elements": [{"class": "TGleis"}]})");
    const auto previous = std::filesystem::current_path();
    // The argument itself must begin with "-", which a full path would not, so the run takes place
    // inside dir_.
    std::filesystem::current_path(dir_);
    EXPECT_EQ(Run({"script", "--", "-scene.json"}), 0) << err_.str();
    EXPECT_EQ(Json::parse(out_.str())["elements"][0]["class"], "TGleis");
    // The working directory belongs to the whole process; left changed, it would carry over into
    // the tests that follow.
    std::filesystem::current_path(previous);
}

TEST_F(CliTest, ShowWindowTitleNamesTheSceneFile) {
    // Only the last part of the path goes into the title.
    EXPECT_EQ(PanelWindowTitle("examples/route.json").toStdString(), "route.json – zolt-panel");
}

// show --record: the operator enters a route by keyboard and closes the window with Ctrl+Q;
// script of the recorded session shows the route in the command line.
TEST_F(CliTest, ARecordedShowReplaysInScript) {
    const std::string scene = WriteScene(Json::parse(R"({"size": [200, 50], "elements": [
        {"class": "TSignal", "Left": 0, "Top": 0},
        {"class": "TSignal", "Left": 100, "Top": 0, "AreaPrefix": "12", "ElementName": "B"}]})"));
    // The show command does not return until its window closes, so the keys have to come from a
    // timer that fires while Run is still busy in the event loop.
    QTimer operatorAtWork;
    QObject::connect(&operatorAtWork, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<PanelWindow*>(top);
            if (window == nullptr || !window->isVisible()) {
                continue;
            }
            // Activation may take effect only after control returns to the event loop. The handler
            // therefore asks for it, leaves, and looks again at the next tick 50 ms later.
            if (!window->isActiveWindow()) {
                window->activateWindow();
                return;
            }
            // Stopped before the keys go out, so that no further tick can send them a second time.
            operatorAtWork.stop();
            // Return starts the route at the first signal, Right moves on to the second, and
            // Return completes it there, which gives 10A.12B. Without the final Ctrl+Q, Run would
            // not come back.
            QTest::keyClick(&window->Surface(), Qt::Key_Return);
            QTest::keyClick(&window->Surface(), Qt::Key_Right);
            QTest::keyClick(&window->Surface(), Qt::Key_Return);
            QTest::keyClick(&window->Surface(), Qt::Key_Q, Qt::ControlModifier);
        }
    });
    operatorAtWork.start(50);
    ASSERT_EQ(Run({"show", scene, "--record", Path("sitzung.json")}), 0) << err_.str();
    const Json recorded = Json::parse(ReadFile(Path("sitzung.json")));
    // The recording holds the elements as the scene file gave them, so the replay starts from the
    // same panel and reaches the route through the recorded actions.
    EXPECT_EQ(recorded["elements"], Json::parse(ReadFile(scene))["elements"]);
    ASSERT_EQ(Run({"script", Path("sitzung.json")}), 0) << err_.str();
    EXPECT_EQ(Json::parse(out_.str())["host"]["CommandLine"], "10A.12B");
}

TEST_F(CliTest, ScriptPrintsHostElementsAndEvents) {
    const Json state = Script(Json::parse(R"({"host": {"CommandLine": "A", "ShuntMode": 3,
        "ProcessButton": {"Enabled": true}}, "elements": [{"class": "TStreckeB"}]})"));
    // The whole host object is compared: values the scene sets come back unchanged, and the fields
    // it omits appear with their defaults. A new field or another default therefore shows up here.
    EXPECT_EQ(state["host"], Json::parse(R"({"CommandLine": "A",
        "ProcessButton": {"Enabled": true}, "CancelButton": {"Enabled": false},
        "PromptText": "", "StatusText": "", "ShowBlock": false, "ShowGleis": false,
        "ShowWeiche": false, "ShowSignal": false, "ShowSonst": false, "RouteEntryStage": 0,
        "StatusTextState": 0, "ShuntMode": 3, "ShuntRouteEntry": 0, "SignalKind8Enabled": 0,
        "LineElFlagA": 0, "LineElFlagB": 0, "ViewTable": 2, "FormLeft": 0, "FormTop": 0})"));
    EXPECT_EQ(state["elements"], Json::parse(R"([{"class": "TStreckeB", "Left": 50, "Top": 41,
        "Width": 18, "Height": 16, "SpareValueA": 0, "SpareValueB": 0, "LineState": "YellowRight",
        "Mirrored": false, "menus": {}}])"));
    EXPECT_EQ(state["events"], Json::array());
}

// The scene names no size, so pictures of it come out at the default of 640 x 480.
const char* const kOneTrack = R"({"elements": [{"class": "TGleis"}]})";

// An output that cannot take the picture whole is refused at once, and nothing is created or
// left half written in its place.
TEST_F(CliTest, RenderRefusesOutputsThatCannotBeWrittenSafely) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    // Opening a named pipe for writing normally blocks until someone reads from it. The tool has
    // to recognise the pipe beforehand, or this run would hang.
    ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder.png"));
    // A device has no extension of its own: a link names it.
    std::filesystem::create_symlink("/dev/full", Path("full.png"));
    const struct {
        std::string Output;
        std::string Reason;
    } cases[] = {
        {Path("pipe.png"), "keine reguläre Datei (benannte Pipe)"},
        {Path("full.png"), "keine reguläre Datei (Gerätedatei)"},
        {Path("folder.png"), "Ist ein Ordner"},
        {Path("fehlt/a.png"), "Datei oder Ordner nicht gefunden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run({"render", scene, "-o", c.Output}), 2) << c.Output;
        EXPECT_NE(err_.str().find(c.Reason), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().rfind("zolt-panel: Kann " + c.Output + " nicht schreiben (", 0), 0u)
            << err_.str();
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"folder.png", "full.png", "pipe.png", "scene.json"}));
}

// A write that fails half way (here a file size limit, as a full disk would) leaves the
// previous picture as it was and reports the reason.
TEST_F(CliTest, AFailedWriteKeepsThePreviousPicture) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    const std::string previous = WriteFile("out.png", "the previous picture");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when a write passes the limit. While it is ignored,
    // the write returns an error instead, which the tool can report as "Datei zu groß".
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 64 bytes are too few for the picture. Only the soft limit is lowered; the hard limit stays
    // as it was, which lets the process raise the soft one again.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int code = Run({"render", scene, "-o", previous});
    // Put back before any check runs, because the limit applies to every file the process writes,
    // a redirected test log among them.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err_.str().find("Datei zu groß"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadFile(previous), "the previous picture");
    // The two entries are the scene and the old picture; a leftover temporary file would be a
    // third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2)
        << "no temporary file stays";
}

TEST_F(CliTest, RenderWritesThroughALinkAndToStandardOutput) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    WriteFile("target.png", "the previous picture");
    // A relative link target is resolved from the directory of the link, so this points to
    // target.png in dir_ whatever the working directory is.
    std::filesystem::create_symlink("target.png", Path("link.png"));
    ASSERT_EQ(Run({"render", scene, "-o", Path("link.png")}), 0) << err_.str();
    // Putting a new file in place of the name given would have turned the link into a regular file
    // and left target.png with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.png")));
    const std::string picture = ReadFile(Path("target.png"));
    EXPECT_EQ(picture.rfind("\x89PNG", 0), 0u);

    ASSERT_EQ(Run({"render", scene, "-o", "-"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), picture);
}

// "-" and the system's name for it both mean standard output, for the ops as for the picture.
TEST_F(CliTest, OpsGoToStandardOutputByEitherName) {
    WriteFile("scene.json", kOneTrack);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const std::string name : {"-", "/dev/stdout"}) {
        ASSERT_EQ(Run({"render", "scene.json", "-o", "out.png", "--ops", name}), 0) << err_.str();
        // The ops are one JSON object per line, so only the text up to the first line break is
        // parsed.
        EXPECT_EQ(Json::parse(out_.str().substr(0, out_.str().find('\n')))["class"], "TGleis")
            << name;
        EXPECT_EQ(ReadFile("out.png").rfind("\x89PNG", 0), 0u) << name;
        // The scene and out.png make two; a run that took "-" for a file name would leave a third.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2)
            << name << ": no file of the name";
    }
    ASSERT_EQ(Run({"render", "scene.json", "-o", "/dev/stdout"}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("\x89PNG", 0), 0u);
    std::filesystem::current_path(previous);
}

// Two outputs in one file would leave only the last written: refused before anything is read
// or written, whichever names they go by.
TEST_F(CliTest, TwoOutputsNamingOneFileAreRefused) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    const std::string existing = WriteFile("x.png", "the previous picture");
    std::filesystem::create_symlink("x.png", Path("link.png"));
    std::filesystem::create_hard_link(existing, Path("hard.png"));
    const std::string same = "\" nennen dieselbe Datei";
    // The cases go from equal names to names that merely lead to one file. new.png does not exist
    // yet, so only its path can show that both names agree once the "." step is dropped. The hard
    // link is the opposite case: its path differs, and only the identity of the file gives it
    // away.
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"render", scene, "-o", existing, "--ops", existing},
         "-o \"" + existing + "\" und --ops \"" + existing + same},
        {{"render", scene, "-o", Path("new.png"), "--ops", (dir_ / "." / "new.png").string()},
         "-o \"" + Path("new.png") + "\" und --ops \"" + (dir_ / "." / "new.png").string() + same},
        {{"render", scene, "-o", Path("link.png"), "--ops", existing},
         "-o \"" + Path("link.png") + "\" und --ops \"" + existing + same},
        {{"render", scene, "-o", Path("hard.png"), "--ops", existing},
         "-o \"" + Path("hard.png") + "\" und --ops \"" + existing + same},
        {{"render", scene, "-o", "-", "--ops", "/dev/stdout"},
         "-o \"-\" und --ops \"/dev/stdout\" gehen beide auf die Standardausgabe"},
        {{"script", scene, "--ops", "-"},
         "der ausgegebene Zustand und --ops \"-\" gehen beide auf die Standardausgabe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Args), 2) << c.Message;
        EXPECT_EQ(err_.str(), "zolt-panel " + c.Args[0] + ": " + c.Message + "\nMit »zolt-panel " +
                                  c.Args[0] + " --help« erhalten Sie mehr Informationen.\n");
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_EQ(ReadFile(existing), "the previous picture");
    // The four entries are the scene, x.png and the two links to it; neither new.png nor a
    // temporary file has been added.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4)
        << "nothing new is written";
}

// Standard output on a terminal gets no picture: the bytes would only garble it.
TEST_F(CliTest, RenderWritesNoPictureToATerminal) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    // The last argument tells the tool that its output is a terminal, so this case can be tested
    // without one.
    EXPECT_EQ(RunPanelCli({"render", scene, "-o", "-"}, out_, err_, true), 2);
    EXPECT_EQ(err_.str(), "zolt-panel render: die Standardausgabe ist ein Terminal; das Bild "
                          "(PNG) gehört in eine Datei (-o BILD.png) oder in eine Umleitung (-o - "
                          "> BILD.png, -o - | ...)\nMit »zolt-panel render --help« erhalten Sie "
                          "mehr Informationen.\n");
    EXPECT_EQ(out_.str(), "");
    // A file and the ops, which are text, are written as ever.
    err_.str({});
    EXPECT_EQ(RunPanelCli({"render", scene, "-o", Path("out.png"), "--ops", "-"}, out_, err_, true),
              0)
        << err_.str();
    EXPECT_TRUE(std::filesystem::exists(Path("out.png")));
}

// The output's extension names the format, in any case; standard output gets PNG. Both formats
// hold the same pixels.
TEST_F(CliTest, RenderWritesTheFormatTheExtensionNames) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    const struct {
        const char* Name;
        // The first bytes of the file, which identify the format independently of its name: PNG
        // files begin with 0x89 and "PNG", BMP files with "BM".
        const char* Magic;
    } cases[] = {{"a.png", "\x89PNG"}, {"b.PNG", "\x89PNG"}, {"c.bmp", "BM"}, {"d.Bmp", "BM"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Run({"render", scene, "-o", Path(c.Name)}), 0) << err_.str();
        EXPECT_EQ(ReadFile(Path(c.Name)).rfind(c.Magic, 0), 0u) << c.Name;
    }
    const QImage png(QString::fromStdString(Path("a.png")));
    const QImage bmp(QString::fromStdString(Path("c.bmp")));
    ASSERT_EQ(bmp.size(), QSize(640, 480));
    // QImage treats images of different pixel formats as unequal, and the two files may load in
    // different ones. Converting both to RGB32 leaves only the pixels to compare.
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), png.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(Run({"render", scene, "-o", "-"}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("\x89PNG", 0), 0u);
}

// Another extension is refused before anything is read or written, the ops file included.
TEST_F(CliTest, RenderRefusesAnExtensionThatNamesNoFormat) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    // Only the last extension counts, so "a.png.txt" is refused, and "png" is a name without any
    // extension.
    for (const std::string name : {"a.jpg", "a", "a.png.txt", "png"}) {
        EXPECT_EQ(Run({"render", scene, "-o", Path(name), "--ops", Path("ops.jsonl")}), 2) << name;
        EXPECT_EQ(err_.str(), "zolt-panel render: \"" + Path(name) +
                                  "\": die Endung nennt kein Bildformat (.png oder .bmp)\n"
                                  "Mit »zolt-panel render --help« erhalten Sie mehr "
                                  "Informationen.\n");
    }
    // The scene is the only entry, so the ops file was not created either, although its own name
    // was in order.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// --scale N makes every pixel an N x N block, so the platform's pixel rules show unchanged.
TEST_F(CliTest, RenderScalesByWholePixelBlocks) {
    const std::string scene = WriteFile("scene.json", R"({"size": [60, 30], "elements": [
        {"class": "TGleis", "Left": 3, "Top": 2, "TrackLength": 40, "StateBits": 1}]})");
    ASSERT_EQ(Run({"render", scene, "-o", Path("one.bmp")}), 0) << err_.str();
    // The enlarged picture is a PNG and the plain one a BMP; both store their pixels without loss,
    // so they can be compared directly.
    ASSERT_EQ(Run({"render", scene, "-o", Path("three.png"), "--scale", "3"}), 0) << err_.str();
    const QImage one(QString::fromStdString(Path("one.bmp")));
    const QImage three(QString::fromStdString(Path("three.png")));
    ASSERT_EQ(three.size(), QSize(180, 90));
    for (int y = 0; y < three.height(); ++y) {
        for (int x = 0; x < three.width(); ++x) {
            // Integer division leads back to the source pixel: columns 3, 4 and 5 all come from
            // column 1. Smoothed scaling would mix neighbours and fail here. ASSERT stops at the
            // first difference instead of reporting up to 16200 of them.
            ASSERT_EQ(three.pixel(x, y), one.pixel(x / 3, y / 3)) << x << "," << y;
        }
    }
}

TEST_F(CliTest, RenderRefusesAScaleBeyondTheLargestPicture) {
    // A scale of 3 is allowed in itself; it is the product 8000 x 3 = 24000 that passes the limit
    // of 16384, so the scene has to be read before this can be refused.
    const std::string scene = WriteFile("scene.json", R"({"size": [8000, 10]})");
    EXPECT_EQ(Run({"render", scene, "-o", Path("out.png"), "--scale", "3"}), 2);
    EXPECT_EQ(err_.str(), "zolt-panel: --scale 3 ergäbe ein Bild von 24000 x 30 Pixeln; eine "
                          "Seite hat höchstens 16384\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

// Output that never arrives is a failure, not a success with nothing printed.
TEST_F(CliTest, ScriptOutputThatDoesNotArriveFails) {
    const std::string scene = WriteFile("scene.json", kOneTrack);
    std::ostringstream out;
    // With badbit set beforehand, every write to the stream fails, as on an output that has gone
    // away. The stream is local to this test, so out_ is not affected.
    out.setstate(std::ios::badbit);
    err_.str({});
    EXPECT_EQ(RunPanelCli({"script", scene}, out, err_), 2);
    EXPECT_EQ(err_.str(), "zolt-panel: Schreiben der Ausgabe: Ein-/Ausgabefehler\n");
}

TEST_F(CliTest, NamesWithControlCharactersAreShownEscaped) {
    EXPECT_EQ(Run({"script", Path("a\nb.json")}), 2);
    EXPECT_NE(err_.str().find("a\\nb.json"), std::string::npos) << err_.str();
    // The first line break found must be the last character of the message. A raw break from the
    // file name would come earlier and split the error into two lines.
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
}

} // namespace
} // namespace zolt::test
