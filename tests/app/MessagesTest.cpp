// What the user reads for every outcome of a conversion, word for word: on the command line
// (which stream, which exit status) and in the window (which box). Both show the same lines:
// the fixed text of the outcome first, then why and what became of the file.

#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/DatUms.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>
#include <zolt/platform/Forms.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using apptest::TempFolder;
using Box = apptest::ScriptedUserInterface::Box;

// Small counts keep the samples short. kSize is worked out from the same counts, so the sizes and
// offsets in the expected texts follow when these change.
const zolt::ElementCounts kCounts{2, 1, 1, 2, 3, 1, 2};
// Begins with a space because it is appended to a sentence on the same line. The case "incomplete"
// spells the sentence out without the space, as there it is a line of its own.
const std::string kUnchanged = " Die Datei wurde nicht verändert.";

// Which box the window uses. WindowShowsTheSameLinesInItsBox turns Error and Warning into the two
// flags of a Box; Information is the box with neither flag set.
enum class Shown { Information, Warning, Error };

// One outcome, described once for both front ends. The two parameterized tests build their
// expected text from the same Lines, so a changed wording has to reach the command line and the
// window alike.
struct MessageCase {
    const char* Name;
    // Prepares the folder and gives the FILE argument, a path in it.
    std::function<std::string(TempFolder&)> Setup;
    // The lines the user reads; "{dir}" stands for the folder.
    std::vector<std::string> Lines;
    // In the table 0 means converted, 1 that the file or its backup name stands in the way, and 2
    // that a file operation failed, a missing file included.
    int ExitStatus;
    // On the command line: true for stdout, false for stderr.
    bool ToStdout;
    Shown Box;
    // When set, the run converts (else the folder stays exactly as it was).
    bool Converts = false;
    // A file operation that fails, and its error.
    std::string Failing = {};
    int Error = 0;

    // googletest finds this function through its parameter type and prints the name of the case in
    // place of the raw bytes of the struct.
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.Name; }
};

// Has to give the same bytes on every call: later tests compare a backup on disk with a fresh
// Sample() and not with a stored copy.
std::vector<std::byte> Sample() {
    return zolt::MakeRandomSample0707(41, kCounts);
}

// Returns the path, so that a Setup function can write its file and hand over the FILE argument in
// one expression.
std::string Put(TempFolder& folder, const std::string& name, const std::vector<std::byte>& bytes) {
    const std::string path = folder.File(name);
    apptest::WriteBytes(path, bytes);
    return path;
}

std::string PutSample(TempFolder& folder, const std::string& name = "Bahnhof.dat") {
    return Put(folder, name, Sample());
}

const std::uint64_t kSize = zolt::FileSize0707(kCounts);
// Tab16 is the last table and 2513 * 14 = 35182 bytes long, so it begins that far before the end
// of the file. The case "incomplete" expects both numbers in its message.
const std::uint64_t kTab16At = kSize - std::uint64_t{2513} * 14;

