// The converter programs as started from a shell: their conventions and what they say when
// they cannot start.

#include "TestSupport.h"

#include <zolt/platform/CommandLine.h>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

std::string Text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `command` through the shell with the environment `env` sets.
ProgramRun RunWith(const std::string& env, const std::string& command) {
    apptest::TempFolder folder;
    const std::string out = folder.File("out");
    const std::string err = folder.File("err");
    const int status =
        std::system(("env " + env + " " + command + " >" + out + " 2>" + err).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text(out), Text(err)};
}

// Runs `command` through the shell without any display.
ProgramRun RunWithoutDisplay(const std::string& command) {
    return RunWith("-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", command);
}

const std::string kUmsetzer = ZOLT_UMSETZER_PROGRAM;

TEST(Programs, WindowWithoutADisplaySaysHowToGetOne) {
    const ProgramRun run = RunWithoutDisplay(kUmsetzer);
    EXPECT_EQ(run.Status, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "zolt-umsetzer: Das Fenster braucht eine grafische Anzeige, aber weder DISPLAY noch "
              "WAYLAND_DISPLAY ist gesetzt.\nAuf einem Rechner ohne Anzeige startet \"xvfb-run "
              "zolt-umsetzer\" das Fenster auf einem virtuellen Bildschirm (Paket xvfb); Dateien "
              "umsetzen ohne Fenster kann zolt-layout.\n");
}

// ssh without X forwarding, sudo without the user's authority: DISPLAY names a display that
// does not answer. Every program with a window says so in German and ends with status 2,
// rather than Qt aborting in English; and none passes on Qt's English note that
// XDG_RUNTIME_DIR is not set, as for root or a service.
TEST(Programs, AnUnreachableDisplayIsSaidInGermanByEveryWindowProgram) {
    apptest::TempFolder folder;
    const std::string scene = folder.File("szene.json");
    std::ofstream(scene) << R"({"elements": [{"class": "TGleis"}]})";
    const std::string nowhere =
        "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR DISPLAY=unix:4711";
    for (const std::string& command :
         {kUmsetzer, std::string(ZOLT_PANEL_PROGRAM) + " show " + scene}) {
        const ProgramRun run = RunWith(nowhere, command);
        EXPECT_EQ(run.Status, vcl::ExitCode(vcl::ExitStatus::Failure)) << command << run.Err;
        EXPECT_NE(run.Err.find("\"unix:4711\" aus DISPLAY ist nicht erreichbar"), std::string::npos)
            << command << run.Err;
        EXPECT_EQ(run.Err.find("qt."), std::string::npos) << command << run.Err;
        EXPECT_EQ(run.Err.find("XDG_RUNTIME_DIR"), std::string::npos) << command << run.Err;
    }
    // What needs no window works without a display and says nothing of Qt's.
    const ProgramRun render = RunWith(nowhere, std::string(ZOLT_PANEL_PROGRAM) + " render " +
                                                   scene + " -o " + folder.File("b.png"));
    EXPECT_EQ(render.Status, 0) << render.Err;
    EXPECT_EQ(render.Err, "");
}

TEST(Programs, WindowProgramKnowsHelpVersionAndNothingElse) {
    const struct {
        std::string Args;
        int Status;
        std::string Out;
        std::string Err;
    } cases[] = {
        {"--version", 0, "zolt-umsetzer " ZOLT_VERSION "\n", ""},
        {"--datei x.dat", 2, "",
         "zolt-umsetzer: nimmt nur eine DATEI (\"--datei\")\nMit »zolt-umsetzer --help« "
         "erhalten Sie mehr Informationen.\n"},
        {"a.dat b.dat", 2, "",
         "zolt-umsetzer: nimmt nur eine DATEI (\"b.dat\")\nMit »zolt-umsetzer --help« "
         "erhalten Sie mehr Informationen.\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunWithoutDisplay(kUmsetzer + " " + c.Args);
        EXPECT_EQ(run.Status, c.Status) << c.Args;
        EXPECT_EQ(run.Out, c.Out) << c.Args;
        EXPECT_EQ(run.Err, c.Err) << c.Args;
    }
    const ProgramRun help = RunWithoutDisplay(kUmsetzer + " --help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Aufruf: zolt-umsetzer [DATEI]\n")) << help.Out;
}

} // namespace