// The entries are built at program start and read kUnchanged, kSize and kTab16At, so those must
// stay defined above this table. Cases that name a failing operation get their error from
// FaultInjectingFiles, which makes a full disk or a read-only file system testable in an ordinary
// folder, even as root.
const MessageCase kCases[] = {
    {"converted",
     [](TempFolder& f) { return PutSample(f); },
     {zolt::kSuccessText},
     0,
     true,
     Shown::Information,
     true},
    {"already converted",
     [](TempFolder& f) { return Put(f, "Bahnhof.dat", apptest::ConvertInMemory(Sample())); },
     {"Falsche Dateiversion", zolt::kAlreadyConvertedText + kUnchanged},
     1,
     false,
     Shown::Information},
    {"not a layout file",
     [](TempFolder& f) { return Put(f, "Brief.dat", std::vector<std::byte>(40, std::byte{'x'})); },
     {"Falsche Dateiversion", "Umgesetzt werden nur Anlagendateien der Version 1.2 vom 07.08.11; "
                              "diese Datei beginnt nicht mit deren Kennung." +
                                  kUnchanged},
     1,
     false,
     Shown::Information},
    {"shorter than the header",
     [](TempFolder& f) { return Put(f, "Kurz.dat", std::vector<std::byte>(5, std::byte{22})); },
     {"Falsche Dateiversion",
      "Sie ist mit 5 Bytes kürzer als die Kennung einer Anlagendatei." + kUnchanged},
     1,
     false,
     Shown::Information},
    {"missing",
     [](TempFolder& f) { return f.File("Fehlt.dat"); },
     {"Falsche Dateiversion", "Lesen von {dir}/Fehlt.dat: Datei oder Ordner nicht gefunden."},
     2,
     false,
     Shown::Information},
    // What chmod 000 does to anybody but root.
    {"no right to read",
     [](TempFolder& f) { return PutSample(f); },
     {"Falsche Dateiversion", "Lesen von {dir}/Bahnhof.dat: Zugriff verweigert."},
     2,
     false,
     Shown::Information,
     false,
     "OpenForReading",
     EACCES},
    {"incomplete",
     [](TempFolder& f) {
         // One byte less leaves kSize - 1 bytes, so the file ends inside Tab16 and the tables
         // before it are still complete.
         auto bytes = Sample();
         bytes.pop_back();
         return Put(f, "Defekt.dat", bytes);
     },
     {"Die Datei ist unvollständig oder beschädigt: sie endet nach " + std::to_string(kSize - 1) +
          " Bytes mitten in der Tabelle Tab16, die bei Byte " + std::to_string(kTab16At) +
          " beginnt und 35182 Bytes lang ist.",
      "Die Datei wurde nicht verändert."},
     1,
     false,
     Shown::Warning},
    {"backup name taken",
     [](TempFolder& f) {
         // A single byte is enough to take the name. The comparison of the folder's contents
         // afterwards also shows that this file was not overwritten.
         Put(f, "Bahnhof.old", {std::byte{1}});
         return PutSample(f);
     },
     {"Kann Backup Datei nicht erzeugen.",
      "Die Sicherung {dir}/Bahnhof.old existiert bereits und wird nie überschrieben. Wird sie "
      "nicht mehr gebraucht, sie löschen oder umbenennen und die Datei noch einmal umsetzen." +
          kUnchanged},
     1,
     false,
     Shown::Error},
    {"its own backup",
     [](TempFolder& f) { return PutSample(f, "Bahnhof.old"); },
     {"Kann Backup Datei nicht erzeugen.",
      "Die Sicherung hieße Bahnhof.old, so wie die Datei selbst, denn ihr Name endet schon auf "
      ".old. Ist sie die Sicherung einer Umsetzung, bringt \"zolt-layout restore "
      "Bahnhof.dat\" sie zurück und behält die umgesetzte Datei (nicht umbenennen: das "
      "überschriebe Bahnhof.dat). Soll sie selbst umgesetzt werden, sie zuerst unter einem "
      "freien Namen ablegen." +
          kUnchanged},
     1,
     false,
     Shown::Error},
    // A read-only folder, as root never meets one: creating the first file in it fails.
    {"folder without write access",
     [](TempFolder& f) { return PutSample(f); },
     {"Kann Backup Datei nicht erzeugen.",
      "Im Ordner {dir} kann keine Datei angelegt werden (Zugriff verweigert), weder die "
      "Sicherung Bahnhof.old noch die neue Datei." +
          kUnchanged},
     2,
     false,
     Shown::Error,
     false,
     "CreateTempFile",
     EACCES},
    {"read-only file system",
     [](TempFolder& f) { return PutSample(f); },
     {"Kann Backup Datei nicht erzeugen.",
      "Im Ordner {dir} kann keine Datei angelegt werden (Dateisystem ist schreibgeschützt), "
      "weder die Sicherung Bahnhof.old noch die neue Datei." +
          kUnchanged},
     2,
     false,
     Shown::Error,
     false,
     "CreateTempFile",
     EROFS},
    {"disk full",
     [](TempFolder& f) { return PutSample(f); },
     {"Kann die neue Datei nicht schreiben: Schreiben: Kein Speicherplatz mehr auf dem "
      "Datenträger. Die Datei wurde nicht verändert."},
     2,
     false,
     Shown::Error,
     false,
     "WriteAll",
     ENOSPC},
    {"lock error",
     [](TempFolder& f) { return PutSample(f); },
     {"Die Datei kann nicht für den Lauf gesperrt werden.",
      "Sperren: Ein-/Ausgabefehler." + kUnchanged},
     2,
     false,
     Shown::Error,
     false,
     "LockForConversion",
     EIO},
    {"bytes after the last table",
     [](TempFolder& f) {
         // All tables are complete here and the surplus follows the last one. The run therefore
         // converts, but must tell the user that these 100 bytes are now only in the backup.
         auto bytes = Sample();
         bytes.insert(bytes.end(), 100, std::byte{0x5A});
         return Put(f, "Bahnhof.dat", bytes);
     },
     {zolt::kSuccessText,
      "Die letzten 100 Bytes der alten Datei folgen auf die letzte Tabelle (Tab16), gehören zu "
      "keiner Tabelle und stehen nicht in der neuen Datei; erhalten sind sie nur in "
      "{dir}/Bahnhof.old."},
     0,
     true,
     Shown::Information,
     true},
};