namespace {

// Installed into a fresh prefix (the programs' part; scripts/test-install.sh checks the
// libraries' part), the programs run from there, the desktop menu finds the
// converter window, and the manual pages and examples are where Debian keeps them.
TEST(Programs, InstalledLayoutToolConvertsAFile) {
    apptest::TempFolder prefix;
    const ProgramRun install =
        RunWithoutDisplay(std::string(ZOLT_CMAKE_COMMAND) + " --install " + ZOLT_BUILD_DIR +
                          " --component programs --prefix " + prefix.Path().string());
    ASSERT_EQ(install.Status, 0) << install.Out << install.Err;
    for (const char* file :
         {"bin/zolt-umsetzer", "bin/zolt-layout", "bin/zolt-panel",
          "share/applications/zolt-umsetzer.desktop",
          "share/icons/hicolor/scalable/apps/zolt-umsetzer.svg", "share/man/man1/zolt-layout.1.gz",
          "share/man/man1/zolt-umsetzer.1.gz", "share/man/man1/zolt-panel.1.gz",
          "share/doc/zolt-umsetzer/copyright", "share/doc/zolt-umsetzer/changelog.gz",
          "share/doc/zolt-umsetzer/converting.md",
          "share/doc/zolt-umsetzer/examples/Bahnhof.dat"}) {
        EXPECT_TRUE(std::filesystem::exists(prefix.Path() / file)) << file;
    }
    EXPECT_NE(Text(prefix.Path() / "share/applications/zolt-umsetzer.desktop")
                  .find("\nExec=zolt-umsetzer %f\n"),
              std::string::npos);

    const std::string layout = (prefix.Path() / "bin/zolt-layout").string();
    const ProgramRun version = RunWithoutDisplay(layout + " --version");
    EXPECT_EQ(version.Out, "zolt-layout " ZOLT_VERSION "\n");
    apptest::TempFolder work;
    const std::string file = work.File("Bahnhof.dat");
    const ProgramRun sample = RunWithoutDisplay(layout + " sample " + file);
    ASSERT_EQ(sample.Status, 0) << sample.Err;
    const ProgramRun convert = RunWithoutDisplay(layout + " convert " + file);
    EXPECT_EQ(convert.Status, 0) << convert.Err;
    EXPECT_EQ(convert.Out,
              file + ": Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old\n");
    EXPECT_TRUE(std::filesystem::exists(work.File("Bahnhof.old")));
}

} // namespace

namespace {

const std::string kLayout = ZOLT_LAYOUT_PROGRAM;

// The shell's own ways of losing stdout: a full disk and a closed stream. The file is
// converted either way, and the exit status says so.
TEST(Programs, LayoutToolWithAFullOrClosedStdoutStillSaysWhatItConverted) {
    for (const char* redirect : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(redirect);
        apptest::TempFolder work;
        const std::string file = work.File("Bahnhof.dat");
        ASSERT_EQ(RunWithoutDisplay(kLayout + " sample " + file).Status, 0);
        // RunWithoutDisplay sends stdout to a file; the inner shell sends it elsewhere.
        const ProgramRun run =
            RunWithoutDisplay("sh -c '" + kLayout + " convert " + file + " " + redirect + "'");
        EXPECT_EQ(run.Status, vcl::ExitCode(vcl::ExitStatus::Unconfirmed)) << run.Err;
        EXPECT_TRUE(run.Err.starts_with("zolt-layout: Schreiben der Ausgabe: ")) << run.Err;
        EXPECT_NE(run.Err.find("Zusammenfassung: 1 umgesetzt (" + file + ")"), std::string::npos)
            << run.Err;
        EXPECT_TRUE(std::filesystem::exists(work.File("Bahnhof.old")));
    }
    const ProgramRun check = RunWithoutDisplay("sh -c '" + kLayout + " --help >/dev/full'");
    EXPECT_EQ(check.Status, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_EQ(check.Err, "zolt-layout: Schreiben der Ausgabe: Kein Speicherplatz mehr auf dem "
                         "Datenträger\n");
}

} // namespace