// Puts the test's folder in place of the marker: with /tmp/a, "{dir}/Fehlt.dat" becomes
// "/tmp/a/Fehlt.dat". Each search starts again at the front, so dir must not contain the marker
// itself.
std::string Replaced(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        // 5 is the length of "{dir}".
        text.replace(at, 5, dir);
    }
    return text;
}

class MessagesTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessagesTest, CommandLinePrintsTheLinesOnItsStreamWithItsExitStatus) {
    const MessageCase& c = GetParam();
    TempFolder folder;
    const std::string path = c.Setup(folder);
    // Taken after Setup, so files a case prepares, such as a backup that is in the way, count as
    // part of the unchanged folder.
    const auto before = folder.Contents();
    // Wraps the real file services and is handed over by pointer, so it has to live until the run
    // is over.
    apptest::FaultInjectingFiles files(vcl::SystemFiles(), c.Failing, c.Error);
    zolt::CliEnvironment environment;
    environment.Files = &files;
    std::ostringstream out;
    std::ostringstream err;
    const int status = zolt::RunLayoutCli({"convert", path}, out, err, environment);

    // The first line follows the path and a colon, and each further line is indented by two
    // spaces. A case with two lines thus gives "path: first" and then "  second".
    std::string expected = path + ": " + Replaced(c.Lines[0], folder.Path().string()) + "\n";
    for (std::size_t i = 1; i < c.Lines.size(); ++i) {
        expected += "  " + Replaced(c.Lines[i], folder.Path().string()) + "\n";
    }
    EXPECT_EQ(status, c.ExitStatus);
    EXPECT_EQ(c.ToStdout ? out.str() : err.str(), expected);
    // The other stream must stay empty, so that a script reading one of them never misses or mixes
    // in a message.
    EXPECT_EQ(c.ToStdout ? err.str() : out.str(), "");
    if (c.Converts) {
        EXPECT_TRUE(zolt::HasHeader1009(apptest::ReadBytes(path)));
    } else {
        EXPECT_EQ(folder.Contents(), before);
    }
}

TEST_P(MessagesTest, WindowShowsTheSameLinesInItsBox) {
    const MessageCase& c = GetParam();
    TempFolder folder;
    const std::string path = c.Setup(folder);
    const auto before = folder.Contents();
    apptest::ScriptedUserInterface ui;
    // Installed before the form exists, so that the dialog and the boxes of this test go to the
    // scripted interface.
    vcl::ScopedUserInterface installed(ui);
    apptest::FaultInjectingFiles files(vcl::SystemFiles(), c.Failing, c.Error);
    zolt::TForm1 form(nullptr);
    form.Files = &files;
    form.DoCreate();
    // The answer must be queued before the click, because the click opens the dialog that takes
    // it.
    ui.OpenDialogAnswers.push_back(path);
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });

    std::string text;
    // The window joins the lines with plain line breaks and shows neither the path in front nor
    // the indentation of the command line.
    for (const std::string& line : c.Lines) {
        text += (text.empty() ? "" : "\n") + Replaced(line, folder.Path().string());
    }
    const Box expected{c.Box == Shown::Error, text, c.Box == Shown::Warning};
    // Comparing the whole list also fails when a second box appears or none does.
    EXPECT_EQ(ui.Boxes, std::vector<Box>{expected});
    if (!c.Converts) {
        EXPECT_EQ(folder.Contents(), before);
    }
}

// Runs both parameterized tests for each entry of kCases, so a new outcome needs just one new
// entry.
INSTANTIATE_TEST_SUITE_P(Table, MessagesTest, ::testing::ValuesIn(kCases), apptest::CaseName());

// A file that another run is converting is refused with the warning icon.
TEST(Messages, FileBeingConvertedIsRefusedWithAWarning) {
    TempFolder folder;
    const std::string path = PutSample(folder);
    // A flock belongs to the open file and not to the process. This second descriptor therefore
    // conflicts with the one the form opens, and the test can play the other run without starting
    // a process. It must stay open until the click has returned.
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    apptest::ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    ui.OpenDialogAnswers.push_back(path);
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });
    ::close(other);
    EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false,
                                           "Die Datei wird gerade von einem anderen Lauf "
                                           "umgesetzt und bleibt, wie sie ist.",
                                           true}}));
}

// Files services that cut the file to half its size once it is open, as another program
// writing it at that moment would.
class ShrinkingFiles : public apptest::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    // The size in info is read before the cut, so the caller works with the old size while the
    // open handle yields only half of it: with info.Size 1000, 500 bytes are left. When opening
    // fails the file is left alone and the status is passed on.
    vcl::FileStatus OpenForReading(const std::string& path, vcl::FileHandle& handle,
                                   vcl::FileInfo& info) override {
        vcl::FileStatus status = inner_.OpenForReading(path, handle, info);
        if (status.Ok()) {
            fs::resize_file(path, info.Size / 2);
        }
        return status;
    }
};

// The run must notice the change and report it with status 2, and it must stop before it makes a
// backup.
TEST(Messages, FileThatShrinksWhileItIsReadIsNotTakenForTheWrongVersion) {
    TempFolder folder;
    const std::string path = PutSample(folder);
    ShrinkingFiles files(vcl::SystemFiles());
    zolt::CliEnvironment environment;
    environment.Files = &files;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(zolt::RunLayoutCli({"convert", path}, out, err, environment), 2);
    EXPECT_EQ(err.str(), path + ": Die Datei änderte sich, während sie gelesen wurde\n  Sie ist "
                                "kürzer geworden. Umgesetzt wurde nichts; sobald sie sich nicht "
                                "mehr ändert, noch einmal umsetzen.\n");
    EXPECT_FALSE(fs::exists(folder.File("Bahnhof.old")));
}

// Where the file system has no hard links, a run renames the file to its backup before the
// new file takes the name. A second run started in that moment finds the name missing, or
// holding the empty reservation of a file system without a rename that never replaces: as
// long as the first run holds the backup, the file is busy; once nobody does, the second
// run says where the data is.
TEST(Messages, MissingOrEmptyNameWithItsBackupHeldIsBusyElseTheDataIsNamed) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty name" : "missing name");
        TempFolder folder;
        // The data lies under the backup name only, as it does in the middle of another run's
        // renaming.
        const std::string backup = PutSample(folder, "Bahnhof.old");
        const std::string path = folder.File("Bahnhof.dat");
        if (empty) {
            Put(folder, "Bahnhof.dat", {});
        }
        // Uses new streams for each call, so the text of the second run does not contain that of
        // the first.
        const auto convert = [&] {
            std::ostringstream out;
            std::ostringstream err;
            const int status = zolt::RunLayoutCli({"convert", path}, out, err);
            return std::make_pair(status, err.str());
        };
        // The lock is on the backup, not on Bahnhof.dat: that is where the first run's data is,
        // and in one of the two rounds Bahnhof.dat does not exist at all.
        const int held = ::open(backup.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_EQ(convert(), std::make_pair(1, path + ": Die Datei wird gerade von einem anderen "
                                                      "Lauf umgesetzt und bleibt, wie sie ist.\n"));
        ::close(held);
        // With the lock gone the same call has to point to the data instead of asking the user to
        // wait.
        const auto [status, text] = convert();
        EXPECT_NE(text.find("\n  Die Daten liegen unter " + backup + ". Zum Wiederherstellen " +
                            backup + " in Bahnhof.dat umbenennen.\n"),
                  std::string::npos)
            << text;
        // An empty file can be read and is refused for its content, status 1; a missing one is a
        // failed file operation, status 2.
        EXPECT_EQ(status, empty ? 1 : 2);
        EXPECT_EQ(apptest::ReadBytes(backup), Sample());
    }
}

// A name is printed so that it can never forge a line: a line break in it shows as \n.
TEST(Messages, ControlCharactersInNamesAreShownEscaped) {
    TempFolder folder;
    // Printed raw, this name would end a line that reads like a success message for x.dat and
    // start another for b.dat.
    const std::string forged = std::string("x.dat: ") + zolt::kSuccessText + "\nb.dat";
    const std::string path = Put(folder, forged, std::vector<std::byte>(40, std::byte{'x'}));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(zolt::RunLayoutCli({"convert", path}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    // The expected form is in quotes and holds a backslash and an n, two characters, where the
    // name has its line break.
    const std::string shown =
        "\"" + folder.Path().string() + "/x.dat: " + zolt::kSuccessText + "\\nb.dat\"";
    const std::string text = err.str();
    EXPECT_TRUE(text.starts_with(shown + ": Falsche Dateiversion\n")) << text;
    // One line break ends the fixed text and one ends the explanation; an unescaped break in the
    // name would make it three.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;

    apptest::ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    // The file is removed because the message about a missing file repeats the path, whereas the
    // one about a foreign file does not. That brings the name into the window's text as well.
    fs::remove(path);
    ui.OpenDialogAnswers.push_back(path);
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Falsche Dateiversion\nLesen von " + shown + ": Datei oder Ordner nicht gefunden.");
}

// A folder is no layout file to the window; the command line converts the layouts in it.
TEST(Messages, AFolderIsRefusedByTheWindowAndSearchedByTheCommandLine) {
    TempFolder folder;
    // The folder's own name ends in .dat, so the name alone cannot tell it from a layout file.
    fs::create_directory(folder.File("Ordner.dat"));
    apptest::ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    ui.OpenDialogAnswers.push_back(folder.File("Ordner.dat"));
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });
    EXPECT_EQ(ui.Boxes,
              (std::vector<Box>{{false, "Falsche Dateiversion\nLesen von " +
                                            folder.File("Ordner.dat") + ": Ist ein Ordner."}}));

    std::ostringstream out;
    std::ostringstream err;
    // The folder is empty, so the search finds nothing to convert, and that counts as an error
    // with status 2.
    EXPECT_EQ(zolt::RunLayoutCli({"convert", folder.File("Ordner.dat")}, out, err), 2);
    EXPECT_EQ(err.str(), folder.File("Ordner.dat") +
                             ": ein Ordner ohne Anlagendateien (*.dat); --recursive sucht auch in "
                             "den Unterordnern\n");
    EXPECT_EQ(out.str(), "");
}

// A link picked in the dialog: the file it names is converted in its own folder, the link
// stays as it was, and the box says which file was converted.
TEST(Messages, LinkPickedInTheWindowConvertsTheFileItNames) {
    TempFolder folder;
    fs::create_directory(folder.File("daten"));
    const std::string real = PutSample(folder, "daten/real.dat");
    // The target is relative and is resolved from the folder of the link, not from the working
    // directory.
    fs::create_symlink("daten/real.dat", folder.File("link.dat"));
    apptest::ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    ui.OpenDialogAnswers.push_back(folder.File("link.dat"));
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });

    // The message shows the path with all links resolved, and the temporary folder may itself lie
    // behind one. The call works after the run too, because the converted file has taken the old
    // name.
    const std::string target = fs::canonical(real).string();
    EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false, std::string(zolt::kSuccessText) + "\n" +
                                                      folder.File("link.dat") +
                                                      " ist eine Verknüpfung; umgesetzt wird " +
                                                      target + ", die Verknüpfung bleibt."}}));
    EXPECT_TRUE(fs::is_symlink(folder.File("link.dat")));
    EXPECT_EQ(fs::read_symlink(folder.File("link.dat")), "daten/real.dat");
    // symlink_status does not follow links, so even a link.old that points nowhere would be found.
    // The backup belongs beside the real file, as daten/real.old.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File("link.old"))));
    EXPECT_TRUE(zolt::HasHeader1009(apptest::ReadBytes(real)));
    EXPECT_EQ(apptest::ReadBytes(folder.File("daten/real.old")), Sample());
}

} // namespace
